/*
 * Checks the payment blocks, the revenue panel and the expense lists against fixed French texts.
 * Some tests call plain functions and compare what they return; the others click and type in real
 * widgets over a Store in a temporary folder, then look at both ends: what the store now holds and
 * what the fields and totals show. Zone, locale and pay clock are pinned once before the tests,
 * because the expected texts depend on them. The last test turns both switches of the view off and
 * expects none of these widgets to exist.
 */
#include "model/DayKeys.h"
#include "model/Store.h"
#include "pay/ExpenseList.h"
#include "pay/PayBlocks.h"
#include "PayFixture.h"
#include "pay/PayClock.h"
#include "pay/RemunerationView.h"
#include "pay/RevenuePanel.h"
#include "ui/AmountField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>

namespace {

// French amounts have a no-break space before the sign. The comparisons are exact, so an ordinary
// space here would match nothing.
const QString euro = QStringLiteral("\u00A0€");

QStringList groupLabels(const PayBlock& block)
{
    // Keeps the order of the groups, so that comparing the result checks their order as well as
    // their texts.
    QStringList labels;
    for (const PayGroup& group : block.groups)
        labels << group.label;
    return labels;
}

} // namespace

class TestPaySwitches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // tzset() makes the C library take up the new TZ. The default locale reaches only QLocale
        // objects made afterwards, so both are set before a test builds a widget.
        qputenv("TZ", "UTC");
        tzset();
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        setPayClock([] { return QDateTime(QDate(2025, 5, 15), QTime(10, 0)); });
    }

    void blocksByPaymentState()
    {
        // The two paid entries, Gamma and Plateau on 8 March, must end up in no block: the labels
        // below leave them out.
        const QList<PayEntry> entries{
            payEntryOn("Acme", QDate(2025, 3, 3), 250, false, PayStatus::toInvoice),
            payEntryOn("Acme", QDate(2025, 3, 4), 250, false, PayStatus::toInvoice),
            payEntryOn("Beta", QDate(2025, 3, 5), 100, false, PayStatus::invoiced),
            payEntryOn("Gamma", QDate(2025, 3, 6), 80, false, PayStatus::paid),
            payEntryOn("Plateau", QDate(2025, 3, 7), 200, true, PayStatus::invoiced),
            payEntryOn("Plateau", QDate(2025, 3, 8), 300, true, PayStatus::paid)};
        const QList<PayBlock> blocks = payBlocks(entries);
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(blocks[0].title, QStringLiteral("En facturation"));
        // Two days of one client in one month share a label and name the month once.
        QCOMPARE(groupLabels(blocks[0]), QStringList{"Acme (3, 4/03)"});
        QCOMPARE(groupLabels(blocks[1]), QStringList{"Beta (05/03)"});
        QCOMPARE(groupLabels(blocks[2]), QStringList{"Plateau (07/03)"});
        QVERIFY(blocks[0].showsVAT && blocks[1].showsVAT && !blocks[2].showsVAT);

        // Acme: 250 + 250 = 500 before tax, 600 with tax at 20 %, hence 100 of tax.
        const QStringList first = PayBlockCard(blocks[0]).lineTexts();
        QVERIFY(first.contains(QStringLiteral("500,00") + euro));
        QVERIFY(first.contains(QStringLiteral("600,00") + euro)); // TTC of the group
        QVERIFY(first.contains(QStringLiteral("TOTAL HT")));
        QVERIFY(first.contains(QStringLiteral("100,00") + euro)); // TVA
        const QStringList third = PayBlockCard(blocks[2]).lineTexts();
        QVERIFY(third.contains(QStringLiteral("TOTAL")));
        QVERIFY(!third.contains(QStringLiteral("TVA")));
        // 240 would be Plateau's 200 with 20 % added: this block must not apply the tax.
        QVERIFY(!third.contains(QStringLiteral("240,00") + euro));
    }

    void emptyBlocks()
    {
        for (const PayBlock& block : payBlocks({})) {
            const QStringList texts = PayBlockCard(block).lineTexts();
            QVERIFY(texts.contains(QStringLiteral("Rien à afficher")));
            // With VAT the zero stands three times, for the amount before tax, the tax and the
            // amount with tax; without VAT the total is the only amount.
            QCOMPARE(texts.count(QStringLiteral("0,00") + euro), block.showsVAT ? 3 : 1);
        }
    }

    void sourcesAndGrowth_data()
    {
        // The ratio is a fraction, so 0.25 is shown as 25 %. Zero takes a plus sign like a rise.
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fall") << -0.125 << QStringLiteral("-12,50\u00A0%");
        QTest::newRow("none") << 0.0 << QStringLiteral("+0,00\u00A0%");
        QTest::newRow("rise") << 0.25 << QStringLiteral("+25,00\u00A0%");
    }

    void sourcesAndGrowth()
    {
        QFETCH(double, ratio);
        QFETCH(QString, shown);
        QCOMPARE(percentText(ratio), shown);
        // The count chooses between singular and plural, and appears only for invoices.
        QCOMPARE(yearSourceLabel({YearSource::Kind::invoices, 1}), QStringLiteral("1 facture Tiime"));
        QCOMPARE(yearSourceLabel({YearSource::Kind::invoices, 3}), QStringLiteral("3 factures Tiime"));
        QCOMPARE(yearSourceLabel({YearSource::Kind::manual}), QStringLiteral("saisi"));
        QCOMPARE(yearSourceLabel({YearSource::Kind::planning}), QStringLiteral("planning"));
    }

    void revenueRowsNewestFirst()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        RevenuePanel panel(store);
        // Given oldest first, to see the panel reverse them. The growth of 2024 is 200 / 100 - 1 =
        // 1.0, shown as +100 %.
        QList<YearLine> lines{{2023, 100, 120, std::nullopt, {YearSource::Kind::planning}},
                              {2024, 200, 240, 1.0, {YearSource::Kind::invoices, 3}},
                              {2025, 10, 12, std::nullopt, {YearSource::Kind::invoices, 1}},
                              {2026, 5, 6, std::nullopt, {YearSource::Kind::manual}}};
        // 2025 is passed as the current year: a later year reads "prévu", the year itself "en
        // cours". Without a comparison the block below the rows is hidden.
        panel.showRevenue(lines, 2025, std::nullopt);
        const QStringList rows = panel.yearRowTexts();
        QCOMPARE(rows.size(), 4);
        QVERIFY2(rows[0].startsWith(QStringLiteral("2026|saisi|")) && rows[0].endsWith(QStringLiteral("|prévu")),
                 qPrintable(rows[0]));
        QVERIFY(rows[1].startsWith(QStringLiteral("2025|1 facture Tiime|")) && rows[1].endsWith("|en cours"));
        QVERIFY(rows[2].startsWith(QStringLiteral("2024|3 factures Tiime|")) &&
                rows[2].endsWith(QStringLiteral("|+100,00\u00A0%")));
        // Without a growth value the last column is empty, so the text ends with the separator.
        QVERIFY(rows[3].startsWith(QStringLiteral("2023|planning|")) && rows[3].endsWith("|"));
        // The panel is never shown here, so isVisible() would be false in both cases; isHidden()
        // tells the block's own state.
        QVERIFY(panel.comparisonBlock()->isHidden());

        PeriodComparison comparison;
        comparison.today = QDate(2025, 5, 15);
        comparison.currentTTC = 120;
        comparison.currentCount = 2;
        // The second call replaces the first: the four rows must go and the block must appear.
        panel.showRevenue({}, 2025, comparison);
        QVERIFY(panel.yearRowTexts().isEmpty());
        QVERIFY(!panel.comparisonBlock()->isHidden());
        QStringList texts;
        for (const QLabel* label : panel.comparisonBlock()->findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Même période : du 1er janvier au 15 mai")));
        QVERIFY(texts.contains(QStringLiteral("2 fact.")));
    }

    void historyEdits()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        RevenuePanel panel(store);
        panel.show();
        QVERIFY(panel.historyContent()->isHidden());
        panel.historyToggle()->click();
        QVERIFY(!panel.historyContent()->isHidden());
        // Both new records get 2024, the year before the pinned clock's. A repeated year is
        // accepted, since records are told apart by id.
        panel.addYear();
        panel.addYear();
        QCOMPARE(store.revenueHistory().size(), 2);
        QCOMPARE(store.revenueHistory()[0].year, 2024);
        QCOMPARE(store.revenueHistory()[1].year, 2024);
        QCOMPARE(store.revenueHistory()[0].ht, 0.0);
        // Widgets given to deleteLater() remain children until this event is delivered, and
        // value(0) below could pick a stale one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // rows of the first record

        auto* ht = panel.historyContent()->findChildren<AmountField*>().value(0);
        QVERIFY(ht);
        ht->setFocus();
        // The selection makes the typed text replace the old amount instead of being added to it.
        ht->selectAll();
        QTest::keyClicks(ht, QStringLiteral("12345,67"));
        QTest::keyClick(ht, Qt::Key_Return);
        QCOMPARE(store.revenueHistory()[0].ht, 12345.67);
        // Emptied: the stored amount shows again and stays.
        ht->selectAll();
        QTest::keyClick(ht, Qt::Key_Delete);
        QTest::keyClick(ht, Qt::Key_Return);
        QCOMPARE(store.revenueHistory()[0].ht, 12345.67);
        // The field rewrites the typed text with the locale's thousands separator, a narrow
        // no-break space.
        QCOMPARE(ht->text(), QStringLiteral("12\u202F345,67"));

        auto* year = panel.historyContent()->findChildren<QLineEdit*>().value(0);
        year->setFocus();
        year->selectAll();
        QTest::keyClicks(year, QStringLiteral("2021"));
        QTest::keyClick(year, Qt::Key_Return);
        QCOMPARE(store.revenueHistory()[0].year, 2021);
        QCOMPARE(year->text(), QStringLiteral("2021"));

        // Taken before the click, because the second record moves to position 0 once the first is
        // deleted.
        const QUuid kept = store.revenueHistory()[1].id;
        panel.historyContent()->findChildren<QToolButton*>().value(0)->click();
        QCOMPARE(store.revenueHistory().size(), 1);
        QCOMPARE(store.revenueHistory()[0].id, kept);
    }

    void expenseLists()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        store.setPeople({});
        RemunerationView view(store, true, true);
        view.show();
        ExpenseList* subscriptions = view.subscriptions();
        ExpenseList* charges = view.charges();
        QVERIFY(subscriptions && charges);
        QCOMPARE(subscriptions->totalLabel()->text(), QStringLiteral("0,00") + euro);
        subscriptions->addExpense();
        QVERIFY(QFile::exists(store.url())); // saved right away
        QCOMPARE(subscriptions->rowCount(), 1);
        QCOMPARE(charges->rowCount(), 0);
        QCOMPARE(subscriptions->nameField(0)->text(), QString());
        QCOMPARE(subscriptions->amountField(0)->text(), QStringLiteral("0"));
        // No Return is sent here: the name reaches the store while it is typed, whereas the
        // amounts below are committed with Return.
        QTest::keyClicks(subscriptions->nameField(0), QStringLiteral("Logiciel"));
        QCOMPARE(store.expenses()[0].name, QStringLiteral("Logiciel"));
        AmountField* amount = subscriptions->amountField(0);
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("29,9"));
        QTest::keyClick(amount, Qt::Key_Return);
        charges->addExpense();
        charges->amountField(0)->setFocus();
        charges->amountField(0)->selectAll();
        QTest::keyClicks(charges->amountField(0), QStringLiteral("100"));
        QTest::keyClick(charges->amountField(0), Qt::Key_Return);
        // A new expense counts as 0, so the subscriptions stay at 29.90 and the sum is 29.90 + 100
        // = 129.90.
        subscriptions->addExpense();
        QCOMPARE(subscriptions->totalLabel()->text(), QStringLiteral("29,90") + euro);
        QCOMPARE(view.expensesTotalLabel()->text(), QStringLiteral("129,90") + euro);

        // The store keeps both kinds in one list, in order of adding: subscription, charge,
        // subscription. Deleting position 0 moves this one from 2 to 1.
        const QUuid second = store.expenses()[2].id;
        subscriptions->deleteExpense(store.expenses()[0].id);
        QCOMPARE(store.expenses().size(), 2);
        QCOMPARE(store.expenses()[0].kind, ExpenseKind::charge);
        QCOMPARE(store.expenses()[1].id, second);
        QCOMPARE(view.expensesTotalLabel()->text(), QStringLiteral("100,00") + euro);
    }

    void switchesOffBuildNothing()
    {
        QTemporaryDir dir;
        Store store(dir.path());
        RemunerationView view(store, false, false);
        // findChildren() also returns hidden widgets, so an empty result means that they were not
        // built at all.
        QVERIFY(view.findChildren<RevenuePanel*>().isEmpty());
        QVERIFY(view.findChildren<PayBlockCard*>().isEmpty());
        QVERIFY(view.findChildren<ExpenseList*>().isEmpty());
    }
};

QTEST_MAIN(TestPaySwitches)
#include "TestPaySwitches.moc"
