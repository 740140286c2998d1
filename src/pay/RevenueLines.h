#pragma once

#include "model/TiimeInvoice.h"
#include "model/YearRevenue.h"
#include "pay/PayEntries.h"

#include <QDate>
#include <QList>

#include <optional>

// Where a year's amounts come from, by precedence: the user's history of a
// past year, the invoices dated in it, the planning's working days.
struct YearSource
{
    enum class Kind { invoices, manual, planning };
    Kind kind = Kind::planning;
    int invoiceCount = 0; // for invoices only

    bool operator==(const YearSource& other) const
    {
        return kind == other.kind && (kind != Kind::invoices || invoiceCount == other.invoiceCount);
    }
};

struct YearLine
{
    int year = 0;
    double ht = 0;
    double ttc = 0;
    std::optional<double> growth; // ttc over the previous line's, minus 1
    YearSource source;
};

// The invoiced revenue from 1 January to today against the same span a year
// earlier.
struct PeriodComparison
{
    QDate today;
    double currentHT = 0;
    double currentTTC = 0;
    int currentCount = 0;
    double previousHT = 0;
    double previousTTC = 0;
    int previousCount = 0;

    std::optional<double> growth() const
    {
        if (previousTTC > 0) {
            return currentTTC / previousTTC - 1;
        }
        return std::nullopt;
    }
};

struct PeriodTotals
{
    int count = 0;
    double ht = 0;
    double ttc = 0;
};

// One line per year that has working days (not intermittent), a history
// record or invoices, ascending.
QList<YearLine> yearLines(const QList<PayEntry>& entries, const QList<YearRevenue>& history,
                          const QList<TiimeInvoice>& invoices, int currentYear);

// The invoices dated in `year` on or before the day of `reference`.
PeriodTotals periodTotals(int year, const QDate& reference, const QList<TiimeInvoice>& invoices);

// Nothing when the span a year back holds no invoice.
std::optional<PeriodComparison> periodComparison(const QList<TiimeInvoice>& invoices, const QDate& today);
