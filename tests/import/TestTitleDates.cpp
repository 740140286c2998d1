/*
 * Checks which days and months are read out of an invoice title, with the invoice date supplying
 * the year when the title gives none. Each table of cases is repeated for the time zones listed by
 * the test support code, so that results cannot depend on where the program runs. The test
 * functions switch the zone first and only then turn the invoice day into a local date and time,
 * which is the order the check relies on.
 */
#include "import/TitleDates.h"

#include "support/TimeZones.h"

#include <QTest>

using Days = QList<QDate>;
using Months = QList<TitleMonth>;

namespace {

// Both ends are included, so 3 to 5 March gives three days. If last lies before first the list is
// empty.
Days range(const QDate& first, const QDate& last)
{
    Days days;
    for (QDate d = first; d <= last; d = d.addDays(1))
        days.append(d);
    return days;
}

} // namespace

class TestTitleDates : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once after the last test function, so the process does not end in
    // whichever zone the final data row selected.
    void cleanupTestCase() { useTimeZone("UTC"); }
    void days_data();
    void days();
    void months_data();
    void months();
};

void TestTitleDates::days_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QDate>("invoiceDay");
    QTest::addColumn<Days>("days");

    const QDate march10(2024, 3, 10);
    const Days threeToFive{{2024, 3, 3}, {2024, 3, 4}, {2024, 3, 5}};
    // Without a written year, a date more than 31 days after the invoice moves to the year before:
    // from 15 March 2024, 15/04 is 31 days ahead and stays, while 20/04 is 36 days ahead and
    // becomes 2023. A range of full dates is filled in for spans such as 28/12 - 03/01, but one of
    // 34 days, or one running backwards, yields just its two end dates. 31/02/2024 rolls over to 2
    // March because that February has 29 days. Expected lists are in calendar order without
    // duplicates.
    const QList<std::tuple<QString, QString, QDate, Days>> cases{
        {"day range", "Tournage 3 au 5/03", march10, threeToFive},
        {"dash range", "3-5/03", march10, threeToFive},
        {"en dash and spaces", "3 – 5 / 03", march10, threeToFive},
        {"no-break spaces", QString("3") + QChar(0xA0) + "au" + QChar(0xA0) + "5/03", march10, threeToFive},
        {"decomposed à", QString("3 a") + QChar(0x300) + " 5/03", march10, threeToFive},
        {"upper-case AU is no range", "3 AU 5/03", march10, {{2024, 3, 5}}},
        {"late December before a January invoice", "Prépa 28/12", {2025, 1, 5}, {{2024, 12, 28}}},
        {"more than 31 days ahead is last year", "Tournage 20/04", {2024, 3, 15}, {{2023, 4, 20}}},
        {"exactly 31 days ahead stays", "Tournage 15/04", {2024, 3, 15}, {{2024, 4, 15}}},
        {"list with a two-digit year", "12, 13 & 14/06/24", march10, {{2024, 6, 12}, {2024, 6, 13}, {2024, 6, 14}}},
        {"list with et and a year", "3 et 4/07/2023", {2025, 1, 1}, {{2023, 7, 3}, {2023, 7, 4}}},
        {"reversed day range leaves the list", "du 28 au 3/04", {2024, 4, 10}, {{2024, 4, 3}}},
        {"31-day range", "1 au 31/05", {2024, 5, 31}, range({2024, 5, 1}, {2024, 5, 31})},
        {"month 13 is blanked", "1 au 5/13 et 7/03", march10, {{2024, 3, 7}}},
        {"range then list", "3 au 5/03 et 10/03", march10, threeToFive + Days{{2024, 3, 10}}},
        {"date range", "12/03 - 14/03", march10, range({2024, 3, 12}, {2024, 3, 14})},
        {"du date au date", "du 12/03 au 14/03", march10, range({2024, 3, 12}, {2024, 3, 14})},
        {"date range over a month end", "28/02 - 02/03/2024", march10, range({2024, 2, 28}, {2024, 3, 2})},
        {"date range over the new year", "28/12 - 03/01", {2025, 1, 5}, range({2024, 12, 28}, {2025, 1, 3})},
        {"date range of 34 days gives its two dates", "12/03 - 14/04", {2024, 4, 20}, {{2024, 3, 12}, {2024, 4, 14}}},
        {"reversed date range gives its two dates", "14/03 - 12/03", march10, {{2024, 3, 12}, {2024, 3, 14}}},
        {"impossible first date keeps the second", "du 31/13 au 02/03", march10, {{2024, 3, 2}}},
        {"impossible second date keeps the first", "du 02/03 au 05/14", march10, {{2024, 3, 2}}},
        {"month and year is no day", "Facture 12/2024", march10, {}},
        {"day past the month's end rolls over", "31/02/2024", march10, {{2024, 3, 2}}},
        {"same day twice", "3/03 et 3/03", march10, {{2024, 3, 3}}},
        {"three-digit year as written", "3/03/999", march10, {{999, 3, 3}}},
        {"empty", "", march10, {}},
    };
    // Zone and case are crossed, and the zone leads the row name so that a failure shows which
    // zone broke it.
    for (const QByteArray& zone : testTimeZones()) {
        for (const auto& [name, title, invoiceDay, days] : cases)
            QTest::addRow("%s %s", zone.constData(), qPrintable(name)) << zone << title << invoiceDay << days;
    }
    // São Paulo skipped midnight on 4 November 2018: the day is still found.
    QTest::newRow("day without a midnight")
        << QByteArray("America/Sao_Paulo") << "3 au 5/11" << QDate(2018, 11, 20) << range({2018, 11, 3}, {2018, 11, 5});
}

