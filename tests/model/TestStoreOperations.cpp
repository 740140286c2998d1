/*
 * Runs the store's editing operations and checks what its lists hold afterwards, which change
 * signals fired and what reached the disk. init gives every test function and data row a fresh
 * store in its own temporary directory, so nothing carries over between them. Small helpers build
 * people, days, invoices and missions, or flatten results into string lists so that one comparison
 * covers order, count and content. Several tests read the file straight after an operation,
 * without calling save, because the operation itself must have written it.
 */
#include "support/FileBytes.h"
#include "model/DayKeys.h"
#include "model/Store.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Only the name is set. The tests count on a new Person having an id of its own, since upserts
// tell people apart by it, and on details staying unset.
Person personNamed(const QString& name)
{
    Person person;
    person.name = name;
    return person;
}

// The defaults come from one fixed date, whatever key the day is later stored under. The status is
// overwritten even when none is given, so a day without one is really unset, not left at a
// default.
DayDetails dayFor(const QString& provider, std::optional<PayStatus> status = std::nullopt)
{
    DayDetails details = defaultDayDetails(QDate(2025, 3, 3));
    details.provider = provider;
    details.payStatus = status;
    return details;
}

// Every invoice has the same date and a tax-inclusive amount of 1.2 times ht, 100 giving 120, so
// only the id, number, client and ht can tell two of them apart.
TiimeInvoice invoice(const QString& id, const QString& number, const QString& client, double ht = 100)
{
    return TiimeInvoice{id, number, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QString(), client, ht, ht * 1.2, false};
}

// Gives each invoice as id/ht, such as "1b/150", so a comparison shows both which id survived and
// whose amount was kept.
QStringList ids(const QList<TiimeInvoice>& invoices)
{
    QStringList result;
    for (const TiimeInvoice& i : invoices)
        result.append(i.id + QLatin1Char('/') + QString::number(i.ht));
    return result;
}

// The person must have details, as the optional is dereferenced unchecked. QMap iterates in key
// order, so with year-month-day keys the providers come out by date.
QStringList providers(const Person& person)
{
    QStringList result;
    for (const DayDetails& d : *person.details)
        result.append(d.provider);
    return result;
}

// The mission keeps the id it was constructed with, so two calls with equal arguments still give
// two distinct missions.
Mission missionOf(const QList<QUuid>& crew, const QDateTime& start, const QDateTime& end)
{
    Mission mission;
    mission.title = QStringLiteral("Tournage");
    mission.crew = crew;
    mission.start = start;
    mission.end = end;
    return mission;
}

} // namespace

class TestStoreOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void upsertsKeepPositions();
    void renamingAClientRenamesExactProviders();
    void mergeRenamesFoldedProvidersInOrder();
    void mergingInvoices();
    void invoiceAmounts_data();
    void invoiceAmounts();
    void invoiceStatusesOnlyRise();
    void hugeInvoiceFillsNoDay();
    void invoiceMatchesForNobodyChangeNothing();
    void booking();
    void deletingAPersonEmptiesTheirCrewPlaces();
    void deletingAClientOrAMission();
    void operationsTellHowTheirSaveWent_data();
    void operationsTellHowTheirSaveWent();

private:
    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // the store works inside this directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Store> m_store;
    QByteArray savedFile() const;
};

void TestStoreOperations::init()
{
    // The tests build local QDateTimes, so the zone is pinned rather than taken from the machine.
    // tzset makes the C library take up the changed variable.
    qputenv("TZ", "Europe/Paris");
    tzset();
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<Store>(m_dir->path());
}

// Reads the disk on every call, so it shows what was written and not what the store holds in
// memory.
QByteArray TestStoreOperations::savedFile() const
{
    return fileBytes(m_store->url());
}

