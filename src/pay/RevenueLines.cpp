/*
 * Turns planned days, manual records and invoices into one revenue line per year, and sets this
 * year's invoices to date against the same span a year earlier. yearLines sums the entries and
 * groups the invoices by year, then walks the sorted years once, choosing one source for each and
 * carrying its TTC forward for the next line's growth. periodComparison works from the invoices
 * alone and calls periodTotals once per span.
 */
#include "pay/RevenueLines.h"

#include <QMap>
#include <QSet>

#include <algorithm>

QList<YearLine> yearLines(const QList<PayEntry>& entries, const QList<YearRevenue>& history,
                          const QList<TiimeInvoice>& invoices, int currentYear)
{
    QMap<int, double> planning;
    for (const PayEntry& entry : entries) {
        if (!entry.intermittent) {
            planning[entry.day.year()] += entry.amount;
        }
    }
    // Holds pointers into `invoices`, not copies, so that list must stay alive and unchanged until
    // the lines are built.
    QMap<int, QList<const TiimeInvoice*>> invoiced;
    for (const TiimeInvoice& invoice : invoices) {
        invoiced[invoice.date.date().year()].append(&invoice);
    }
    QSet<int> yearSet;
    for (auto it = planning.cbegin(); it != planning.cend(); ++it) {
        yearSet.insert(it.key());
    }
    for (const YearRevenue& record : history) {
        yearSet.insert(record.year);
    }
    for (auto it = invoiced.cbegin(); it != invoiced.cend(); ++it) {
        yearSet.insert(it.key());
    }
    QList<int> years(yearSet.cbegin(), yearSet.cend());
    std::sort(years.begin(), years.end());

    QList<YearLine> lines;
    std::optional<double> previousTTC;
    for (const int year : years) {
        YearLine line;
        line.year = year;
        const auto manual = std::find_if(history.cbegin(), history.cend(),
                                         [year](const YearRevenue& record) { return record.year == year; });
        // A manual record counts only outside the current year; if two share a year, the first in
        // the list wins. A current year known only from a manual record falls through to the
        // planning and gets 0.
        if (year != currentYear && manual != history.cend()) {
            line.ht = manual->ht;
            line.ttc = manual->ttc;
            line.source = {YearSource::Kind::manual};
        } else if (invoiced.contains(year)) {
            const QList<const TiimeInvoice*>& dated = invoiced[year];
            for (const TiimeInvoice* invoice : dated) {
                line.ht += invoice->ht;
                line.ttc += invoice->ttc;
            }
            line.source = {YearSource::Kind::invoices, int(dated.size())};
        } else {
            line.ht = planning.value(year, 0);
            line.ttc = line.ht * 1.2;
            line.source = {YearSource::Kind::planning};
        }
        // The base is the line before, which may lie several years back: a TTC of 1000 in 2021 and
        // 1500 in 2023, with nothing for 2022, gives 0.5. A zero or negative base gives no growth.
        if (previousTTC && year < currentYear && *previousTTC > 0) {
            line.growth = line.ttc / *previousTTC - 1;
        }
        previousTTC = line.ttc;
        lines.append(line);
    }
    return lines;
}

PeriodTotals periodTotals(int year, const QDate& reference, const QList<TiimeInvoice>& invoices)
{
    PeriodTotals totals;
    for (const TiimeInvoice& invoice : invoices) {
        const QDate day = invoice.date.date();
        if (day.year() == year && day <= reference) {
            ++totals.count;
            totals.ht += invoice.ht;
            totals.ttc += invoice.ttc;
        }
    }
    return totals;
}

std::optional<PeriodComparison> periodComparison(const QList<TiimeInvoice>& invoices, const QDate& today)
{
    // Qt turns 29 February into 28 February here. An invalid `today` stays invalid and ends the
    // comparison.
    const QDate yearBack = today.addYears(-1);
    if (!yearBack.isValid()) {
        return std::nullopt;
    }
    const PeriodTotals current = periodTotals(today.year(), today, invoices);
    const PeriodTotals previous = periodTotals(today.year() - 1, yearBack, invoices);
    if (previous.count < 1) {
        return std::nullopt;
    }
    PeriodComparison comparison;
    comparison.today = today;
    comparison.currentHT = current.ht;
    comparison.currentTTC = current.ttc;
    comparison.currentCount = current.count;
    comparison.previousHT = previous.ht;
    comparison.previousTTC = previous.ttc;
    comparison.previousCount = previous.count;
    return comparison;
}
