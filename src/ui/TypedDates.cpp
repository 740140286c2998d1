#include "ui/TypedDates.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// Digits in groups, between separators that are neither digits nor letters.
bool hasNumberShape(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d+(?:[^\\d\\p{L}]+\\d+)*$"));
    return shape.match(text).hasMatch();
}

QStringList numberGroups(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("\\D+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QString notTaken(const QString& typed, const QString& why)
{
    return QStringLiteral("« ") + typed + QStringLiteral(" » n’est pas retenu : ") + why;
}

// 'd', 'M' and 'y' in the order the locale's short date form writes them.
std::array<QChar, 3> shortDateOrder(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::array<QChar, 3> order{QLatin1Char('d'), QLatin1Char('M'), QLatin1Char('y')};
    const auto at = [&format](QChar c) {
        const qsizetype index = format.indexOf(c);
        return index < 0 ? format.size() : index;
    };
    std::stable_sort(order.begin(), order.end(), [&](QChar a, QChar b) { return at(a) < at(b); });
    return order;
}

int fullYear(const QString& digits)
{
    const int year = digits.toInt();
    return digits.size() == 2 ? 2000 + year : year;
}

} // namespace

TypedDate readTypedDate(const QString& typed, const QDate& current, QDateTimeEdit::Section section,
                        const QDate& minimum, const QDate& maximum, const QLocale& locale)
{
    const QString text = typed.trimmed();
    const QDate example = current.isValid() ? current : QDate::currentDate();
    const TypedDate unreadable{QDate(),
                               notTaken(text, QStringLiteral("tapez une date comme ")
                                                  + locale.toString(example, QLocale::ShortFormat) + QLatin1Char('.'))};
    if (!hasNumberShape(text))
        return unreadable;

    int day = current.day();
    int month = current.month();
    int year = current.year();
    QStringList groups = numberGroups(text);
    const std::array<QChar, 3> order = shortDateOrder(locale);
    if (groups.size() == 1) {
        const QString digits = groups.first();
        if (digits.size() == 8 || digits.size() == 6) {
            // No separators: two digits for the day and the month, the rest for the year.
            groups.clear();
            qsizetype from = 0;
            for (const QChar part : order) {
                const qsizetype width = part == QLatin1Char('y') && digits.size() == 8 ? 4 : 2;
                groups << digits.mid(from, width);
                from += width;
            }
        } else if (digits.size() <= 2 && section == QDateTimeEdit::DaySection) {
            day = digits.toInt();
        } else if (digits.size() <= 2 && section == QDateTimeEdit::MonthSection) {
            month = digits.toInt();
        } else if ((digits.size() == 2 || digits.size() == 4) && section == QDateTimeEdit::YearSection) {
            year = fullYear(digits);
        } else {
            return unreadable;
        }
    }
    if (groups.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            const QString& digits = groups.at(i);
            if (order[i] == QLatin1Char('y')) {
                if (digits.size() != 2 && digits.size() != 4)
                    return unreadable;
                year = fullYear(digits);
            } else if (digits.size() > 2) {
                return unreadable;
            } else if (order[i] == QLatin1Char('d')) {
                day = digits.toInt();
            } else {
                month = digits.toInt();
            }
        }
    } else if (groups.size() != 1) {
        return unreadable;
    }

    const QDate date(year, month, day);
    if (!date.isValid())
        return {QDate(), notTaken(text, QStringLiteral("cette date n’existe pas."))};
    if (date < minimum)
        return {QDate(), notTaken(text, QStringLiteral("la date ne peut pas précéder le ")
                                            + locale.toString(minimum, QLocale::ShortFormat) + QLatin1Char('.'))};
    if (date > maximum)
        return {QDate(), notTaken(text, QStringLiteral("la date ne peut pas dépasser le ")
                                            + locale.toString(maximum, QLocale::ShortFormat) + QLatin1Char('.'))};
    return {date, QString()};
}

TypedTime readTypedTime(const QString& typed, const QTime& current, QDateTimeEdit::Section section)
{
    const QString text = typed.trimmed();
    const TypedTime unreadable{QTime(), notTaken(text, QStringLiteral("tapez une heure comme 08:30."))};
    if (!hasNumberShape(text))
        return unreadable;

    const QTime shown = current.isValid() ? current : QTime(0, 0);
    int hour = shown.hour();
    int minute = shown.minute();
    const QStringList groups = numberGroups(text);
    if (groups.size() == 2 && groups.at(0).size() <= 2 && groups.at(1).size() <= 2) {
        hour = groups.at(0).toInt();
        minute = groups.at(1).toInt();
    } else if (groups.size() != 1) {
        return unreadable;
    } else if (const QString& digits = groups.first(); digits.size() == 3 || digits.size() == 4) {
        hour = digits.left(digits.size() - 2).toInt();
        minute = digits.right(2).toInt();
    } else if (digits.size() <= 2 && section == QDateTimeEdit::HourSection) {
        hour = digits.toInt();
    } else if (digits.size() <= 2 && section == QDateTimeEdit::MinuteSection) {
        minute = digits.toInt();
    } else {
        return unreadable;
    }
    if (hour > 23 || minute > 59)
        return {QTime(), notTaken(text, QStringLiteral("les heures vont de 00:00 à 23:59."))};
    return {QTime(hour, minute), QString()};
}