// An upsert with a known id replaces the entry where it stands, and one with a new id appends. The
// same rule is checked for people, missions and clients.
void TestStoreOperations::upsertsKeepPositions()
{
    Store& store = *m_store;
    const Person a = personNamed("A"), b = personNamed("B"), c = personNamed("C");
    store.upsertPerson(a);
    store.upsertPerson(b);
    store.upsertPerson(c);
    Person renamed = b;
    renamed.name = QStringLiteral("B2");
    // Attached after the three inserts, so the count covers the replacement alone.
    QSignalSpy people(&store, &Store::peopleChanged);
    store.upsertPerson(renamed);
    QCOMPARE(people.size(), 1);
    QCOMPARE(store.people().size(), 3);
    QCOMPARE(store.people().at(1).name, QStringLiteral("B2"));
    QVERIFY(savedFile().contains("\"B2\""));

    Mission m1 = missionOf({}, QDateTime::currentDateTime(), QDateTime::currentDateTime());
    Mission m2 = m1;
    // The copy shares m1's id. Without a new one, the second upsert would replace the first and
    // leave a single mission.
    m2.id = QUuid::createUuid();
    store.upsertMission(m1);
    store.upsertMission(m2);
    m1.title = QStringLiteral("Clip");
    store.upsertMission(m1);
    QCOMPARE(store.missions().size(), 2);
    QCOMPARE(store.missions().first().title, QStringLiteral("Clip"));
    QVERIFY(savedFile().contains("\"Clip\""));

    Client k1, k2;
    k1.name = QStringLiteral("K1");
    k2.name = QStringLiteral("K2");
    store.upsertClient(k1);
    store.upsertClient(k2);
    k1.email = QStringLiteral("k@example.org");
    store.upsertClient(k1);
    QCOMPARE(store.clients().size(), 2);
    QCOMPARE(store.clients().first(), k1);
}

// Saving a client under a new name carries that name into the days whose provider equals the old
// name exactly. A different case or a trailing space makes it another provider, which stays.
void TestStoreOperations::renamingAClientRenamesExactProviders()
{
    Store& store = *m_store;
    Client client;
    client.name = QStringLiteral("Studio A");
    store.upsertClient(client);
    Person person;
    person.details = QMap<QString, DayDetails>{{"2025-03-03", dayFor("Studio A")},
                                               {"2025-03-04", dayFor("studio a")},
                                               {"2025-03-05", dayFor("Studio A ")},
                                               {"2025-03-06", dayFor("Studio A")}};
    store.upsertPerson(person);
    store.upsertPerson(personNamed("Sans détails"));

    // Same id and same name: an edit to other fields must leave the days alone.
    client.notes = QStringLiteral("même nom");
    store.upsertClient(client);
    QCOMPARE(providers(store.people().first()),
             (QStringList{"Studio A", "studio a", "Studio A ", "Studio A"}));

    client.name = QStringLiteral("Studio B");
    store.upsertClient(client);
    QCOMPARE(providers(store.people().first()),
             (QStringList{"Studio B", "studio a", "Studio A ", "Studio B"}));
    QVERIFY(savedFile().contains("\"provider\":\"Studio B\""));
    // The rename passes over a person without details and must not give them an empty map.
    QVERIFY(!store.people().at(1).details);
}

// Unlike a plain client rename, a merge compares providers with case, accents and surrounding
// white space folded, and applies its renames one after the other. The first rule turns the three
// spellings of Studio A into Studio B, and the second then turns those into Studio C. "Prod X"
// matches "PROD X" and becomes Prod Y, while "Autre" matches nothing.
void TestStoreOperations::mergeRenamesFoldedProvidersInOrder()
{
    Store& store = *m_store;
    Person person;
    person.details = QMap<QString, DayDetails>{{"2025-03-03", dayFor("Studio A")},
                                               {"2025-03-04", dayFor("studio a")},
                                               {"2025-03-05", dayFor(" Stüdio A\n")},
                                               {"2025-03-06", dayFor("Autre")},
                                               {"2025-03-07", dayFor("Prod X")}};
    store.upsertPerson(person);
    Client merged;
    merged.name = QStringLiteral("Studio C");
    ClientMerge merge;
    merge.clients = {merged};
    merge.updated = 1;
    merge.renames = {{QStringLiteral("Studio A"), QStringLiteral("Studio B")},
                     {QStringLiteral("studio b"), QStringLiteral("Studio C")},
                     {QStringLiteral("PROD X"), QStringLiteral("Prod Y")}};
    QSignalSpy clients(&store, &Store::clientsChanged);
    store.applyClientMerge(merge);
    // One signal for the whole merge, not one for each rename.
    QCOMPARE(clients.size(), 1);
    QCOMPARE(store.clients(), QList<Client>{merged});
    QCOMPARE(providers(store.people().first()),
             (QStringList{"Studio C", "Studio C", "Studio C", "Autre", "Prod Y"}));
    QVERIFY(savedFile().contains("\"Prod Y\""));
}

