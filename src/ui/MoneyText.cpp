#include "ui/MoneyText.h"

#include <unicode/unumberformatter.h>

#include <QString>

#include <cmath>
#include <map>
#include <memory>

namespace {

struct FormatterClose
{
    void operator()(UNumberFormatter* formatter) const { unumf_close(formatter); }
};
using Formatter = std::unique_ptr<UNumberFormatter, FormatterClose>;

struct ResultClose
{
    void operator()(UFormattedNumber* result) const { unumf_closeResult(result); }
};

// Formatters are costly to build and screens format many amounts: one per
// locale and kind, kept for the run (everything runs on the GUI thread).
const UNumberFormatter* formatter(const QString& skeleton, const QLocale& locale)
{
    static std::map<QString, Formatter> formatters;
    const QString key = skeleton + QLatin1Char('|') + locale.name();
    auto found = formatters.find(key);
    if (found == formatters.end()) {
        UErrorCode status = U_ZERO_ERROR;
        UNumberFormatter* made = unumf_openForSkeletonAndLocale(
            reinterpret_cast<const UChar*>(skeleton.utf16()), int32_t(skeleton.size()),
            locale.name().toUtf8().constData(), &status);
        if (U_FAILURE(status)) {
            if (made != nullptr) {
                unumf_close(made);
            }
            made = nullptr;
        }
        found = formatters.emplace(key, Formatter(made)).first;
    }
    return found->second.get();
}

QString format(const QString& skeleton, double value, const QLocale& locale)
{
    const UNumberFormatter* numbers = formatter(skeleton, locale);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UFormattedNumber, ResultClose> result(unumf_openResult(&status));
    if (numbers != nullptr && U_SUCCESS(status)) {
        unumf_formatDouble(numbers, value, result.get(), &status);
        UChar buffer[128];
        const int32_t length = unumf_resultToString(result.get(), buffer, 128, &status);
        if (U_SUCCESS(status) && length <= 128) {
            return QString(reinterpret_cast<const QChar*>(buffer), length);
        }
    }
    // ICU always knows these skeletons; this only keeps a text on screen.
    return locale.toString(value, 'f', 2);
}

// What shows as zero at two decimals is shown as a positive zero.
double withoutNegativeZero(double value)
{
    return std::abs(value) < 0.005 ? 0.0 : value;
}

} // namespace

QString moneyText(double euros, const QLocale& locale)
{
    return format(QStringLiteral("currency/EUR .00 sign-auto"), withoutNegativeZero(euros), locale);
}

QString growthPercentText(double ratio, const QLocale& locale)
{
    return format(QStringLiteral("percent scale/100 .00 sign-always"), std::abs(ratio * 100) < 0.005 ? 0.0 : ratio, locale);
}
