/*
 * Checks the pay calculations: from a person's days to entries, from entries to groups by client
 * and month, and from entries, yearly records and invoices to one line per year. The small
 * builders below and payEntryOn fill in just the fields a case needs, and the data tables feed
 * them through payEntry and yearLines. "Today" is passed in as a year or a date, except for
 * startOfCurrentMonth, which reads a replaceable clock shared by the process. Amounts before tax
 * are ht and with tax ttc; growth is computed on ttc.
 */
#include "PayFixture.h"
#include "pay/PayClock.h"
#include "pay/PayEntries.h"
#include "pay/RevenueLines.h"

#include <QTest>

#include <cstdlib>

namespace {

// An empty rate means that the client has none, which payEntry treats as an amount of 0.
Client client(const QString& name, std::optional<double> rate)
{
    Client c;
    c.name = name;
    c.dailyRate = rate;
    return c;
}

// Leaving the amount out differs from passing 0: without one the client's rate applies, while a
// given 0 counts as the day's own amount.
DayDetails details(const QString& provider, std::optional<double> amount = {})
{
    DayDetails d;
    d.provider = provider;
    d.amount = amount;
    return d;
}

// The id is derived from the date and ht, so it is repeatable, and two invoices with equal date
// and ht would share it. The tests vary at least one of the two.
TiimeInvoice invoice(const QDateTime& date, double ht, double ttc)
{
    TiimeInvoice i;
    i.id = QString::number(qHash(date.toString()) ^ qHash(ht));
    i.date = date;
    i.ht = ht;
    i.ttc = ttc;
    return i;
}

YearRevenue revenue(int year, double ht, double ttc)
{
    YearRevenue r;
    r.year = year;
    r.ht = ht;
    r.ttc = ttc;
    return r;
}

} // namespace

