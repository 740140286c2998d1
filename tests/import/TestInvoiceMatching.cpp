/*
 * Checks how invoices are assigned to a person's booked days, by the days or the month named in
 * the title and by the client. Small builders make the invoices and the person, the planning
 * functions run on them, and describe() flattens the resulting plan into strings that one
 * comparison can check, order included. The table-driven cases run once per time zone, because
 * invoice dates are local times while days are plain text keys. The other tests cover the matching
 * of client names and the set of used days that successive additions to a plan share.
 */
#include "import/InvoiceMatching.h"

#include "model/DayKeys.h"

#include "support/TimeZones.h"

#include <QTest>

namespace {

// Without a number the title serves as one, so the expected strings can name an invoice by its
// title. Invoices sharing a title need explicit numbers to be told apart, as "A" and "B" do below.
// The amounts are fixed because no case here depends on them.
TiimeInvoice invoice(const QString& title, const QDate& date, const QString& client = "Atelier Nord", bool paid = false,
                     const QString& number = {})
{
    TiimeInvoice i;
    i.number = number.isEmpty() ? title : number;
    i.title = title;
    i.client = client;
    i.date = date.startOfDay();
    i.ht = 300;
    i.ttc = 360;
    i.paid = paid;
    i.id = i.number + "|" + client;
    return i;
}

// Days "yyyy-MM-dd" → provider, optionally with an amount.
Person person(const QList<std::tuple<QString, QString, std::optional<double>>>& days)
{
    // Each key goes into both the details and the days, so no day has one without the other.
    Person p;
    p.name = "Camille";
    QMap<QString, DayDetails> details;
    for (const auto& [key, provider, amount] : days) {
        // The result of dayFromKey is dereferenced unchecked, so every key given has to be a real
        // day in yyyy-MM-dd form.
        DayDetails d = defaultDayDetails(*dayFromKey(key));
        d.provider = provider;
        // An absent amount stays an empty optional, which the plan treats differently from 0.
        d.amount = amount;
        details.insert(key, d);
        p.days.insert(key, Availability::unavailable);
    }
    p.details = details;
    return p;
}

// Four March days belong to Atelier Nord, with one day of another client and one April day as
// decoys. An Atelier Nord invoice for "mars" can thus take the 3rd, 4th, 5th and 11th, but neither
// 12 March nor 2 April.
Person nordInMarch()
{
    return person({{"2024-03-03", "Atelier Nord", {}},
                   {"2024-03-04", "Atelier Nord", {}},
                   {"2024-03-05", "Atelier Nord", {}},
                   {"2024-03-11", "Atelier Nord", {}},
                   {"2024-03-12", "Studio Sud", {}},
                   {"2024-04-02", "Atelier Nord", {}}});
}

// number:keys:status:fill for each match, then "unmatched:" numbers.
QStringList describe(const InvoicePlan& plan)
{
    QStringList out;
    // Matches are listed in plan order, so the expected lists also pin which invoice was handled
    // first.
    for (const InvoiceMatch& m : plan.matches)
        out.append(QStringList{m.invoice.number, m.dayKeys.join(u','),
                               m.status == PayStatus::paid ? "paid" : "invoiced", m.fillAmounts ? "fill" : "keep"}
                       .join(u':'));
    QStringList unmatched;
    for (const TiimeInvoice& i : plan.unmatched)
        unmatched.append(i.number);
    // This line is added even when nothing is left over, so a full match ends in a bare
    // "unmatched:" and an empty plan gives just that line.
    out.append("unmatched:" + unmatched.join(u','));
    return out;
}

} // namespace

class TestInvoiceMatching : public QObject
{
    Q_OBJECT

private slots:
    // The zone set by a test row stays in force afterwards, so the run ends by going back to UTC.
    void cleanupTestCase() { useTimeZone("UTC"); }
    void plan_data();
    void plan();
    void providerMatching();
    void addToPlanRecordsUsedDays();
};

