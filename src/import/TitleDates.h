#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// A month named in an invoice title.
struct TitleMonth
{
    int year = 0;
    int month = 0; // 1 to 12
    bool operator==(const TitleMonth&) const = default;
};

// The days an invoice title writes in digits, ascending and distinct: date ranges
// ("12/03 - 14/03", "du 12/03 au 14/03"), day ranges ("3 au 5/03", "3-5/03") and
// day lists ("12, 13 & 14/06/24"), at most 31 days per range. A date without a
// year takes the invoice's year, or the year before when that would put it more
// than 31 days after the invoice.
QList<QDate> titleDays(const QString& title, const QDateTime& invoiceDate);

// The months a title names in words ("Régie mars-avril 2024"), in calendar order,
// all in the title's first year 20xx or else the invoice's year.
QList<TitleMonth> titleMonths(const QString& title, const QDateTime& invoiceDate);