void TestStoreOperations::mergingInvoices()
{
    Store& store = *m_store;
    // An empty merge still writes the planning.
    store.mergeInvoices({});
    QVERIFY(!savedFile().isEmpty());

    // Within one call the first invoice with a given id wins, so the 999 is dropped. An empty
    // number never counts as a match: otherwise the third invoice would replace the second and
    // give "2/999".
    store.mergeInvoices({invoice("1", "F-1", "Société Générale", 100), invoice("2", "", "Studio"),
                         invoice("2", "", "Studio", 999)});
    QCOMPARE(ids(store.invoices()), (QStringList{"1/100", "2/100"}));

    // Same number and a matching client: replaced in place, id included.
    store.mergeInvoices({invoice("1b", "F-1", "societe generale", 150)});
    QCOMPARE(ids(store.invoices()), (QStringList{"1b/150", "2/100"}));
    // Same number, other client: appended, unless its id is already stored.
    store.mergeInvoices({invoice("3", "F-1", "Autre client", 10), invoice("2", "F-1", "Encore un autre", 20)});
    QCOMPARE(ids(store.invoices()), (QStringList{"1b/150", "2/100", "3/10"}));
    // A number of spaces is a number; an invoice appended earlier in the call counts.
    store.mergeInvoices({invoice("4", " ", "Studio", 1), invoice("5", " ", "Studio", 2)});
    // Invoice 5 has the number and client of invoice 4, appended just before it, so it takes that
    // place and id 4 is gone.
    QCOMPARE(ids(store.invoices()), (QStringList{"1b/150", "2/100", "3/10", "5/2"}));
    QVERIFY(savedFile().contains("\"id\":\"5\""));
}

void TestStoreOperations::invoiceAmounts_data()
{
    QTest::addColumn<double>("ht");
    QTest::addColumn<QList<double>>("amounts");
    // Each day gets the share rounded to the cent and the last one takes what is left: 2 × 333.33
    // = 666.66, leaving 333.34.
    QTest::newRow("1000 over 3") << 1000.0 << QList<double>{333.33, 333.33, 333.34};
    // The remainder can also be smaller than the share: 5 × 16.67 = 83.35, leaving 16.65.
    QTest::newRow("100 over 6") << 100.0 << QList<double>{16.67, 16.67, 16.67, 16.67, 16.67, 16.65};
    // Half a cent rounds up: 2.5 cents become 3, leaving 2.
    QTest::newRow("0.05 over 2") << 0.05 << QList<double>{0.03, 0.02};
    QTest::newRow("-100 over 3") << -100.0 << QList<double>{-33.33, -33.33, -33.34};
    QTest::newRow("one day") << 512.5 << QList<double>{512.5};
}

// Builds one day per expected amount, on consecutive dates from 3 March, then applies a single
// match covering all of them.
void TestStoreOperations::invoiceAmounts()
{
    QFETCH(double, ht);
    QFETCH(QList<double>, amounts);
    Store& store = *m_store;
    Person person;
    QStringList keys;
    // The optional must hold a map before the loop inserts through it.
    person.details.emplace();
    for (int i = 0; i < amounts.size(); ++i) {
        keys.append(dateKey(QDate(2025, 3, 3).addDays(i)));
        person.details->insert(keys.last(), dayFor("Studio"));
    }
    store.upsertPerson(person);
    InvoiceMatch match{invoice("1", "F1", "Studio", ht), keys, PayStatus::invoiced, true};
    store.applyInvoiceMatches({match}, person.id);
    const Person& stored = store.people().first();
    for (int i = 0; i < amounts.size(); ++i) {
        // A missing amount reads as -1, which no row expects, so it fails as a plain mismatch.
        // QCOMPARE compares doubles with a tolerance, so binary rounding of the cents does not
        // matter.
        QCOMPARE(stored.details->value(keys.at(i)).amount.value_or(-1), amounts.at(i));
        QCOMPARE(stored.details->value(keys.at(i)).payStatus, PayStatus::invoiced);
    }

    if (amounts.size() < 2)
        return;
    // Without an entry for the first day, the others get the same amounts and no entry is made.
    Person gap = person;
    // With the first person's id, the upsert would replace that person instead of adding a second
    // one at index 1.
    gap.id = QUuid::createUuid();
    gap.details->remove(keys.first());
    store.upsertPerson(gap);
    store.applyInvoiceMatches({match}, gap.id);
    QVERIFY(!store.people().at(1).details->contains(keys.first()));
    // The share depends on the number of keys in the match, not on the days found: 1000 over three
    // keys still leaves 333.34 for the last day, not 500.
    QCOMPARE(store.people().at(1).details->value(keys.last()).amount.value_or(-1), amounts.last());
}