void TestTitleDates::days()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, title);
    QFETCH(QDate, invoiceDay);
    QFETCH(Days, days);
    // The skip applies to the current data row alone, so the remaining zones are still tested on
    // systems that lack this one.
    if (!useTimeZone(zone))
        QSKIP("time zone not installed");
    // startOfDay() works in the local zone and so has to run after the switch above. Midnight is
    // the most sensitive moment, since a conversion to UTC would shift it to the previous day in
    // zones ahead of UTC.
    QCOMPARE(titleDays(title, invoiceDay.startOfDay()), days);
}

void TestTitleDates::months_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QDate>("invoiceDay");
    QTest::addColumn<Months>("months");

    // The expected year is the first one written in the title, else that of the invoice: "2019 et
    // 2024 juin" gives June 2019. Months come out in calendar order, not title order. "Marseille"
    // and "semaine" guard against finding "mar" or "mai" inside longer words.
    const QList<std::tuple<const char*, QString, QDate, Months>> cases{
        {"two months and a year", "Régie Mars-Avril 2024", {2023, 1, 1}, {{2024, 3}, {2024, 4}}},
        {"invoice year", "Prestations décembre", {2023, 6, 1}, {{2023, 12}}},
        {"accent folded", "Montage AOÛT", {2022, 9, 1}, {{2022, 8}}},
        {"first year wins", "2019 et 2024 juin", {2024, 1, 1}, {{2019, 6}}},
        {"calendar order", "octobre, janvier", {2024, 1, 1}, {{2024, 1}, {2024, 10}}},
        {"a town is no month", "Tournage Marseille", {2024, 1, 1}, {}},
        {"a week is no May", "semaine 12", {2024, 1, 1}, {}},
        {"the year of the invoice's own day", "mars", {2025, 1, 1}, {{2025, 3}}},
        {"empty", "", {2024, 1, 1}, {}},
    };
    for (const QByteArray& zone : testTimeZones()) {
        for (const auto& [name, title, invoiceDay, months] : cases)
            QTest::addRow("%s %s", zone.constData(), name) << zone << title << invoiceDay << months;
    }
}

void TestTitleDates::months()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, title);
    QFETCH(QDate, invoiceDay);
    QFETCH(Months, months);
    if (!useTimeZone(zone))
        QSKIP("time zone not installed");
    // For an invoice of 1 January 2025, reading the year in UTC would give 2024 in a zone ahead of
    // UTC, and "mars" would land a year early.
    QCOMPARE(titleMonths(title, invoiceDay.startOfDay()), months);
}

QTEST_GUILESS_MAIN(TestTitleDates)
#include "TestTitleDates.moc"