class TestPayComputations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The invoice times below are built in local time, and several lie at midnight or 23:59. A
        // fixed zone without clock changes keeps them on the intended day on every machine.
        qputenv("TZ", "UTC");
        tzset();
    }

    void entryOfOneDay_data()
    {
        QTest::addColumn<DayDetails>("day");
        QTest::addColumn<bool>("isEntry");
        QTest::addColumn<QString>("client");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("isCustom");
        QTest::newRow("blank provider, no amount") << details(QStringLiteral(" \n")) << false << QString() << 0.0 << false;
        // An amount makes the day an entry even when it is 0 and no provider is given; the blank
        // row above has neither and yields none.
        QTest::newRow("no provider, amount 0") << details(QString(), 0.0) << true << QString() << 0.0 << true;
        // Surrounding blanks are removed from the shown name, but its accents and capitals stay.
        // The rate is found by ignoring both, so "Café Lumière" gets the 450 of "cafe lumiere".
        QTest::newRow("accents and blanks, rate by folding")
            << details(QStringLiteral("  Café Lumière \n")) << true << QStringLiteral("Café Lumière") << 450.0 << false;
        // Two clients match once case is ignored, at 300 and 999; the first in the list decides.
        QTest::newRow("first of two alike clients") << details(QStringLiteral("Studio Nord")) << true
                                                    << QStringLiteral("Studio Nord") << 300.0 << false;
        QTest::newRow("client without rate") << details(QStringLiteral("Sans Tarif")) << true
                                             << QStringLiteral("Sans Tarif") << 0.0 << false;
        // The client's rate is 450, but the day's own 700 wins and marks the entry as custom.
        QTest::newRow("own amount beats the rate") << details(QStringLiteral("cafe lumiere"), 700.0) << true
                                                   << QStringLiteral("cafe lumiere") << 700.0 << true;
        // "Café" is just the start of a client's name, so no rate applies; the day remains an
        // entry at 0.
        QTest::newRow("no prefix matching") << details(QStringLiteral("Café")) << true << QStringLiteral("Café")
                                            << 0.0 << false;
    }

    void entryOfOneDay()
    {
        QFETCH(DayDetails, day);
        QFETCH(bool, isEntry);
        QFETCH(QString, client);
        QFETCH(double, amount);
        QFETCH(bool, isCustom);
        // The leading :: is needed because the local variable named client hides the builder
        // function.
        const QList<Client> clients{::client(QStringLiteral("cafe lumiere"), 450.0),
                                    ::client(QStringLiteral("Studio Nord"), 300.0),
                                    ::client(QStringLiteral("STUDIO NORD"), 999.0),
                                    ::client(QStringLiteral("Sans tarif"), std::nullopt)};
        const std::optional<PayEntry> e = payEntry(QStringLiteral("2025-03-05"), day, clients);
        QCOMPARE(e.has_value(), isEntry);
        // Rows that yield no entry end here, since there is nothing to dereference.
        if (!e) {
            return;
        }
        QCOMPARE(e->client, client);
        QCOMPARE(e->amount, amount);
        QCOMPARE(e->isCustom, isCustom);
        QCOMPARE(e->day, QDate(2025, 3, 5));
        QCOMPARE(e->intermittent, false);
        QCOMPARE(e->status, PayStatus::toInvoice);
    }

    void entriesSortedAndKeysChecked()
    {
        Person person;
        // Four days go in and two come out: "abcd-ef-gh" is dropped despite its amount because the
        // key is no date, and 2025-01-02 because it has neither provider nor amount.
        person.details = QMap<QString, DayDetails>{
            {QStringLiteral("2025-03-07"), details(QStringLiteral("B"))},
            {QStringLiteral("abcd-ef-gh"), details(QStringLiteral("A"), 10.0)},
            {QStringLiteral("2024-12-31"), details(QStringLiteral("C"))},
            {QStringLiteral("2025-01-02"), details(QString())},
        };
        person.days.insert(QStringLiteral("2025-05-05"), Availability::available); // a status alone earns nothing
        const QList<PayEntry> entries = payEntries(person, {});
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].day, QDate(2024, 12, 31));
        QCOMPARE(entries[1].day, QDate(2025, 3, 7));
        QVERIFY(payEntries(Person(), {}).isEmpty());
    }

    void groupsByClientAndMonth()
    {
        // The March days are given as 5, 3, 4 to show that the label and the start day do not
        // depend on input order.
        const QList<PayEntry> entries{payEntryOn(QStringLiteral("Acme"), QDate(2025, 3, 5), 100),
                                      payEntryOn(QStringLiteral("Acme"), QDate(2025, 3, 3), 200),
                                      payEntryOn(QStringLiteral("Acme"), QDate(2025, 3, 4), 300.5),
                                      payEntryOn(QStringLiteral("Acme"), QDate(2025, 4, 5), 50),
                                      payEntryOn(QString(), QDate(2025, 4, 12), 0),
                                      payEntryOn(QStringLiteral("acme"), QDate(2025, 3, 20), 1)};
        const QList<PayGroup> groups = payGroups(entries);
        QCOMPARE(groups.size(), 4);
        QCOMPARE(groups[0].id, QStringLiteral("Acme|2025-3"));
        // Several days are listed unpadded before the month; a single day, as in groups[2], is
        // written in two digits, "05/04".
        QCOMPARE(groups[0].label, QStringLiteral("Acme (3, 4, 5/03)"));
        QCOMPARE(groups[0].start, QDate(2025, 3, 3));
        // 200 + 300.5 + 100 for the three March days; the 50 from April belongs to another group.
        QCOMPARE(groups[0].ht, 600.5);
        // Grouping respects case, unlike the rate lookup, so "acme" stands apart from "Acme". The
        // groups come out by first day: 3 March, 20 March, 5 April, 12 April.
        QCOMPARE(groups[1].id, QStringLiteral("acme|2025-3"));
        QCOMPARE(groups[2].label, QStringLiteral("Acme (05/04)"));
        // Without a client the part before the bar stays empty in the id, and the label says "Sans
        // client" instead.
        QCOMPARE(groups[3].id, QStringLiteral("|2025-4"));
        QCOMPARE(groups[3].label, QStringLiteral("Sans client (12/04)"));
        QVERIFY(payGroups({}).isEmpty());
    }

    void lines_data()
    {
        QTest::addColumn<QList<PayEntry>>("entries");
        QTest::addColumn<QList<YearRevenue>>("history");
        QTest::addColumn<QList<TiimeInvoice>>("invoices");
        QTest::addColumn<QString>("expected"); // year:source:ht:ttc:growth, growth "-" when absent
        const QDateTime mid2023(QDate(2023, 6, 1), QTime(12, 0));
        QTest::newRow("nothing") << QList<PayEntry>() << QList<YearRevenue>() << QList<TiimeInvoice>() << QString();
        // lines() passes 2025 as the current year. With no source for it, it gets no line, while
        // 2024 and 2026 do. Planning amounts gain 20 % for ttc: 100 becomes 120.
        QTest::newRow("no line for the current year without source")
            << QList<PayEntry>{payEntryOn("A", QDate(2024, 2, 1), 100), payEntryOn("A", QDate(2026, 2, 1), 50)}
            << QList<YearRevenue>() << QList<TiimeInvoice>()
            << QStringLiteral("2024:planning:100:120:- 2026:planning:50:60:-");
        // For 2022 the first of two records counts. For 2023 the invoices add up to 500 and 600,
        // so growth is (600 - 1100) / 1100 = -0.454545. For 2024 the planning gives 30 * 1.2 = 36,
        // and (36 - 600) / 600 = -0.94.
        QTest::newRow("manual beats invoices beats planning")
            << QList<PayEntry>{payEntryOn("A", QDate(2022, 2, 1), 10), payEntryOn("A", QDate(2023, 2, 1), 20),
                               payEntryOn("A", QDate(2024, 2, 1), 30)}
            << QList<YearRevenue>{revenue(2022, 1000, 1100), revenue(2022, 5, 5)}
            << QList<TiimeInvoice>{invoice(mid2023, 400, 470), invoice(mid2023, 100, 130)}
            << QStringLiteral("2022:manual:1000:1100:- 2023:invoices2:500:600:-0.454545 2024:planning:30:36:-0.94");
        // For the current year the manual record of 9 is passed over and the planning is used.
        QTest::newRow("a current-year record leaves the planning")
            << QList<PayEntry>{payEntryOn("A", QDate(2025, 2, 1), 100)} << QList<YearRevenue>{revenue(2025, 9, 9)}
            << QList<TiimeInvoice>() << QStringLiteral("2025:planning:100:120:-");
        // The last argument marks the day as intermittent. As it is the sole source for 2023, the
        // year gets no line at all.
        QTest::newRow("intermittent days count nowhere")
            << QList<PayEntry>{payEntryOn("A", QDate(2023, 2, 1), 100, true)} << QList<YearRevenue>()
            << QList<TiimeInvoice>() << QString();
        // 2022 has no line, so 2023 is compared with 2021: (150 - 100) / 100 = 0.5. 2025 and 2026
        // have earlier lines but show no growth, being the current year and a later one. A manual
        // record does count for 2026.
        QTest::newRow("growth over the nearest earlier line, none from the current year on")
            << QList<PayEntry>() << QList<YearRevenue>{revenue(2021, 80, 100), revenue(2023, 120, 150),
                                                       revenue(2026, 1, 300)}
            << QList<TiimeInvoice>{invoice(QDateTime(QDate(2025, 1, 5), QTime(9, 0)), 200, 240)}
            << QStringLiteral("2021:manual:80:100:- 2023:manual:120:150:0.5 2025:invoices1:200:240:- "
                              "2026:manual:1:300:-");
        // The 2022 line exists with a ttc of 0, which cannot serve as a divisor, so 2023 shows no
        // growth.
        QTest::newRow("no growth after a zero line")
            << QList<PayEntry>{payEntryOn("A", QDate(2022, 2, 1), 0)} << QList<YearRevenue>{revenue(2023, 10, 12)}
            << QList<TiimeInvoice>() << QStringLiteral("2022:planning:0:0:- 2023:manual:10:12:-");
    }

    void lines()
    {
        QFETCH(QList<PayEntry>, entries);
        QFETCH(QList<YearRevenue>, history);
        QFETCH(QList<TiimeInvoice>, invoices);
        QFETCH(QString, expected);
        QStringList shown;
        for (const YearLine& line : yearLines(entries, history, invoices, 2025)) {
            // Whatever is neither manual nor planning is shown as invoices, with the number of
            // invoices behind the line.
            QString source = line.source.kind == YearSource::Kind::manual     ? QStringLiteral("manual")
                             : line.source.kind == YearSource::Kind::planning ? QStringLiteral("planning")
                                                                              : QStringLiteral("invoices%1").arg(line.source.invoiceCount);
            // Six significant digits turn the doubles into stable text, so a growth of -5/11 reads
            // -0.454545 in the table.
            shown << QStringLiteral("%1:%2:%3:%4:%5")
                         .arg(line.year)
                         .arg(source)
                         .arg(line.ht, 0, 'g', 6)
                         .arg(line.ttc, 0, 'g', 6)
                         .arg(line.growth ? QString::number(*line.growth, 'g', 6) : QStringLiteral("-"));
        }
        QCOMPARE(shown.join(QLatin1Char(' ')), expected);
    }

    void comparisonSpans()
    {
        const QDate today(2025, 5, 15);
        // The spans run from 1 January through the whole of the comparison day. 15 May at 23:59 is
        // in and midnight on 16 May is out; a year earlier, 1 January at 00:00 and 15 May are in
        // and 16 May is out.
        const QList<TiimeInvoice> invoices{invoice(QDateTime(today, QTime(23, 59)), 100, 120),
                                           invoice(QDateTime(QDate(2025, 5, 16), QTime(0, 0)), 1000, 1200),
                                           invoice(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 50, 60),
                                           invoice(QDateTime(QDate(2024, 5, 15), QTime(18, 0)), 50, 60),
                                           invoice(QDateTime(QDate(2024, 5, 16), QTime(8, 0)), 7, 7)};
        const std::optional<PeriodComparison> c = periodComparison(invoices, today);
        QVERIFY(c.has_value());
        QCOMPARE(c->currentCount, 1);
        QCOMPARE(c->currentTTC, 120.0);
        QCOMPARE(c->previousCount, 2);
        QCOMPARE(c->previousHT, 100.0);
        // Both spans come to 120 with tax, the earlier one as 60 + 60, so growth is (120 - 120) /
        // 120 = 0.
        QCOMPARE(c->growth(), std::optional<double>(0.0));

        // Nothing a year back: no comparison, whatever this year holds.
        QVERIFY(!periodComparison({invoices[0]}, today));
        // Only last year: the current span is empty and the growth is -1.
        const std::optional<PeriodComparison> fall = periodComparison({invoices[2]}, today);
        QVERIFY(fall.has_value());
        QCOMPARE(fall->currentCount, 0);
        // Nothing this year against 60 last year: (0 - 60) / 60 = -1.
        QCOMPARE(fall->growth(), std::optional<double>(-1.0));
        // 29 February moves back to 28 February.
        const std::optional<PeriodComparison> leap = periodComparison(
            {invoice(QDateTime(QDate(2023, 2, 28), QTime(10, 0)), 1, 1)}, QDate(2024, 2, 29));
        QVERIFY(leap.has_value());
        // The invoice lies on 28 February 2023 itself, so it counts only if the span reaches that
        // day.
        QCOMPARE(leap->previousCount, 1);
    }

    void clockIsReplaceable()
    {
        setPayClock([] { return QDateTime(QDate(2025, 5, 15), QTime(10, 0)); });
        QCOMPARE(startOfCurrentMonth(), QDate(2025, 5, 1));
        // An empty function brings the real clock back. Without this the fixed date would stay for
        // whatever runs later in the process.
        setPayClock({});
        QCOMPARE(startOfCurrentMonth().month(), QDate::currentDate().month());
    }
};

QTEST_MAIN(TestPayComputations)
#include "TestPayComputations.moc"