// A match can move a day's status up to invoiced but never back from paid. A toInvoice match does
// not even mark a day that has no status.
void TestStoreOperations::invoiceStatusesOnlyRise()
{
    Store& store = *m_store;
    Person person;
    person.details = QMap<QString, DayDetails>{{"2025-03-03", dayFor("S", PayStatus::paid)},
                                               {"2025-03-04", dayFor("S")},
                                               {"2025-03-05", dayFor("S", PayStatus::toInvoice)}};
    person.details->first().amount = 42;
    store.upsertPerson(person);
    // The last key has no entry in the person's details.
    const QStringList keys{"2025-03-03", "2025-03-04", "2025-03-05", "2025-03-09"};
    store.applyInvoiceMatches({InvoiceMatch{invoice("1", "F1", "S", 900), keys, PayStatus::toInvoice, false}},
                              person.id);
    QVERIFY(!store.people().first().details->value("2025-03-04").payStatus);
    // The second match lists no days, so its paid status reaches nobody and there is no share to
    // work out, even with filling on.
    store.applyInvoiceMatches({InvoiceMatch{invoice("1", "F1", "S", 900), keys, PayStatus::invoiced, false},
                               InvoiceMatch{invoice("2", "F2", "S", 900), {}, PayStatus::paid, true}},
                              person.id);
    const auto& details = *store.people().first().details;
    QCOMPARE(details.value("2025-03-03").payStatus, PayStatus::paid);
    QCOMPARE(details.value("2025-03-04").payStatus, PayStatus::invoiced);
    QCOMPARE(details.value("2025-03-05").payStatus, PayStatus::invoiced);
    // fillAmounts off leaves amounts alone; the unknown key made nothing.
    QCOMPARE(details.value("2025-03-03").amount, 42.0);
    QVERIFY(!details.value("2025-03-04").amount);
    QCOMPARE(details.size(), 3);
    // C3 A9 is é in UTF-8: the status is stored as French text with its accent unescaped.
    QVERIFY(savedFile().contains("Factur\xC3\xA9"));
}

// Spread in cents, 10^307 overflows: no day gets an amount that could never be saved.
void TestStoreOperations::hugeInvoiceFillsNoDay()
{
    Store& store = *m_store;
    Person person;
    person.details = QMap<QString, DayDetails>{{"2025-03-03", dayFor("S")}, {"2025-03-04", dayFor("S")},
                                               {"2025-03-05", dayFor("S")}};
    store.upsertPerson(person);
    // 1e307 times 100 is beyond the largest double, about 1.8e308, and becomes infinity.
    store.applyInvoiceMatches(
        {InvoiceMatch{invoice("1", "F1", "S", 1e307), person.details->keys(), PayStatus::paid, true}}, person.id);
    for (const DayDetails& day : *store.people().first().details) {
        // Only the amount is held back; the status still rises to paid.
        QVERIFY(!day.amount);
        QCOMPARE(day.payStatus, PayStatus::paid);
    }
    QVERIFY(!store.error());
    QVERIFY(store.save());
}

void TestStoreOperations::invoiceMatchesForNobodyChangeNothing()
{
    Store& store = *m_store;
    QSignalSpy people(&store, &Store::peopleChanged);
    store.applyInvoiceMatches({InvoiceMatch{invoice("1", "F1", "S"), {"2025-03-03"}, PayStatus::paid, true}},
                              QUuid::createUuid());
    QCOMPARE(people.size(), 0);
    // No file means that no save ran, and also that opening a store on an empty folder writes
    // nothing by itself.
    QVERIFY(!QFile::exists(store.url()));
}

