/*
 * Turns a QDate into display text for the current locale, in three forms. Two go through Qt alone,
 * by adapting a format string or the resulting text; the weekday form asks ICU for the pattern and
 * falls back on a fixed Qt format when any ICU step fails.
 */
#include "ui/DateTexts.h"

#include <QLocale>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <unicode/udat.h>
#include <unicode/udatpg.h>

#include <memory>

QString abbreviatedDate(const QDate& date)
{
    QString format = QLocale().dateFormat(QLocale::LongFormat);
    // Takes the separators after the weekday along with it: "dddd, MMMM d, yyyy" becomes "MMMM d,
    // yyyy", then "MMM d, yyyy" below. A weekday at the end leaves a space before it, which
    // trimmed() removes.
    format.remove(QRegularExpression(QStringLiteral("d{4}[,\\s]*")));
    format.replace(QRegularExpression(QStringLiteral("M{4}")), QStringLiteral("MMM"));
    return QLocale().toString(date, format.trimmed());
}

QString weekdayDayMonth(const QDate& date)
{
    // The locale decides the order and the punctuation of these fields; Qt has
    // no such skeleton, ICU does.
    const QByteArray locale = QLocale().name().toUtf8();
    // One status is passed through all the ICU calls; a failure, a pattern too long for its buffer
    // included, skips the later steps and leads to the last line.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UDateTimePatternGenerator, void (*)(UDateTimePatternGenerator*)> generator(
        udatpg_open(locale.constData(), &status), udatpg_close);
    UChar pattern[64];
    const QString skeleton = QStringLiteral("EEEdMMM");
    const int32_t patternLength =
        U_SUCCESS(status) ? udatpg_getBestPattern(generator.get(), reinterpret_cast<const UChar*>(skeleton.utf16()),
                                                  int32_t(skeleton.size()), pattern, 64, &status)
                          : 0;
    const QString utc = QStringLiteral("UTC");
    // UDAT_PATTERN for both styles makes ICU use the pattern given. The deleter is not run for a
    // null pointer.
    std::unique_ptr<UDateFormat, void (*)(UDateFormat*)> format(
        U_SUCCESS(status)
            ? udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.constData(), reinterpret_cast<const UChar*>(utc.utf16()),
                        int32_t(utc.size()), pattern, patternLength, &status)
            : nullptr,
        udat_close);
    if (U_SUCCESS(status) && format) {
        // Noon UTC of the day, formatted in UTC: the same day whatever the zone.
        const UDate noon = double(QDateTime(date, QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        UChar text[64];
        const int32_t length = udat_format(format.get(), noon, text, 64, nullptr, &status);
        // A text of exactly 64 units fills the buffer without a terminator and still counts as
        // success, hence the explicit length.
        if (U_SUCCESS(status) && length <= 64) {
            return QString(reinterpret_cast<const QChar*>(text), length);
        }
    }
    return QLocale().toString(date, QStringLiteral("ddd d MMM"));
}

QString monthTitle(const QDate& date)
{
    QString text = QLocale().toString(date, QStringLiteral("MMMM yyyy"));
    // Only the first letter after a space, or at the start, is raised; a digit or a hyphen ends
    // the wait for one.
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLetter()) {
            if (wordStart) {
                text[i] = text.at(i).toUpper();
            }
            wordStart = false;
        } else {
            wordStart = text.at(i).isSpace();
        }
    }
    return text;
}
