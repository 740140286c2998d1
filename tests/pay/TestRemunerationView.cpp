/*
 * Drives a RemunerationView over a real Store in a temporary folder, from month totals and day
 * edits to the import of invoices. A test fills the store, builds the view, acts through its
 * widgets or methods, then compares the texts shown, the details in memory and the bytes on disk.
 * ScriptedDialogs stands in for the file chooser and the questions, with answers queued before the
 * click. Each test and data row gets a new folder and store, while zone, locale and clock are
 * global to the process, so a test that changes them must put them back.
 */
#include "model/DayKeys.h"
#include "model/Store.h"
#include "pay/InvoiceImportTexts.h"
#include "pay/MonthPaySection.h"
#include "pay/PayClock.h"
#include "pay/PayDayRow.h"
#include "pay/RemunerationView.h"
#include "support/ScriptedDialogs.h"
#include "support/TimeZones.h"
#include "ui/AmountField.h"
#include "ui/EmptyPanel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The French thousands separator, which differs both from an ordinary space and from the wider
// no-break space before the euro sign.
const QString nnbsp = QStringLiteral("\u202F");
const QString euro = QStringLiteral("\u00A0€");

// Every save first copies the file to the backup: without a backup, no save ran.
void forgetSaves(const Store& store)
{
    QFile::remove(store.backupPath());
}

bool saved(const Store& store)
{
    // Holds only once the data file exists, as a first save has nothing to copy. Tests that start
    // without a file look at the store's url() instead.
    return QFile::exists(store.backupPath());
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that can't be opened gives an empty array, the same result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

DayDetails day(const QString& provider, std::optional<double> amount = {}, std::optional<bool> intermittent = {})
{
    // The defaults are those of 5 May 2025 whatever key the day is stored under. An amount or type
    // left out stays absent, which is not the same as 0 or false: the import fills only absent
    // amounts.
    DayDetails d = defaultDayDetails(QDate(2025, 5, 5));
    d.provider = provider;
    d.amount = amount;
    d.intermittent = intermittent;
    return d;
}

Person person(const QString& name, const QMap<QString, DayDetails>& details = {})
{
    Person p;
    p.name = name;
    // Without days the details stay absent rather than becoming an empty map, so only people given
    // days can be read through details-> in the tests.
    if (!details.isEmpty()) {
        p.details = details;
    }
    return p;
}

// The days the invoice fixtures pay for: Atelier Nord on 12-14 March 2024,
// Studio Été on 20-21 March, L'Œil du Sud on 3-5 April (4 April at 700).
QMap<QString, DayDetails> invoicedDays()
{
    QMap<QString, DayDetails> days;
    for (const char* key : {"2024-03-12", "2024-03-13", "2024-03-14"})
        days.insert(QString::fromLatin1(key), day(QStringLiteral("Atelier Nord")));
    for (const char* key : {"2024-03-20", "2024-03-21"})
        days.insert(QString::fromLatin1(key), day(QStringLiteral("Studio Été")));
    days.insert(QStringLiteral("2024-04-03"), day(QStringLiteral("L'Œil du Sud")));
    // The one day with an amount of its own. The import must leave it at 700.
    days.insert(QStringLiteral("2024-04-04"), day(QStringLiteral("L'Œil du Sud"), 700.0));
    days.insert(QStringLiteral("2024-04-05"), day(QStringLiteral("L'Œil du Sud")));
    return days;
}

QString importData(const QString& name)
{
    // The macro must be a string literal, as it is joined to the rest of the path at compile time.
    // The path climbs two folders to reach import/data, and cleanPath() resolves the "..".
    return QDir::cleanPath(QStringLiteral(KORVANEL_TEST_DATA "/../../import/data/") + name);
}

} // namespace