// Bookings count by whole calendar days, from the day a mission starts to the day it ends, both
// included.
void TestStoreOperations::booking()
{
    Store& store = *m_store;
    const QUuid ana = QUuid::createUuid(), bea = QUuid::createUuid();
    // From the 10th late in the evening to the 12th early in the morning.
    const Mission first = missionOf({ana}, QDateTime(QDate(2025, 3, 10), QTime(23, 30)),
                                    QDateTime(QDate(2025, 3, 12), QTime(0, 15)));
    const Mission second = missionOf({ana, bea}, QDateTime(QDate(2025, 3, 12), QTime(9, 0)),
                                     QDateTime(QDate(2025, 3, 12), QTime(18, 0)));
    // Ends two days before it starts, so it must book no day, not even the 19th in between.
    const Mission backwards = missionOf({bea}, QDateTime(QDate(2025, 3, 20), QTime(9, 0)),
                                        QDateTime(QDate(2025, 3, 18), QTime(9, 0)));
    QVERIFY(!store.isBooked(ana, QDate(2025, 3, 10)));
    store.setMissions({first, second, backwards});
    // Noon on the 10th comes before the 23:30 start and still counts. The 12th is also covered by
    // the second mission; the later check that leaves that one out shows that the first holds the
    // day too.
    for (int day = 10; day <= 12; ++day)
        QVERIFY(store.isBooked(ana, QDateTime(QDate(2025, 3, day), QTime(12, 0))));
    QVERIFY(!store.isBooked(ana, QDate(2025, 3, 9)));
    QVERIFY(!store.isBooked(ana, QDate(2025, 3, 13)));
    QVERIFY(!store.isBooked(bea, QDate(2025, 3, 11)));
    QVERIFY(!store.isBooked(bea, QDate(2025, 3, 19)));
    // The optional id leaves one mission out of the search, so a mission need not clash with
    // itself. Ana stays booked on the 12th whichever of her two is left out, while Bea has only
    // the second.
    QVERIFY(!store.isBooked(ana, QDate(2025, 3, 11), first.id));
    QVERIFY(store.isBooked(ana, QDate(2025, 3, 12), first.id));
    QVERIFY(store.isBooked(ana, QDate(2025, 3, 12), second.id));
    QVERIFY(!store.isBooked(bea, QDate(2025, 3, 12), second.id));
}

void TestStoreOperations::deletingAPersonEmptiesTheirCrewPlaces()
{
    Store& store = *m_store;
    const Person ana = personNamed("Ana"), bea = personNamed("Bea"), cyd = personNamed("Cyd");
    // Bea appears twice here and twice in the first crew: a deletion must remove every copy, not
    // just the first one found.
    store.setPeople({ana, bea, cyd, bea});
    const QDateTime day(QDate(2025, 3, 3), QTime(9, 0));
    const Mission both = missionOf({ana.id, bea.id, cyd.id, bea.id}, day, day);
    const Mission without = missionOf({cyd.id, ana.id}, day, day);
    store.setMissions({both, without});
    QSignalSpy people(&store, &Store::peopleChanged);
    QSignalSpy missions(&store, &Store::missionsChanged);

    QVERIFY(store.deletePerson(bea.id));
    QCOMPARE(store.people().size(), 2);
    QCOMPARE(store.people().at(0).name, QStringLiteral("Ana"));
    QCOMPARE(store.people().at(1).name, QStringLiteral("Cyd"));
    QCOMPARE(store.missions().at(0).crew, (QList<QUuid>{ana.id, cyd.id}));
    QCOMPARE(store.missions().at(1).id, without.id);
    QCOMPARE(store.missions().at(1).crew, without.crew);
    // One signal for each list, although two entries went from each.
    QCOMPARE(people.size(), 1);
    QCOMPARE(missions.size(), 1);
    // The file is lowered to the case of toByteArray, so an id written in capitals would be found
    // too.
    QVERIFY(!savedFile().toLower().contains(bea.id.toByteArray(QUuid::WithoutBraces)));
    // Shows that the search does find an id that is present, which gives the absence above its
    // meaning.
    QVERIFY(savedFile().toLower().contains(cyd.id.toByteArray(QUuid::WithoutBraces)));

    // Nobody with that id any more: nothing changes, and the planning is saved all the same.
    QVERIFY(QFile::remove(store.url()));
    // The file was removed just before, so only this call can have brought it back.
    QVERIFY(store.deletePerson(bea.id));
    QCOMPARE(store.people().size(), 2);
    QVERIFY(QFile::exists(store.url()));
}