void TestInvoiceMatching::plan_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QList<TiimeInvoice>>("invoices");
    QTest::addColumn<QStringList>("plan");

    const QDate march20(2024, 3, 20);
    // Titles naming days are served before titles naming a month, whatever the invoice dates:
    // "days" of 30 March takes the 3rd to the 5th, then "month" of 1 March gets just the 11th.
    // Among month titles the earlier date wins, then file order. Named days may overlap: B still
    // matches the 4th that A used, but keeps the amounts. A title that names days does not fall
    // back to its month, so "Tournage 12/03 mars" stays unmatched when the 12th belongs to another
    // client.
    const QList<std::tuple<const char*, QList<TiimeInvoice>, QStringList>> cases{
        {"title names neither day nor month", {invoice("Prestation", march20)}, {"unmatched:Prestation"}},
        {"days of the title with that client",
         {invoice("Tournage 3 au 5/03", march20)},
         {"Tournage 3 au 5/03:2024-03-03,2024-03-04,2024-03-05:invoiced:fill", "unmatched:"}},
        {"title days without the client are not tried by month",
         {invoice("Tournage 12/03 mars", march20)},
         {"unmatched:Tournage 12/03 mars"}},
        {"paid invoice", {invoice("3/03", march20, "Atelier Nord", true)}, {"3/03:2024-03-03:paid:fill", "unmatched:"}},
        {"two invoices naming the same days: only the first fills them",
         {invoice("3 au 4/03", march20, "Atelier Nord", false, "A"),
          invoice("4 au 5/03", march20, "Atelier Nord", false, "B")},
         {"A:2024-03-03,2024-03-04:invoiced:fill", "B:2024-03-04,2024-03-05:invoiced:keep", "unmatched:"}},
        {"a month goes to the earliest invoice",
         {invoice("Régie mars 2024", {2024, 4, 5}, "Atelier Nord", false, "late"),
          invoice("Régie mars 2024", {2024, 4, 1}, "Atelier Nord", false, "early")},
         {"early:2024-03-03,2024-03-04,2024-03-05,2024-03-11:invoiced:fill", "unmatched:late"}},
        {"equal dates: the first in the file wins the month",
         {invoice("mars", march20, "Atelier Nord", false, "one"),
          invoice("mars", march20, "Atelier Nord", false, "two")},
         {"one:2024-03-03,2024-03-04,2024-03-05,2024-03-11:invoiced:fill", "unmatched:two"}},
        {"title days come first, the month takes what is left",
         {invoice("Régie mars", {2024, 3, 1}, "Atelier Nord", false, "month"),
          invoice("3 au 5/03", {2024, 3, 30}, "Atelier Nord", false, "days")},
         {"days:2024-03-03,2024-03-04,2024-03-05:invoiced:fill", "month:2024-03-11:invoiced:fill", "unmatched:"}},
        {"another client's month",
         {invoice("mars 2024", march20, "Studio Sud")},
         {"mars 2024:2024-03-12:invoiced:fill", "unmatched:"}},
    };
    // Each case is repeated for each zone, with the zone leading the row name so that a failure
    // shows where it happened.
    for (const QByteArray& zone : testTimeZones()) {
        for (const auto& [name, invoices, plan] : cases)
            QTest::addRow("%s %s", zone.constData(), name) << zone << invoices << plan;
    }
}

void TestInvoiceMatching::plan()
{
    QFETCH(QByteArray, zone);
    QFETCH(QList<TiimeInvoice>, invoices);
    QFETCH(QStringList, plan);
    // The zone has to be set before the plan is built, as the planning reads local dates. A system
    // without that zone skips the row instead of failing it.
    if (!useTimeZone(zone))
        QSKIP("time zone not installed");
    QCOMPARE(describe(buildInvoicePlan(invoices, nordInMarch(), {})), plan);
}

