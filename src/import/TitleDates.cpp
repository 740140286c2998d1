/*
 * Extracts the days and months that an invoice title mentions. Days are read in three passes, from
 * the most specific notation to the loosest: full date ranges, day ranges sharing one month, then
 * day lists. Text that a pass has used is overwritten with spaces so that a later pass can't read
 * it again, which makes the order of the passes essential. Dates written without a year are
 * settled against the invoice date. Months are found separately, by whole-word search in the
 * folded title.
 */
#include "import/TitleDates.h"

#include "text/Folding.h"
#include "text/Unicode.h"
#include "text/WordSplitting.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// Serves twice: as the longest range accepted, and as how far past the invoice a date without a
// year may fall.
constexpr int longestRangeDays = 31;

// \s is Unicode white space (no-break spaces too); digits are ASCII only.
const QRegularExpression dateRangePattern(QStringLiteral("([0-9]{1,2})\\s*/\\s*([0-9]{1,2})(?:\\s*/\\s*([0-9]{2,4}))?"
                                                         "\\s*(?:au|à|-|–)\\s*"
                                                         "([0-9]{1,2})\\s*/\\s*([0-9]{1,2})(?:\\s*/\\s*([0-9]{2,4}))?"),
                                          QRegularExpression::UseUnicodePropertiesOption);
// Groups are first day, last day, month and optional year.
const QRegularExpression dayRangePattern(
    QStringLiteral("([0-9]{1,2})\\s*(?:au|à|-|–)\\s*([0-9]{1,2})\\s*/\\s*([0-9]{1,2})(?:\\s*/\\s*([0-9]{2,4}))?"),
    QRegularExpression::UseUnicodePropertiesOption);
// Group 1 holds the whole list, split later into days; a lone "14/06" is a list of one.
const QRegularExpression dayListPattern(
    QStringLiteral("((?:[0-9]{1,2}\\s*(?:,|&|et)\\s*)*[0-9]{1,2})\\s*/\\s*([0-9]{1,2})(?:\\s*/\\s*([0-9]{2,4}))?"),
    QRegularExpression::UseUnicodePropertiesOption);
const QRegularExpression yearPattern(QStringLiteral("\\b(20[0-9][0-9])\\b"),
                                     QRegularExpression::UseUnicodePropertiesOption);