void TestStoreOperations::deletingAClientOrAMission()
{
    Store& store = *m_store;
    Client studio, agency;
    studio.name = QStringLiteral("Studio A");
    agency.name = QStringLiteral("Agence B");
    // The client is listed twice, and both copies must go.
    store.setClients({studio, agency, studio});
    Person person = personNamed("Ana");
    person.details = QMap<QString, DayDetails>{{"2025-03-03", dayFor("Studio A")}};
    const QDateTime day(QDate(2025, 3, 3), QTime(9, 0));
    // The two missions differ only by id, so a deletion that went by content would remove both.
    const Mission first = missionOf({person.id}, day, day), second = missionOf({person.id}, day, day);
    store.setPeople({person});
    store.setMissions({first, second});
    QSignalSpy people(&store, &Store::peopleChanged);

    QVERIFY(store.deleteClient(studio.id));
    QCOMPARE(store.clients(), QList<Client>{agency});
    // The days keep the name they were given.
    QCOMPARE(providers(store.people().first()), QStringList{"Studio A"});
    // The search includes the "name" key because the day still stores "Studio A" as its provider.
    QVERIFY(!savedFile().contains("\"name\":\"Studio A\""));

    QVERIFY(store.deleteMission(first.id));
    QCOMPARE(store.missions().size(), 1);
    QCOMPARE(store.missions().first().id, second.id);
    QCOMPARE(store.people().size(), 1);
    QCOMPARE(store.people().first().details, person.details);
    // Deleting a client or a mission leaves people untouched, so nothing is announced for them.
    QCOMPARE(people.size(), 0);
    QVERIFY(!savedFile().toLower().contains(first.id.toByteArray(QUuid::WithoutBraces)));

    QVERIFY(QFile::remove(store.url()));
    // Ids already gone count as success: both calls return true, the lists stay as they are and
    // the file comes back.
    QVERIFY(store.deleteMission(first.id));
    QVERIFY(store.deleteClient(studio.id));
    QCOMPARE(store.missions().size(), 1);
    QCOMPARE(store.clients().size(), 1);
    QVERIFY(QFile::exists(store.url()));
}

void TestStoreOperations::operationsTellHowTheirSaveWent_data()
{
    // The number selects a case of the switch in the test below, so the two must stay in step; the
    // row name is only a label.
    QTest::addColumn<int>("operation");
    QTest::newRow("upsertClient") << 0;
    QTest::newRow("upsertMission") << 1;
    QTest::newRow("deletePerson") << 2;
    QTest::newRow("deleteClient") << 3;
    QTest::newRow("deleteMission") << 4;
}

void TestStoreOperations::operationsTellHowTheirSaveWent()
{
    QFETCH(int, operation);
    Store& store = *m_store;
    const Person ana = personNamed("Ana");
    Client client;
    client.name = QStringLiteral("Studio A");
    const QDateTime day(QDate(2025, 3, 3), QTime(9, 0));
    const Mission mission = missionOf({ana.id}, day, day);
    // These setters must write no file: the mkdir below would fail if planning.json already
    // existed.
    store.setPeople({ana});
    store.setClients({client});
    store.setMissions({mission});
    // Kept as a lambda because the same operation runs twice, first with the file blocked and then
    // with the way clear.
    const auto run = [&] {
        switch (operation) {
        case 0:
            return store.upsertClient(client);
        case 1:
            return store.upsertMission(mission);
        case 2:
            return store.deletePerson(ana.id);
        case 3:
            return store.deleteClient(client.id);
        default:
            return store.deleteMission(mission.id);
        }
    };

    // A folder in the way of the planning file makes the save fail.
    QVERIFY(QDir(m_dir->path()).mkdir("planning.json"));
    QVERIFY(!run());
    // Only the start of the message is compared; the reason after it is left open.
    QVERIFY(store.error()->startsWith(QStringLiteral("La sauvegarde a échoué : ")));
    // The change stays in memory.
    QCOMPARE(store.people().isEmpty(), operation == 2);
    // Each list began with one entry, so it is empty exactly when the operation was the one
    // deleting from it.
    QCOMPARE(store.clients().isEmpty(), operation == 3);
    QCOMPARE(store.missions().isEmpty(), operation == 4);
    if (operation == 2)
        QVERIFY(store.missions().first().crew.isEmpty());

    // rmdir removes only an empty folder, so this also checks that the failed save left nothing
    // inside.
    QVERIFY(QDir(m_dir->path()).rmdir("planning.json"));
    // For the deletions the id has already gone from memory. Because they save even when nothing
    // matches, this retry writes the change that the first call could not.
    QVERIFY(run());
    QVERIFY(QFile::exists(store.url()));
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestStoreOperations)
#include "TestStoreOperations.moc"