void TestInvoiceMatching::providerMatching()
{
    const QDate day(2024, 3, 20);
    // The providers include near misses: "Ac" is the start of "Acme", and an empty name is
    // contained in any text. Neither may match. The last day carries an amount of 0.0 for the
    // check on amounts further down.
    const Person p = person({{"2024-03-01", "Acme", {}},
                             {"2024-03-02", "Ac", {}},
                             {"2024-03-03", "", {}},
                             {"2024-03-04", "Studio Nord", {}},
                             {"2024-03-05", "Acme", 0.0}});
    // The keys come back in no fixed order, so they are sorted before comparing.
    const auto keys = [&](const TiimeInvoice& i, const QList<Client>& clients = {}) {
        QStringList list = clientDayKeys(i, clients, p).values();
        list.sort();
        return list;
    };
    // Case is ignored and the client may carry more words than the provider: "Acme" matches "ACME
    // Productions SAS", while the shorter "Ac" does not.
    QCOMPARE(keys(invoice("x", day, "ACME Productions SAS")), (QStringList{"2024-03-01", "2024-03-05"}));
    QCOMPARE(keys(invoice("x", day, "Acme")), (QStringList{"2024-03-01", "2024-03-05"}));
    QCOMPARE(keys(invoice("x", day, "SN PROD SARL")), QStringList{});

    // The client record links two names that share nothing: tiimeName equals the name on the
    // invoice apart from case, and name equals the provider of the day. Without it the same
    // invoice found no day just above.
    Client studio;
    studio.name = "Studio Nord";
    studio.tiimeName = "SN Prod SARL";
    QCOMPARE(keys(invoice("x", day, "SN PROD SARL"), {studio}), QStringList{"2024-03-04"});
    // The plan reaches the same days through the client, by title and by month.
    QCOMPARE(
        describe(buildInvoicePlan(
            {invoice("4/03", day, "SN PROD SARL"), invoice("mars", day, "SN PROD SARL", false, "m")}, p, {studio})),
        (QStringList{"4/03:2024-03-04:invoiced:fill", "unmatched:m"}));
    // Alone, the month invoice gets 4 March. In the plan before, it got nothing because the
    // invoice naming 4/03 had already used that day.
    QCOMPARE(describe(buildInvoicePlan({invoice("mars", day, "SN PROD SARL", false, "m")}, p, {studio})),
             (QStringList{"m:2024-03-04:invoiced:fill", "unmatched:"}));

    // An amount already set, 0 included, keeps the amounts of the whole match.
    const InvoicePlan plan = buildInvoicePlan({invoice("1 au 5/03", day, "Acme")}, p, {});
    QCOMPARE(describe(plan), (QStringList{"1 au 5/03:2024-03-01,2024-03-05:invoiced:keep", "unmatched:"}));

    QCOMPARE(describe(buildInvoicePlan({}, p, {})), QStringList{"unmatched:"});
    // A person without any days leaves both kinds of title unmatched, and the invoices are still
    // reported.
    Person without;
    QCOMPARE(describe(buildInvoicePlan({invoice("1/03", day, "Acme"), invoice("mars", day, "Acme", false, "m")},
                                       without, {})),
             (QStringList{"unmatched:1/03,m"}));
}

// Calls to addToPlan build on each other through plan and used, which the caller owns and passes
// to each call.
void TestInvoiceMatching::addToPlanRecordsUsedDays()
{
    const Person p = nordInMarch();
    InvoicePlan plan;
    QSet<QString> used;
    // The keys are given with the 5th first and come out in ascending order in the match.
    addToPlan(invoice("a", {2024, 3, 1}), {"2024-03-05", "2024-03-03"}, plan, used, p);
    // With no keys the invoice goes to the unmatched list, and used keeps just the two days of the
    // first call.
    addToPlan(invoice("b", {2024, 3, 1}), {}, plan, used, p);
    QCOMPARE(describe(plan), (QStringList{"a:2024-03-03,2024-03-05:invoiced:fill", "unmatched:b"}));
    QCOMPARE(used, (QSet<QString>{"2024-03-03", "2024-03-05"}));
}

QTEST_GUILESS_MAIN(TestInvoiceMatching)
#include "TestInvoiceMatching.moc"