class TestRemunerationView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before a date is converted or a widget built. Only monthInLocaleAndZone changes zone
        // and locale afterwards, and it returns to these same values.
        qputenv("TZ", "Europe/Paris");
        tzset();
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        setPayClock([] { return QDateTime(QDate(2025, 5, 15), QTime(10, 0)); });
    }

    void init()
    {
        // Replacing the old QTemporaryDir deletes its folder. That comes after cleanup() has
        // dropped the store, so no store still works in a folder that disappears.
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<Store>(m_dir->path());
    }

    void cleanup()
    {
        // The view works on the store by reference and follows its changes, so it has to go first.
        // Qt Test runs cleanup() after a failed check too, which keeps this order in each case.
        m_view.reset();
        m_store.reset();
    }

    void noCollaborator()
    {
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        QVERIFY(!m_view->emptyPanel()->isHidden());
        QCOMPARE(m_view->emptyPanel()->title(), QStringLiteral("Aucun collaborateur"));
        QCOMPARE(m_view->emptyPanel()->icon(), QStringLiteral("person.2"));
        // The button may be hidden itself or through a parent. The view is never shown here, so
        // isVisibleTo() is used: it tells whether the button would appear if the view did.
        QVERIFY(m_view->importButton()->isHidden() || !m_view->importButton()->isVisibleTo(m_view.get()));
        QVERIFY(m_view->revenueArea() == nullptr);
        QVERIFY(m_view->expensesArea() == nullptr);
        // Building the view over an empty store must not create the data file.
        QVERIFY(!QFile::exists(m_store->url()));
    }

    void monthTotalsAndNavigation()
    {
        m_store->setClients({});
        // May holds 300 invoiced and 200 intermittent: total 500 over 2 days, 250 a day on
        // average. The day without a provider counts like the other, and the 50 of January must
        // stay out of May.
        m_store->upsertPerson(person(QStringLiteral("Alice"),
                                     {{QStringLiteral("2025-05-05"), day(QStringLiteral("Acme"), 300.0)},
                                      {QStringLiteral("2025-05-06"), day(QString(), 200.0, true)},
                                      {QStringLiteral("2025-01-10"), day(QStringLiteral("Acme"), 50.0)}}));
        forgetSaves(*m_store);
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        MonthPaySection* section = m_view->monthSection();
        QCOMPARE(section->monthLabel()->text(), QStringLiteral("Mai 2025"));
        QStringList values;
        for (QLabel* label : section->tileValues())
            values << label->text();
        QCOMPARE(values, (QStringList{QStringLiteral("300,00") + euro, QStringLiteral("200,00") + euro,
                                      QStringLiteral("500,00") + euro, QStringLiteral("2"),
                                      QStringLiteral("250,00") + euro}));
        QCOMPARE(section->rows().size(), 2);
        QVERIFY(section->emptyPanel()->isHidden());
        QVERIFY(!saved(*m_store)); // showing saves nothing

        // In a month without days the average is shown as 0,00 instead of the result of dividing
        // by zero.
        m_view->shiftMonth(1);
        QCOMPARE(section->monthLabel()->text(), QStringLiteral("Juin 2025"));
        QVERIFY(!section->emptyPanel()->isHidden());
        QCOMPARE(section->emptyPanel()->icon(), QStringLiteral("eurosign.circle"));
        QCOMPARE(section->tileValues()[3]->text(), QStringLiteral("0"));
        QCOMPARE(section->tileValues()[4]->text(), QStringLiteral("0,00") + euro);

        // Five steps back from June lead to January 2025. The month is held as its first day.
        for (int i = 0; i < 5; ++i)
            m_view->shiftMonth(-1);
        QCOMPARE(m_view->month(), QDate(2025, 1, 1));
        QCOMPARE(section->rows().size(), 1);
        // One step back and one forward cross the turn of the year in both directions.
        m_view->shiftMonth(-1);
        QCOMPARE(section->monthLabel()->text(), QStringLiteral("Décembre 2024"));
        m_view->shiftMonth(1);
        QCOMPARE(m_view->month(), QDate(2025, 1, 1));
        // "Today" comes from the pay clock, pinned to 15 May 2025, and not from the system date.
        section->todayButton()->click();
        QCOMPARE(m_view->month(), QDate(2025, 5, 1));
    }

    void pickersAndAmount_data()
    {
        QTest::addColumn<int>("field"); // 0 type, 1 payment, 2 amount
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // what the details hold after
        // Chooses the type that the day already has: nothing changes in the details, but a save is
        // still expected.
        QTest::newRow("intermittent again") << 0 << 1 << QString() << QStringLiteral("intermittent");
        // The first entry of each picker is the default and is stored as an absent value, not as
        // an explicit one.
        QTest::newRow("invoice is absent") << 0 << 0 << QString() << QStringLiteral("type absent");
        QTest::newRow("paid") << 1 << 2 << QString() << QStringLiteral("paid");
        QTest::newRow("to invoice is absent") << 1 << 0 << QString() << QStringLiteral("status absent");
        QTest::newRow("amount typed") << 2 << 0 << QStringLiteral("450,5") << QStringLiteral("amount 450.5");
        QTest::newRow("amount cleared") << 2 << 0 << QString() << QStringLiteral("amount absent");
        // 1e999 is beyond the range of a double, so no amount can be read from it.
        QTest::newRow("unreadable amount") << 2 << 0 << QStringLiteral("1e999") << QStringLiteral("unchanged");
    }

    void pickersAndAmount()
    {
        QFETCH(int, field);
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Type, status and amount are all set at the start, so that each row shows a value being
        // replaced or removed.
        DayDetails start = day(QStringLiteral("Acme"), 300.0, true);
        start.payStatus = PayStatus::invoiced;
        Person alice = person(QStringLiteral("Alice"), {{QStringLiteral("2025-05-05"), start}});
        m_store->upsertPerson(alice);
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        m_view->show();
        PayDayRow* row = m_view->monthSection()->rows().value(0);
        QVERIFY(row);
        // Drops the backup that the setup may have left, so one found later comes from the edit.
        QFile::remove(m_store->backupPath());
        const QByteArray fileBefore = fileBytes(m_store->url());
        if (field == 0) {
            row->typePicker()->setCurrentIndex(index);
            // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice made by the
            // user, so the test emits it to play that choice.
            emit row->typePicker()->activated(index);
        } else if (field == 1) {
            row->paymentPicker()->setCurrentIndex(index);
            emit row->paymentPicker()->activated(index);
        } else {
            AmountField* amount = row->amountField();
            amount->setFocus();
            amount->selectAll();
            // Empties the field even when there is nothing to type. In the "amount cleared" row,
            // Return then commits an empty text, which removes the amount.
            QTest::keyClick(amount, Qt::Key_Delete);
            QTest::keyClicks(amount, typed);
            QTest::keyClick(amount, Qt::Key_Return);
        }
        const DayDetails after = m_store->person(alice.id)->details->value(QStringLiteral("2025-05-05"));
        // Starting from a copy of the original day makes the comparison cover the untouched fields
        // too. "unchanged" matches no branch below and expects the day as it was.
        DayDetails expected = start;
        if (stored == "intermittent")
            expected.intermittent = true;
        else if (stored == "type absent")
            expected.intermittent.reset();
        else if (stored == "paid")
            expected.payStatus = PayStatus::paid;
        else if (stored == "status absent")
            expected.payStatus.reset();
        else if (stored == "amount 450.5")
            expected.amount = 450.5;
        else if (stored == "amount absent")
            expected.amount.reset();
        QCOMPARE(after, expected);
        if (stored == "unchanged") {
            // An unreadable amount is dropped before it reaches the store: no save, the same bytes
            // on disk, and the field shows 300 again.
            QVERIFY(!QFile::exists(m_store->backupPath()));
            QCOMPARE(fileBytes(m_store->url()), fileBefore);
            QCOMPARE(row->amountField()->text(), QStringLiteral("300"));
        } else {
            // Saved also when the value is the one stored; the backup is the file as it was.
            QCOMPARE(fileBytes(m_store->backupPath()), fileBefore);
            // The bytes differ only if the details do. For "intermittent again" the save writes
            // the same content once more.
            QCOMPARE(fileBytes(m_store->url()) != fileBefore, !(after == start));
        }
    }

    void tabbingThroughWritesNothing()
    {
        m_store->upsertPerson(person(QStringLiteral("Alice"),
                                     {{QStringLiteral("2025-05-05"), day(QStringLiteral("Acme"), 12345.67)}}));
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        m_view->show();
        AmountField* amount = m_view->monthSection()->rows().value(0)->amountField();
        // The text shown is the formatted amount, with separators the stored number doesn't have.
        // Leaving the field with it untouched must not pass for an edit.
        QCOMPARE(amount->text(), QStringLiteral("12") + nnbsp + "345,67");
        forgetSaves(*m_store);
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_Tab);
        QVERIFY(!saved(*m_store));
    }

    void vanishedDayWritesNothing()
    {
        Person alice = person(QStringLiteral("Alice"), {{QStringLiteral("2025-05-05"), day(QStringLiteral("Acme"))}});
        m_store->upsertPerson(alice);
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        forgetSaves(*m_store);
        int published = 0;
        // Counts the signals, because a refused write must not only skip the file but also leave
        // listeners undisturbed.
        connect(m_store.get(), &Store::peopleChanged, this, [&published] { ++published; });
        // Alice exists but has no day under this key. The function must return false rather than
        // create the day.
        QVERIFY(!m_view->writeDayDetail(alice.id, QStringLiteral("2025-05-06"), [](DayDetails& d) { d.amount = 1; }));
        // The reverse case: the key is one of Alice's days, but nobody has this id.
        QVERIFY(!m_view->writeDayDetail(QUuid::createUuid(), QStringLiteral("2025-05-05"),
                                        [](DayDetails& d) { d.amount = 1; }));
        QCOMPARE(published, 0);
        QVERIFY(!saved(*m_store));
    }

    void pickerOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("listed"); // positions in the store, in picker order
        // Names are ordered by character code, not by the rules of a language: A, then b, then É,
        // which comes after the plain letters.
        QTest::newRow("case before accents") << QStringList{"bob", "Alice", "Émile"} << QList<int>{1, 0, 2};
        // By code, B comes before a, so Bob precedes alice.
        QTest::newRow("upper case first") << QStringList{"alice", "Bob"} << QList<int>{1, 0};
        // Equal names keep their order in the store: Sam at 1 and 3, then Zoé at 0 and 2.
        QTest::newRow("equal names in store order") << QStringList{"Zoé", "Sam", "Zoé", "Sam"}
                                                    << QList<int>{1, 3, 0, 2};
    }

    void pickerOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, listed);
        QList<Person> people;
        for (const QString& name : names)
            people << person(name);
        m_store->setPeople(people);
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        QComboBox* picker = m_view->personPicker();
        QCOMPARE(picker->count(), listed.size());
        for (int i = 0; i < listed.size(); ++i) {
            QCOMPARE(picker->itemText(i), names[listed[i]]);
            // The text can't tell two people of the same name apart, so the id carried by each
            // entry is compared too.
            QCOMPARE(picker->itemData(i).toUuid(), people[listed[i]].id);
        }
        QCOMPARE(picker->currentIndex(), 0);
        // The first choice follows the picker's order, not the store's: in the first row that is
        // Alice, at position 1.
        QCOMPARE(m_view->selectedPerson()->id, people[listed.first()].id);
    }

    void deletedChoiceFallsBack()
    {
        const Person bob = person(QStringLiteral("Bob"));
        const Person alice = person(QStringLiteral("Alice"));
        m_store->setPeople({bob, alice});
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        // The picker sorts the names, so Bob is at 1 although he is first in the store.
        m_view->personPicker()->setCurrentIndex(1);
        emit m_view->personPicker()->activated(1);
        QCOMPARE(m_view->selectedPerson()->id, bob.id);
        // With Bob gone the view falls back to Alice, without forgetting the choice: once he is
        // back in the store, he is selected again.
        m_store->setPeople({alice});
        QCOMPARE(m_view->selectedPerson()->id, alice.id);
        QCOMPARE(m_view->personPicker()->currentText(), QStringLiteral("Alice"));
        m_store->setPeople({alice, bob});
        QCOMPARE(m_view->selectedPerson()->id, bob.id);
    }

    void hiddenListsStillSave()
    {
        m_store->setPeople({person(QStringLiteral("Alice"))});
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        // setPeople() alone writes no file, so the one found below comes from setExpenses().
        QVERIFY(!QFile::exists(m_store->url()));
        Expense rent;
        rent.name = QStringLiteral("Loyer");
        rent.amount = 800;
        m_store->setExpenses({rent});
        QVERIFY(QFile::exists(m_store->url()));
        // The file now exists, so from here on the backup can show whether a save took place.
        forgetSaves(*m_store);
        m_store->setRevenueHistory({YearRevenue()});
        QVERIFY(saved(*m_store));
    }

    void monthInLocaleAndZone_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QList<double>>("invoiced");
        QTest::addColumn<QList<double>>("intermittent");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstDay");
        const QString e = euro;
        // Each case runs in both zones. São Paulo is behind UTC: a day read as midnight UTC but
        // shown in local time would appear as 4 May, and the title of the first row would be
        // wrong.
        for (const QByteArray& zone : {QByteArray("UTC"), QByteArray("America/Sao_Paulo")}) {
            const QByteArray z = "/" + zone;
            QTest::newRow("fr 300 and 200" + z)
                << "fr_FR" << zone << QList<double>{300} << QList<double>{200}
                << QStringList{"300,00" + e, "200,00" + e, "500,00" + e, "2", "250,00" + e} << "Mai 2025"
                << "lun. 5 mai";
            QTest::newRow("en 300 and 200" + z)
                << "en_US" << zone << QList<double>{300} << QList<double>{200}
                << QStringList{"€300.00", "€200.00", "€500.00", "2", "€250.00"} << "May 2025" << "Mon, May 5";
            // 0.1 + 0.2 gives 0.30, less 1234.50 makes -1234.20, and over 3 days the average is
            // -411.40. The sum of the first two isn't exactly 0.3 in binary, which rounding to the
            // cent hides.
            QTest::newRow("fr cents and a negative" + z)
                << "fr_FR" << zone << QList<double>{0.1, 0.2} << QList<double>{-1234.5}
                << QStringList{"0,30" + e, "-1" + nnbsp + "234,50" + e, "-1" + nnbsp + "234,20" + e, "3",
                               "-411,40" + e}
                << "Mai 2025" << "lun. 5 mai";
            QTest::newRow("en cents and a negative" + z)
                << "en_US" << zone << QList<double>{0.1, 0.2} << QList<double>{-1234.5}
                << QStringList{"€0.30", "-€1,234.50", "-€1,234.20", "3", "-€411.40"} << "May 2025" << "Mon, May 5";
            // -1e-17 rounds to zero and must be shown without a minus sign. The day still counts,
            // so the number of days is 1.
            QTest::newRow("fr float noise is zero" + z)
                << "fr_FR" << zone << QList<double>{-1e-17} << QList<double>{}
                << QStringList{"0,00" + e, "0,00" + e, "0,00" + e, "1", "0,00" + e} << "Mai 2025" << "lun. 5 mai";
        }
    }

    // The month's days are 5, 6, 7… May 2025; 30 April and 1 June are not in it.
    void monthInLocaleAndZone()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, zone);
        QFETCH(QList<double>, invoiced);
        QFETCH(QList<double>, intermittent);
        QFETCH(QStringList, tiles);
        QFETCH(QString, title);
        QFETCH(QString, firstDay);
        QVERIFY(useTimeZone(zone));
        QLocale::setDefault(QLocale(locale));
        // The guard also runs when a check below fails and returns early. Without it the tests
        // that follow would run in this row's locale and zone.
        const auto restore = qScopeGuard([] {
            QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
            useTimeZone("Europe/Paris");
        });
        // At 1000 each, a neighbouring day let in by a month bound off by one would be plain in
        // the totals.
        QMap<QString, DayDetails> days{{QStringLiteral("2025-04-30"), day(QStringLiteral("Acme"), 1000.0)},
                                       {QStringLiteral("2025-06-01"), day(QStringLiteral("Acme"), 1000.0)}};
        // Days are handed out in sequence, invoiced amounts first: 0.1 falls on 5 May, 0.2 on 6
        // May and -1234.5 on 7 May.
        QDate next(2025, 5, 5);
        for (const double amount : invoiced) {
            days.insert(dateKey(next), day(QStringLiteral("Acme"), amount));
            next = next.addDays(1);
        }
        for (const double amount : intermittent) {
            days.insert(dateKey(next), day(QStringLiteral("Plateau"), amount, true));
            next = next.addDays(1);
        }
        m_store->upsertPerson(person(QStringLiteral("Alice"), days));
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        MonthPaySection* section = m_view->monthSection();
        QStringList values;
        for (QLabel* label : section->tileValues())
            values << label->text();
        QCOMPARE(values, tiles);
        QCOMPARE(section->monthLabel()->text(), title);
        QCOMPARE(section->rows().size(), invoiced.size() + intermittent.size());
        QCOMPARE(section->rows().first()->findChildren<QLabel*>().first()->text(), firstDay);
    }

    // Each day gets its share rounded to the cent and the last day the rest, so
    // that the days add up to the invoice to the cent.
    void spreadSumsToTheCent_data()
    {
        QTest::addColumn<double>("ht");
        QTest::addColumn<QList<double>>("shares");
        // Half is 500.005, rounded up to 500.01, which leaves 500.00 for the last day.
        QTest::newRow("1000.01 / 2") << 1000.01 << QList<double>{500.01, 500.0};
        QTest::newRow("100 / 3") << 100.0 << QList<double>{33.33, 33.33, 33.34};
        // A seventh is 142857.1442…, rounded to 142857.14. Six of these make 857142.84, so the
        // last day takes 142857.17, three cents more than the others.
        QTest::newRow("1,000,000.01 / 7")
            << 1000000.01 << QList<double>{142857.14, 142857.14, 142857.14, 142857.14, 142857.14, 142857.14, 142857.17};
        // A negative amount follows the same rule: twice -33.33, then the remaining -33.34.
        QTest::newRow("-100 / 3") << -100.0 << QList<double>{-33.33, -33.33, -33.34};
    }

    void spreadSumsToTheCent()
    {
        QFETCH(double, ht);
        QFETCH(QList<double>, shares);
        QMap<QString, DayDetails> days;
        InvoiceMatch match;
        match.invoice.ht = ht;
        match.status = PayStatus::paid;
        // Asks for the amounts to be filled in. The days are made without one, so each of them
        // takes a share.
        match.fillAmounts = true;
        for (qsizetype i = 0; i < shares.size(); ++i) {
            const QString key = dateKey(QDate(2025, 5, 5).addDays(i));
            days.insert(key, day(QStringLiteral("Acme")));
            // The keys are added in date order, which makes the last key the day that takes the
            // rest.
            match.dayKeys << key;
        }
        const Person alice = person(QStringLiteral("Alice"), days);
        m_store->upsertPerson(alice);
        forgetSaves(*m_store);
        m_store->applyInvoiceMatches({match}, alice.id);
        QVERIFY(saved(*m_store));
        double sum = 0;
        for (qsizetype i = 0; i < shares.size(); ++i) {
            const DayDetails stored = m_store->person(alice.id)->details->value(match.dayKeys[i]);
            QCOMPARE(stored.amount, std::optional<double>(shares[i]));
            QCOMPARE(stored.payStatus, std::optional<PayStatus>(PayStatus::paid));
            sum += *stored.amount;
        }
        // Compared in whole cents, because adding the shares as doubles can leave a tiny error.
        QCOMPARE(std::round(sum * 100), std::round(ht * 100));
        // What was saved reads back the same.
        Store reloaded(m_dir->path());
        QCOMPARE(reloaded.person(alice.id)->details->value(match.dayKeys.last()).amount,
                 std::optional<double>(shares.last()));
    }

    void collaboratorDeletedBeforeApplying()
    {
        const Person alice = person(QStringLiteral("Alice"), invoicedDays());
        // Bob has the very same days as Alice, so a plan applied to the wrong person would show in
        // his amounts.
        Person bob = person(QStringLiteral("Bob"), invoicedDays());
        bob.id = QUuid::createUuid();
        m_store->upsertPerson(alice);
        m_store->upsertPerson(bob);
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        // The plan is made for Alice, who is first in the picker. It then waits for confirmation
        // without changing the store.
        m_view->importInvoices(importData(QStringLiteral("libreoffice-invoices.xlsx")));
        QVERIFY(m_view->isImportConfirmationPresented());
        // Alice disappears while the question is open, and the view falls back to Bob. The plan
        // must not follow that change of selection.
        m_store->setPeople({bob});
        // Placed after setPeople(), so the save found below can only come from applying the plan.
        forgetSaves(*m_store);
        m_view->applyPendingPlan();
        QVERIFY(!m_view->isImportConfirmationPresented());
        QCOMPARE(*m_store->person(bob.id)->details, invoicedDays());
        // The invoices don't belong to a person, so they are kept even though the days they
        // matched are gone.
        QCOMPARE(m_store->invoices().size(), 3);
        QVERIFY(saved(*m_store));
        Store reloaded(m_dir->path());
        QCOMPARE(reloaded.invoices().size(), 3);
        QCOMPARE(reloaded.people().size(), 1);
        QCOMPARE(*reloaded.person(bob.id)->details, invoicedDays());
    }

    // A save that fails is the store's message, never the import's.
    void failingSaveIsTheStoresMessage()
    {
        const Person alice = person(QStringLiteral("Alice"), invoicedDays());
        m_store->upsertPerson(alice);
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        const QString folder = m_dir->path();
        // A plain file takes the place of the folder, so nothing can be written inside it. Unlike
        // removed permissions, this also stops a test run as root.
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Puts a folder back under the same name, whatever check fails, so that the temporary
        // directory has something to remove at the end.
        const auto restore = qScopeGuard([&folder] {
            QFile::remove(folder);
            QDir().mkpath(folder);
        });
        // The setup was saved without trouble, so an error found later comes from the import's
        // save.
        QVERIFY(!m_store->error());

        ScriptedDialogs dialogs;
        dialogs.files.enqueue(importData(QStringLiteral("libreoffice-invoices.xlsx")));
        dialogs.answers.enqueue(0); // "Appliquer"
        m_view->importButton()->click();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].title, QStringLiteral("Importer les factures Tiime ?"));
        // The error must appear in the store and only there: the import shows no message of its
        // own on top of it.
        QVERIFY(m_store->error().has_value());
        QVERIFY(!m_view->isImportMessagePresented());
        // What was applied stays in the store for a later save.
        QCOMPARE(m_store->person(alice.id)->details->value("2024-03-12").amount, std::optional<double>(500.17));
        QCOMPARE(m_store->invoices().size(), 3);
    }

    void importFixtures_data()
    {
        QTest::addColumn<QString>("file");
        // The same invoices as written by different programs, with both separators and two
        // encodings for CSV. One set of expected values serves them all, so a difference between
        // the readers shows up.
        for (const char* name : {"libreoffice-invoices.xlsx", "libreoffice-invoices-comma.csv",
                                 "libreoffice-invoices-semicolon.csv", "libreoffice-invoices-semicolon-cp1252.csv",
                                 "openpyxl-invoices.xlsx", "sheetjs-shared-invoices.xlsx", "exceljs-invoices.xlsx"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void importFixtures()
    {
        QFETCH(QString, file);
        const Person alice = person(QStringLiteral("Alice"), invoicedDays());
        m_store->upsertPerson(alice);
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);

        ScriptedDialogs dialogs;
        dialogs.files.enqueue(importData(file));
        // The first pass is cancelled, to check the wording of the question and that asking
        // changes nothing on disk.
        dialogs.answers.enqueue(1); // "Annuler"
        forgetSaves(*m_store);
        m_view->importButton()->click();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].title, QStringLiteral("Importer les factures Tiime ?"));
        const QString message = dialogs.asked[0].text;
        // The 8 days are the 3 of Atelier Nord, the 2 of Studio Été and the 3 of L'Œil du Sud.
        QVERIFY2(message.startsWith(QStringLiteral("3 factures rapprochées de 8 jours du planning.\n"
                                                   "Payées : 2 · À encaisser : 1.\n")),
                 qPrintable(message));
        // Two of the three invoices are to be spread over their days. The amounts checked further
        // down are those of Atelier Nord and Studio Été.
        QVERIFY(message.contains(QStringLiteral("(2 factures).")));
        QVERIFY2(message.contains(QStringLiteral("CA : 3 factures (du 15 mars 2024 au 20 avr. 2024)")),
                 qPrintable(message));
        QVERIFY(!saved(*m_store));
        QVERIFY(!m_view->isImportConfirmationPresented());

        dialogs.files.enqueue(importData(file));
        dialogs.answers.enqueue(0); // "Appliquer"
        m_view->importButton()->click();
        const QMap<QString, DayDetails> stored = *m_store->person(alice.id)->details;
        // 500.17 + 500.17 + 500.16 = 1500.50. A third is 500.1667, rounded up twice, so the last
        // day gets a cent less.
        QCOMPARE(stored.value("2024-03-12").amount, std::optional<double>(500.17));
        QCOMPARE(stored.value("2024-03-13").amount, std::optional<double>(500.17));
        QCOMPARE(stored.value("2024-03-14").amount, std::optional<double>(500.16));
        QCOMPARE(stored.value("2024-03-20").amount, std::optional<double>(490));
        QCOMPARE(stored.value("2024-03-21").amount, std::optional<double>(490));
        // The amount entered by hand survives the import.
        QCOMPARE(stored.value("2024-04-04").amount, std::optional<double>(700));
        QCOMPARE(m_store->invoices().size(), 3);
        // The backup is the file as it was before the last save. It has the amounts but not yet
        // this invoice, so applying saves the days first and the invoices after them.
        QVERIFY(!fileBytes(m_store->backupPath()).contains("F-2024-031"));
        QVERIFY(fileBytes(m_store->backupPath()).contains("500.17"));

        // A second import adds and fills nothing.
        dialogs.files.enqueue(importData(file));
        dialogs.answers.enqueue(0);
        m_view->importButton()->click();
        // Invoices already known are not added again, and with the amounts in place the question
        // no longer offers to spread any.
        QCOMPARE(m_store->invoices().size(), 3);
        QVERIFY(!dialogs.asked.last().text.contains(QStringLiteral("réparti")));
    }

    void importFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // This file can be read but holds no invoices, which calls for another message than a file
        // that can't be read.
        QTest::newRow("client list") << "clients"
                                     << QStringLiteral("Aucune facture reconnue dans ce fichier. Utilisez l’export "
                                                       "« Vos factures » de Tiime (.xlsx ou .csv).");
        // For the two unreadable files only the start of the message is fixed; the reason that
        // follows is left open.
        QTest::newRow("fifo") << "fifo" << QStringLiteral("Impossible de lire le fichier : ");
        QTest::newRow("too large") << "large" << QStringLiteral("Impossible de lire le fichier : ");
    }

    void importFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        m_store->setPeople({person(QStringLiteral("Alice"))});
        m_view = std::make_unique<RemunerationView>(*m_store, false, false);
        ScriptedDialogs dialogs;
        QString path;
        if (kind == "clients") {
            path = importData(QStringLiteral("openpyxl-clients.xlsx"));
        } else if (kind == "fifo") {
            // Opening a pipe that nobody writes to would normally block, so the import has to turn
            // it down rather than wait for data.
            path = m_dir->filePath(QStringLiteral("fifo"));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            path = m_dir->filePath(QStringLiteral("large.csv"));
            QFile large(path);
            QVERIFY(large.open(QIODevice::WriteOnly));
            // One byte more than 64 MiB. resize() sets the length without the test having to write
            // the content.
            QVERIFY(large.resize(64 * 1024 * 1024 + 1));
        }
        dialogs.files.enqueue(path);
        m_view->importButton()->click();
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].title, QStringLiteral("Import Tiime"));
        QVERIFY2(dialogs.asked[0].text.startsWith(message), qPrintable(dialogs.asked[0].text));
        // The message must go on after the introduction, so that a reason is given.
        QVERIFY(dialogs.asked[0].text.size() > QStringLiteral("Impossible de lire le fichier : ").size());
        QVERIFY(!m_view->isImportMessagePresented());
        // Neither setPeople() nor a failed import creates the data file.
        QVERIFY(!QFile::exists(m_store->url()));

        dialogs.asked.clear(); // no file queued: a cancelled chooser
        m_view->importButton()->click();
        QVERIFY(dialogs.asked.isEmpty());
    }

    void summaryTexts_data()
    {
        QTest::addColumn<int>("unmatched");
        QTest::addColumn<QString>("tail");
        // Invoices are numbered from 0, so the eighth and last one listed is n° 7.
        QTest::newRow("8") << 8 << QStringLiteral("• n° 7 · Client · Titre");
        // At most 8 unmatched invoices are listed, and a closing line counts the others: 9 - 8 =
        // 1.
        QTest::newRow("9") << 9 << QStringLiteral("… et 1 autres");
        QTest::newRow("10") << 10 << QStringLiteral("… et 2 autres");
    }

    void summaryTexts()
    {
        QFETCH(int, unmatched);
        QFETCH(QString, tail);
        QList<TiimeInvoice> invoices;
        for (int i = 0; i < unmatched; ++i) {
            TiimeInvoice invoice;
            invoice.number = QString::number(i);
            invoice.client = QStringLiteral("Client");
            invoice.title = QStringLiteral("Titre");
            invoices << invoice;
        }
        const QStringList lines = planSummary({}, invoices).split(QLatin1Char('\n'));
        // Zero takes the singular, as is usual in French.
        QCOMPARE(lines[0], QStringLiteral("0 facture rapprochée de 0 jour du planning."));
        QCOMPARE(lines[1], QStringLiteral("Payées : 0 · À encaisser : 0."));
        QCOMPARE(lines[2], QStringLiteral("Sans jour correspondant (non modifiées) :"));
        // Three opening lines, up to 8 invoices and perhaps the closing line: 11 lines for 8
        // invoices, 12 for both 9 and 10.
        QCOMPARE(lines.size(), 3 + std::min(unmatched, 8) + (unmatched > 8 ? 1 : 0));
        QCOMPARE(lines.last(), tail);
    }

    void oneMatchSummary()
    {
        InvoiceMatch match;
        // The only invoice is both the earliest and the latest, so its date stands at both ends of
        // the period.
        match.invoice.date = QDateTime(QDate(2024, 3, 15), QTime(9, 0));
        match.dayKeys = {QStringLiteral("2024-03-15")};
        match.status = PayStatus::paid;
        match.fillAmounts = true;
        QCOMPARE(planSummary({match}, {}),
                 QStringLiteral("1 facture rapprochée de 1 jour du planning.\nPayées : 1 · À encaisser : 0.\n"
                                "Le montant HT de la facture sera réparti sur les jours sans montant (1 facture)."));
        // The paragraph brings its own blank line, so it can be added straight after the summary.
        QCOMPARE(revenueParagraph({match.invoice}),
                 QStringLiteral("\n\nCA : 1 facture (du 15 mars 2024 au 15 mars 2024) seront enregistrées pour "
                                "calculer le CA par année."));
    }

    void titlesCutAtWholeCharacters_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // 39 letters, so that what follows starts at the 40th character, the last one kept.
        const QString base = QString(39, QLatin1Char('a'));
        QTest::newRow("plain") << QString(60, QLatin1Char('b')) << QString(40, QLatin1Char('b'));
        // The letter and its accent are two code units but one character to the reader. The result
        // therefore has 41 units, and a cut at 40 would lose the accent.
        QTest::newRow("combining accent at the cut") << base + QStringLiteral("e\u0301zzz") << base + QStringLiteral("e\u0301");
        // The emoji takes two code units, and a cut between them would leave half a character.
        QTest::newRow("emoji at the cut") << base + QStringLiteral("😀zzz") << base + QStringLiteral("😀");
        QTest::newRow("short") << QStringLiteral("court") << QStringLiteral("court");
    }

    void titlesCutAtWholeCharacters()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(firstCharacters(title, 40), shown);
    }

private:
    // Members are destroyed in reverse order: view, store, then folder. This is the same order
    // that cleanup() and init() follow.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<RemunerationView> m_view;
};

QTEST_MAIN(TestRemunerationView)
#include "TestRemunerationView.moc"