// Nothing when the group took no part in the match, as for an optional year left out.
std::optional<int> groupNumber(const QRegularExpressionMatch& match, int group)
{
    if (!match.hasCaptured(group))
        return std::nullopt;
    bool ok = false;
    const int value = match.capturedView(group).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> groupYear(const QRegularExpressionMatch& match, int group)
{
    auto year = groupNumber(match, group);
    if (year && *year < 100)
        *year += 2000;
    return year;
}

// Day 31 of a 30-day month is the 1st of the next, as a lenient calendar builds it.
std::optional<QDate> lenientDate(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return std::nullopt;
    const QDate date = first.addDays(day - 1);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// For an invoice of 10 January 2025, "20/12" would fall after 10 February 2025 and becomes 20
// December 2024, while "05/02" stays in 2025. A written year is never shifted. Without a year and
// without a valid invoice date there is no result.
std::optional<QDate> resolveDay(std::optional<int> year, int month, int day, const QDate& invoiceDay)
{
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return std::nullopt;
    if (year)
        return lenientDate(*year, month, day);
    if (!invoiceDay.isValid())
        return std::nullopt;
    auto date = lenientDate(invoiceDay.year(), month, day);
    // A title without a year written after the invoice date names last year's work.
    if (date && *date > invoiceDay.addDays(longestRangeDays)) {
        if (const auto earlier = lenientDate(invoiceDay.year() - 1, month, day))
            date = earlier;
    }
    return date;
}

// Keeps the length unchanged, so the positions of matches found earlier stay valid in both working
// copies.
void blank(QString& text, const QRegularExpressionMatch& match)
{
    text.replace(match.capturedStart(), match.capturedLength(), QString(match.capturedLength(), u' '));
}

// Gathers the matches before the caller starts to overwrite the text.
QList<QRegularExpressionMatch> allMatches(const QRegularExpression& pattern, const QString& text)
{
    QList<QRegularExpressionMatch> matches;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        matches.append(it.next());
    return matches;
}

// Both ends are included; the caller has checked their order and distance.
void addRange(QList<QDate>& days, const QDate& first, const QDate& last)
{
    for (QDate day = first; day <= last; day = day.addDays(1))
        days.append(day);
}

} // namespace

QList<QDate> titleDays(const QString& title, const QDateTime& invoiceDate)
{
    const QDate invoiceDay = invoiceDate.isValid() ? invoiceDate.toLocalTime().date() : QDate();
    // Composed form, so that an "à" typed as a letter plus a combining accent still fits the
    // patterns.
    QString working = nfc(title);
    QList<QDate> days;

    // Date ranges first: in "12/03 - 14/03" the day range would read "03 - 14/03".
    // A reversed or too long one, or one with an impossible date, is left to the day
    // lists (its valid dates), never to the day ranges.
    QString forDayRanges = working;
    // `working` feeds the day lists and `forDayRanges` the day ranges; they differ only by the
    // refused date ranges, blanked in the second alone.
    const auto dateRanges = allMatches(dateRangePattern, working);
    for (auto it = dateRanges.crbegin(); it != dateRanges.crend(); ++it) {
        const auto& match = *it;
        const auto firstYear = groupYear(match, 3);
        const auto lastYear = groupYear(match, 6);
        // A year written on one side serves both: "12/03 au 14/03/24" lies wholly in 2024. Groups
        // 1, 2, 4 and 5 are mandatory digits in the pattern, so dereferencing them can't fail.
        const auto first =
            resolveDay(firstYear ? firstYear : lastYear, *groupNumber(match, 2), *groupNumber(match, 1), invoiceDay);
        const auto last =
            resolveDay(lastYear ? lastYear : firstYear, *groupNumber(match, 5), *groupNumber(match, 4), invoiceDay);
        // "1/03 - 31/03" is 30 days apart, thus 31 days, and passes. "1/03 - 1/04" is refused, and
        // the list pass then takes just its two end dates.
        if (!first || !last || *last < *first || first->daysTo(*last) >= longestRangeDays) {
            blank(forDayRanges, match);
            continue;
        }
        addRange(days, *first, *last);
        blank(working, match);
        blank(forDayRanges, match);
    }

    const auto dayRanges = allMatches(dayRangePattern, forDayRanges);
    for (auto it = dayRanges.crbegin(); it != dayRanges.crend(); ++it) {
        const auto& match = *it;
        const int start = *groupNumber(match, 1);
        const int end = *groupNumber(match, 2);
        const int month = *groupNumber(match, 3);
        // Not blanked when refused: "28-3/04" leaves "3/04" for the list pass.
        if (end < start || end - start >= longestRangeDays)
            continue;
        const auto year = groupYear(match, 4);
        // Each day is resolved alone, so "30-35/03" keeps 30 and 31 March and drops the rest.
        for (int day = start; day <= end; ++day) {
            if (const auto date = resolveDay(year, month, day, invoiceDay))
                days.append(*date);
        }
        blank(working, match);
    }

    // "12, 13 & 14/06/24" yields three days, each taking the month and year that close the list.
    for (const auto& match : allMatches(dayListPattern, working)) {
        const auto month = groupNumber(match, 2);
        if (!month)
            continue;
        const auto year = groupYear(match, 3);
        for (const QString& piece : splitOnNonDigits(match.captured(1))) {
            bool ok = false;
            const int day = piece.toInt(&ok);
            if (!ok)
                continue;
            if (const auto date = resolveDay(year, *month, day, invoiceDay))
                days.append(*date);
        }
    }

    // The passes append out of order and may repeat a day; unique removes only neighbours, so
    // sorting comes first.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

QList<TitleMonth> titleMonths(const QString& title, const QDateTime& invoiceDate)
{
    // Spelled in folded form to match the folded title; the index plus one is the month number.
    static const char16_t* const monthNames[12] = {
        u"janvier", u"fevrier", u"mars",      u"avril",   u"mai",      u"juin",
        u"juillet", u"aout",    u"septembre", u"octobre", u"novembre", u"decembre",
    };
    // Compiled on the first call and reused.
    static const QList<QRegularExpression> monthWords = [] {
        QList<QRegularExpression> words;
        // Whole words only: "Marseille" names no March, "semaine" no May.
        for (const char16_t* name : monthNames)
            words.append(QRegularExpression(QStringLiteral("(?<!\\p{L})%1(?!\\p{L})").arg(QStringView(name)),
                                            QRegularExpression::UseUnicodePropertiesOption));
        return words;
    }();

    const QString folded = foldedTrimmed(title);
    // The first 20xx in the title wins over the invoice's year; with neither, no month can be
    // dated and the result is empty.
    int year = 0;
    if (const auto match = yearPattern.match(folded); match.hasMatch())
        year = match.capturedView(1).toInt();
    else if (invoiceDate.isValid())
        year = invoiceDate.toLocalTime().date().year();
    else
        return {};

    QList<TitleMonth> months;
    // Walking the calendar instead of the title gives ordered months without repeats: "Régie
    // avril-mars 2024" yields March, then April.
    for (int i = 0; i < 12; ++i) {
        if (monthWords.at(i).match(folded).hasMatch())
            months.append({year, i + 1});
    }
    return months;
}
