/*
 * Runs calendar synchronisation end to end between a planning saved in a temporary directory and
 * an in-memory calendar, then checks the French message, the committed events, the planning values
 * and the remembered baselines. Most tests build a SyncRig, change one or both sides, call run()
 * and compare the outcome; failure tests take a snapshot before the run and compare it afterwards.
 * A sync reads the calendar, commits its changes, saves the planning, reads the calendar again and
 * then remembers both sides, and several tests break that chain at one chosen step. The tests of
 * links, calendar listing and access need no planning, so they build a connection directly on a
 * memory store. Preferences are shared state, so a PrivatePreferences object has to exist before a
 * connection is created.
 */
#include "support/FileBytes.h"
#include "SyncFixture.h"

#include "calsync/GoogleCalendarConnection.h"
#include "calsync/SyncPreferences.h"
#include "model/Store.h"
#include "platform/MemoryCalendarStore.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

const QString calId = u"google/planning"_s;
// The expected texts are written out in full and compared exactly, so changing a message's
// wording, punctuation or curly apostrophe means changing it here too.
const QString preconditionMessage = u"Autorisez l’accès puis choisissez un agenda modifiable pour ce collaborateur."_s;
const QString periodMessage = u"Choisissez une période de 366 jours maximum."_s;
const QString savedMessage =
    u"Google a été mis à jour, mais la sauvegarde locale a échoué. Relancez la synchronisation après correction."_s;
// With both ends included, the default period is seven days, 9 to 15 June. The baseline counts in
// unreadableBaselines() depend on that length.
const QDate first(2025, 6, 9);  // a Monday
const QDate last(2025, 6, 15);

// One collaborator in a planning of its own, a memory calendar store with one writable
// calendar linked to that collaborator, and private preferences.
class SyncRig
{
public:
    SyncRig() : store(dir.path())
    {
        // Full access, a writable calendar and a link to a known collaborator are what a sync
        // requires. preconditions() takes them away one at a time.
        memory.setAccessStatus(CalendarAccessStatus::FullAccess);
        memory.addCalendar({calId, u"Planning"_s, u"Google"_s, true});
        Person p = person(u"Lou Marin"_s);
        id = p.id;
        store.upsertPerson(p);
        connection = std::make_unique<GoogleCalendarConnection>(memory);
        // The calendar comes first and the collaborator second. The link has to follow the
        // creation of the person, because it uses that person's id.
        connection->setLink(calId, id);
    }

    // The result of the lookup is dereferenced unchecked, so the collaborator must still be in the
    // store. The reference should be read again after an edit or a run rather than kept.
    const Person& lou() const { return *store.person(id); }
    // Saves straight after the change, so the file on disk already matches memory when a snapshot
    // is taken. A failing QVERIFY leaves this helper, not the test that called it.
    void edit(const std::function<void(Person&)>& change)
    {
        store.editPerson(id, change);
        QVERIFY(store.save());
    }
    // Passing std::nullopt clears the day's status, which the next run treats as a removal to
    // send.
    void setDay(const QDate& day, std::optional<Availability> status)
    {
        edit([&](Person& p) { syncValue(status).apply(p, day); });
    }
    // Runs one sync for the rig's collaborator and returns the message it leaves. There is no
    // waiting: with the memory store the work must be finished when sync() returns.
    QString run(const QDate& from = first, const QDate& to = last, bool preferGoogle = false)
    {
        connection->sync(id, store, from, to, preferGoogle);
        // QVERIFY expands to a plain return, which would not compile in a function returning
        // QString. The lambda gives it a void function to leave, and the message is still returned
        // if the check fails.
        [&] { QVERIFY(!connection->working()); }();
        // The placeholder turns a missing message into an ordinary text mismatch in the caller's
        // QCOMPARE.
        return connection->message().value_or(u"(aucun message)"_s);
    }
    QList<CalendarEvent> events() const { return memory.committedEvents(); }
    // The committed event of that day written for the collaborator.
    std::optional<CalendarEvent> ownEventOf(const QDate& day) const
    {
        // The search goes by the marker in the notes, so it still finds the event after its title,
        // hours or availability changed. If the day has duplicates, the first one in the list is
        // returned.
        for (const CalendarEvent& e : memory.committedEvents()) {
            if (e.notes.contains(dayMarker(id, day)))
                return e;
        }
        return std::nullopt;
    }
    std::optional<CalendarSyncBaseline> baseline(const QDate& day) const
    {
        // The table is read afresh from the preferences, so this shows what was really stored by
        // the run. The key joins collaborator, calendar and date with a vertical bar, and a
        // missing entry gives nullopt rather than a default baseline.
        const auto table = SyncPreferences::baselines();
        const auto it = table.constFind(uuidString(id) + u'|' + calId + u'|' + dateKey(day));
        return it == table.cend() ? std::nullopt : std::optional(*it);
    }

    // Everything a failed run must leave as it was.
    struct Snapshot {
        QByteArray planningFile;
        QList<CalendarEvent> events;
        // Baselines and last sync are kept as raw settings values, so a key that was absent before
        // and written by the run also shows up as a difference.
        QVariant baselines;
        QVariant lastSync;
        // Read from memory, because the file alone would not reveal a change that was applied but
        // not saved. Just the first day is covered; a test that touches other days has to check
        // them itself.
        CalendarSyncValue firstDay;
    };
    Snapshot snapshot() const
    {
        return {fileBytes(store.url()), events(), QSettings().value(u"calendar.baselines"_s),
                QSettings().value(SyncPreferences::lastSyncKey(id)), localValue(lou(), first)};
    }

    // The declaration order matters, since members are built from top to bottom and destroyed in
    // reverse. Preferences must be in place before anything reads settings, the directory must
    // exist before the store opens its path, and the memory calendar must outlive the connection
    // that uses it.
    PrivatePreferences preferences;
    QTemporaryDir dir;
    Store store;
    MemoryCalendarStore memory;
    std::unique_ptr<GoogleCalendarConnection> connection;
    QUuid id;
};

// A mismatch ends this helper and marks the test as failed, but the calling test carries on with
// its next statement.
void compareSnapshots(const SyncRig::Snapshot& before, const SyncRig::Snapshot& after)
{
    QCOMPARE(after.planningFile, before.planningFile);
    QCOMPARE(after.events, before.events);
    QCOMPARE(after.baselines, before.baselines);
    QCOMPARE(after.lastSync, before.lastSync);
    QCOMPARE(after.firstDay, before.firstDay);
}

} // namespace

class TestSyncRun : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the time setup is in place for all the
    // dates computed in the tests and in their data rows.
    void initTestCase() { useParisTime(); }

    void preconditions_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        // The fetch count shows how far a run got: 0 means it was refused before reading the
        // calendar, 1 means it started and the read itself failed.
        QTest::addColumn<int>("fetches");
        QTest::newRow("no access") << u"no access"_s << preconditionMessage << 0;
        QTest::newRow("unknown collaborator") << u"unknown"_s << preconditionMessage << 0;
        QTest::newRow("not linked") << u"unlinked"_s << preconditionMessage << 0;
        QTest::newRow("linked calendar read-only") << u"read-only"_s << preconditionMessage << 0;
        // Gone from the store: a failed read, never an empty calendar.
        QTest::newRow("linked calendar gone")
            << u"gone"_s << u"La synchronisation n’a pas abouti : L’agenda « google/planning » est introuvable."_s << 1;
    }
    void preconditions()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(int, fetches);
        SyncRig rig;
        // Gives the run something to send, so an unchanged calendar proves the refusal and not
        // merely a lack of work.
        rig.setDay(first, Availability::available);
        QUuid who = rig.id;
        // Each branch breaks one condition and leaves the others intact. Write-only access counts
        // as no access, since a sync has to read events, and the last branch adds the calendar
        // again under the same identifier, now read-only.
        if (situation == u"no access")
            rig.memory.setAccessStatus(CalendarAccessStatus::WriteOnly);
        else if (situation == u"unknown")
            who = QUuid::createUuid();
        else if (situation == u"unlinked")
            rig.connection->setLink(QString(), rig.id);
        else if (situation == u"gone")
            rig.memory.removeCalendar(calId);
        else
            rig.memory.addCalendar({calId, u"Planning"_s, u"Google"_s, false});
        // Taken after the sabotage, so the comparison covers the effect of the sync alone.
        const auto before = rig.snapshot();
        // Calls sync() directly instead of run(), because the collaborator is not the rig's own in
        // one of the rows.
        rig.connection->sync(who, rig.store, first, last, false);
        QCOMPARE(rig.connection->message(), std::optional(message));
        QVERIFY(!rig.connection->working());
        QCOMPARE(rig.memory.fetchCount(), fetches);
        compareSnapshots(before, rig.snapshot());
    }

    void period_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one day") << first << first << true;
        QTest::newRow("end before start") << first << first.addDays(-1) << false;
        // The limit applies to the distance between the two dates, not to the number of dates
        // covered. 1 January 2024 to 1 January 2025 is 366 days apart because of 29 February, and
        // is the longest period accepted here.
        QTest::newRow("leap year, 366 days apart") << QDate(2024, 1, 1) << QDate(2025, 1, 1) << true;
        QTest::newRow("365 days apart") << QDate(2025, 1, 1) << QDate(2026, 1, 1) << true;
        // 365 days lead to 1 January 2026 and two more to 3 January, which makes 367, one past the
        // limit.
        QTest::newRow("367 days apart") << QDate(2025, 1, 1) << QDate(2026, 1, 3) << false;
        QTest::newRow("no start") << QDate() << last << false;
    }
    void period()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, accepted);
        SyncRig rig;
        const QString message = rig.run(from, to);
        // Comparing two booleans checks both directions at once: the period message must appear
        // for a refused row and must not appear for an accepted one.
        QCOMPARE(message == periodMessage, !accepted);
        // An accepted run reads twice, once to compare the two sides and once after the commit to
        // remember what the calendar now holds. This happens even when there is nothing to
        // transfer.
        QCOMPARE(rig.memory.fetchCount(), accepted ? 2 : 0);
        if (accepted)
            QCOMPARE(message, u"0 dates importées · 0 dates envoyées."_s);
    }

    void firstRunBothWays()
    {
        SyncRig rig;
        rig.setDay(first, Availability::available);
        const QDate busyDay = first.addDays(1);
        // This event does not come from the planning, so the run has to import it. The day before
        // exists only in the planning and has to be sent.
        rig.memory.addEvent(foreignEvent(u"Réunion production"_s, at(busyDay, 10), at(busyDay, 12)));

        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);

        // Sent: an all-day free event titled with the status and the name.
        const auto written = rig.ownEventOf(first);
        QVERIFY(written);
        QCOMPARE(written->title, std::optional(u"Disponible · Lou Marin"_s));
        QCOMPARE(written->availability, EventAvailability::Free);
        QVERIFY(written->allDay);
        QCOMPARE(written->start, first.startOfDay());
        // The end of an all-day event is exclusive: midnight at the start of the following day.
        QCOMPARE(written->end, first.addDays(1).startOfDay());
        QCOMPARE(written->calendarId, calId);
        // The notes carry the day's value in a form that can be read back, next to the marker that
        // ties the event to its collaborator and day.
        QCOMPARE(notesPayload(written->notes), std::optional(syncValue(Availability::available)));
        QVERIFY(written->notes.startsWith(dayMarker(rig.id, first)));
        // The imported meeting and the sent day. Importing does not write a second event for the
        // meeting.
        QCOMPARE(rig.events().size(), 2);

        // Imported: unavailable with the event's hours and title.
        const CalendarSyncValue imported =
            timed(syncValue(Availability::unavailable, u"Réunion production"_s), 600, 720);
        // Hours are held as minutes since midnight: 10:00 is 10 × 60 = 600 and 12:00 is 12 × 60 =
        // 720.
        QCOMPARE(localValue(rig.lou(), busyDay), imported);
        // Looks in the file, because the previous check would pass even if the import had stayed
        // in memory.
        QVERIFY(fileBytes(rig.store.url()).contains("Réunion production"));

        // Every day of the period is remembered, both sides as they now are.
        for (const QDate& day : daysBetween(first, last))
            QVERIFY2(rig.baseline(day), qPrintable(dateKey(day)));
        // After an import both halves of the baseline are the same value, which is why the next
        // run sees no change on either side.
        QCOMPARE(rig.baseline(busyDay), std::optional(CalendarSyncBaseline{imported, imported}));
        QCOMPARE(rig.baseline(first)->remote, syncValue(Availability::available));
        const auto when = SyncPreferences::lastSync(rig.id);
        QVERIFY(when && qAbs(when->secsTo(QDateTime::currentDateTime())) < 60);

        // Nothing changed since: nothing to do.
        const int commits = rig.memory.commitCount();
        const auto before = rig.events();
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(rig.events(), before);
        // A run with nothing to transfer still commits once, with nothing staged, so a commit
        // count alone does not mean that events changed.
        QCOMPARE(rig.memory.commitCount(), commits + 1);
        QCOMPARE(rig.memory.stagedCount(), 0);
    }

    void editsOnEachSide()
    {
        SyncRig rig;
        rig.setDay(first, Availability::available);
        rig.setDay(first.addDays(1), Availability::tentative);
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);

        // The planning changes one day; the calendar another.
        rig.edit([&](Person& p) {
            // 480 and 1140 minutes are 8:00 and 19:00, the hours expected on the sent event below.
            timed(syncValue(Availability::unavailable, u"Arte"_s, u"Nantes"_s, u"Train 7h12"_s), 480, 1140).apply(p, first);
        });
        // The copy keeps its identifier, so adding it back replaces the committed event, just as
        // an edit made in the calendar would.
        CalendarEvent tentative = rig.ownEventOf(first.addDays(1)).value();
        tentative.availability = EventAvailability::Busy;
        tentative.location = u"Lyon"_s;
        rig.memory.addEvent(tentative);

        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
        const auto sent = rig.ownEventOf(first);
        QVERIFY(sent);
        // The title is built from status, name and provider, and the provider part is left out
        // when empty, as in the events of firstRunBothWays().
        QCOMPARE(sent->title, std::optional(u"Indisponible · Lou Marin · Arte"_s));
        QCOMPARE(sent->start, at(first, 8));
        QCOMPARE(sent->end, at(first, 19));
        QVERIFY(!sent->allDay);
        QCOMPARE(sent->availability, EventAvailability::Busy);
        QCOMPARE(sent->location, std::optional(u"Nantes"_s));
        QCOMPARE(userNotes(sent->notes), u"Train 7h12"_s);
        QCOMPARE(rig.events().size(), 2); // the same event was rewritten, none added

        const CalendarSyncValue second = localValue(rig.lou(), first.addDays(1));
        // The status follows the event's busy flag, although the title still carries the wording
        // written for a tentative day.
        QCOMPARE(second.status, std::optional(Availability::unavailable));
        QCOMPARE(second.location, u"Lyon"_s);
        QCOMPARE(second.provider, QString()); // the title is still the written one
    }

    void conflicts_data()
    {
        QTest::addColumn<bool>("preferGoogle");
        QTest::newRow("planning kept") << false;
        QTest::newRow("Google preferred") << true;
    }
    void conflicts()
    {
        QFETCH(bool, preferGoogle);
        SyncRig rig;
        const QDate a = QDate(2025, 6, 10);
        const QDate b = QDate(2025, 6, 14);
        rig.setDay(a, Availability::available);
        rig.setDay(b, Availability::available);
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        // Kept to prove later that an unresolved conflict does not move the baseline. If it did,
        // the next run would no longer see both sides as changed.
        const auto remembered = rig.baseline(a);

        // Both sides change both days, differently.
        rig.setDay(a, Availability::tentative);
        // The calendar side also becomes unavailable below, but with "Tournage" as provider. Equal
        // statuses are not enough to agree; the whole value is compared.
        rig.setDay(b, Availability::unavailable);
        // Works on copies that keep their identifiers, so each addEvent() overwrites an existing
        // event instead of adding one.
        for (CalendarEvent e : rig.events()) {
            e.title = u"Tournage"_s;
            e.availability = EventAvailability::Busy;
            rig.memory.addEvent(e);
        }
        const QString message = rig.run(first, last, preferGoogle);
        if (preferGoogle) {
            QCOMPARE(message, u"2 dates importées · 0 dates envoyées."_s);
            // A title that no longer has the written form is imported as the provider, and the
            // busy flag gives unavailable. The events are still all-day, so no hours are set.
            QCOMPARE(localValue(rig.lou(), a), syncValue(Availability::unavailable, u"Tournage"_s));
            QCOMPARE(rig.baseline(a)->local, syncValue(Availability::unavailable, u"Tournage"_s));
        } else {
            // Conflicting days count neither as imported nor as sent. They are listed in date
            // order after the counts.
            QCOMPARE(message, u"0 dates importées · 0 dates envoyées.\nConflits conservés sans modification : "
                              u"10 juin, 14 juin. Vérifiez ces dates dans les deux agendas."_s);
            QCOMPARE(localValue(rig.lou(), a).status, std::optional(Availability::tentative));
            QCOMPARE(rig.baseline(a), remembered); // a conflict keeps its old baseline
            for (const CalendarEvent& e : rig.events())
                QCOMPARE(e.title, std::optional(u"Tournage"_s));
        }
    }

    // A day made available is never sent over a busy event someone else put there.
    void availableOverForeignBusy_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("preferGoogle");
        QTest::addColumn<QString>("listed");
        QTest::newRow("planning kept") << first << false << u"9 juin. "_s;
        QTest::newRow("Google preferred") << first << true << u"9 juin. "_s;
        // The abbreviated month brings its own full stop.
        QTest::newRow("abbreviated month") << QDate(2025, 12, 9) << false << u"9 déc. "_s;
    }
    void availableOverForeignBusy()
    {
        QFETCH(QDate, day);
        QFETCH(bool, preferGoogle);
        QFETCH(QString, listed);
        SyncRig rig;
        rig.memory.addEvent(allDayEvent(u"Congés"_s, day));
        // The first run imports the foreign event, so the baseline holds the busy day on both
        // sides. Afterwards only the planning changes, which would normally be sent.
        QCOMPARE(rig.run(day, day), u"1 dates importées · 0 dates envoyées."_s);
        rig.setDay(day, Availability::available);
        // Both settings of preferGoogle give the same result: the flag does not turn this case
        // into an import, and the day is reported as a conflict.
        QCOMPARE(rig.run(day, day, preferGoogle),
                 u"0 dates importées · 0 dates envoyées.\nConflits conservés sans modification : "_s + listed
                     + u"Vérifiez ces dates dans les deux agendas."_s);
        QCOMPARE(rig.events().size(), 1);
        QCOMPARE(localValue(rig.lou(), day).status, std::optional(Availability::available));
    }

    void clearedStatusRemovesOwnEvents()
    {
        SyncRig rig;
        rig.edit([&](Person& p) { syncValue(Availability::unavailable, u"Arte"_s).apply(p, first); });
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        // A duplicate of the day's event, as a second device might leave.
        CalendarEvent copy = rig.events().first();
        // Without an identifier the copy is stored as a new event, and its notes still hold the
        // day's marker.
        copy.identifier.clear();
        rig.memory.addEvent(copy);
        QCOMPARE(rig.events().size(), 2);

        // Removes the status directly instead of calling setDay(), so that the provider stays on
        // the day and can be checked at the end.
        rig.edit([&](Person& p) { p.days.remove(dateKey(first)); }); // details stay
        // The message counts dates, not events: two events are deleted, yet one date is reported.
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QVERIFY(rig.events().isEmpty());
        QCOMPARE(localValue(rig.lou(), first).provider, u"Arte"_s);
    }

    void overnightHours_data()
    {
        QTest::addColumn<int>("startMinute");
        QTest::addColumn<int>("endMinute");
        QTest::addColumn<QDateTime>("end");
        // An end that is not later than the start falls on the next day. 1320 is 22:00 and 120 is
        // 02:00, so the event lasts four hours.
        QTest::newRow("22:00–02:00") << 1320 << 120 << at(first.addDays(1), 2);
        // 540 is 9:00 for both, which is read as a full day up to 9:00 the next morning and not as
        // an empty event.
        QTest::newRow("equal times make 24 hours") << 540 << 540 << at(first.addDays(1), 9);
    }
    void overnightHours()
    {
        QFETCH(int, startMinute);
        QFETCH(int, endMinute);
        QFETCH(QDateTime, end);
        SyncRig rig;
        rig.edit([&](Person& p) { timed(syncValue(Availability::unavailable), startMinute, endMinute).apply(p, first); });
        QCOMPARE(rig.run(first, first), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(rig.events().first().end, end);
    }

    // A failed run leaves the planning, the calendar and the remembered days alone.
    void faultsChangeNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("fetch") << u"fetch"_s << u"La synchronisation n’a pas abouti : Échec simulé de la lecture."_s;
        QTest::newRow("first stage") << u"stage1"_s
                                     << u"La synchronisation n’a pas abouti : Échec simulé de l’enregistrement."_s;
        QTest::newRow("third stage") << u"stage3"_s
                                     << u"La synchronisation n’a pas abouti : Échec simulé de l’enregistrement."_s;
        QTest::newRow("commit") << u"commit"_s << u"La synchronisation n’a pas abouti : Échec simulé de l’écriture."_s;
    }
    void faultsChangeNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        SyncRig rig;
        // A first successful run leaves an event and baselines behind, so the failed run has a
        // removal to stage and something remembered to preserve.
        rig.setDay(first, Availability::available);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        // Work on both sides: three days to send (one removal), one to import.
        rig.setDay(first, std::nullopt);
        rig.setDay(first.addDays(1), Availability::tentative);
        rig.setDay(first.addDays(2), Availability::unavailable);
        rig.memory.addEvent(foreignEvent(u"Réunion"_s, at(last, 10), at(last, 11)));
        const auto before = rig.snapshot();
        const QByteArray planning = fileBytes(rig.store.url());

        // The number counts calls from this point on, not from the start of the test, since the
        // first run has already used the store. The third stage is the last of the three days to
        // send, so it fails with two changes already staged.
        if (fault == u"fetch")
            rig.memory.failFetch(1);
        else if (fault == u"stage1")
            rig.memory.failStage(1);
        else if (fault == u"stage3")
            rig.memory.failStage(3);
        else
            rig.memory.failCommit();
        QCOMPARE(rig.run(), message);
        compareSnapshots(before, rig.snapshot());
        QCOMPARE(fileBytes(rig.store.url()), planning);
        // The snapshot looks at the first day only, so the day that would have been imported is
        // checked separately.
        QCOMPARE(localValue(rig.lou(), last), CalendarSyncValue::empty());
        // Changes staged before the fault must be dropped, otherwise the next commit would carry
        // them along.
        QCOMPARE(rig.memory.stagedCount(), 0);

        // Once the fault is gone the same run goes through.
        rig.memory.clearFaults();
        QCOMPARE(rig.run(), u"1 dates importées · 3 dates envoyées."_s);
    }

    // The calendar is committed before the planning is saved: a failed save is told
    // apart, and nothing is remembered for the next run.
    void localSaveFails()
    {
        SyncRig rig;
        rig.setDay(first, Availability::available);
        // The import makes the run change the planning, so that there is something to save.
        rig.memory.addEvent(allDayEvent(u"Congés"_s, first.addDays(1))); // the record changes
        const QString planning = rig.store.url();
        QVERIFY(QFile::remove(planning));
        // A directory now stands where the file was, so writing fails without relying on file
        // permissions.
        QVERIFY(QDir().mkdir(planning)); // the planning file can no longer be written
        QCOMPARE(rig.run(), savedMessage);
        QCOMPARE(rig.events().size(), 2);
        // The key must be absent altogether. This is the rig's first run, so no earlier table
        // could be there.
        QVERIFY(!QSettings().contains(u"calendar.baselines"_s));
        QVERIFY(!SyncPreferences::lastSync(rig.id));
        QVERIFY(rig.store.error().has_value());
    }

    // The run trusts its own save's result, not an older message of the store.
    void earlierStoreErrorIsNotAFailedSave()
    {
        SyncRig rig;
        rig.setDay(first, Availability::available);
        // Set after setDay(), whose own save comes first, so the old message is still present when
        // the run starts.
        rig.store.setError(u"La sauvegarde a échoué : ancienne erreur"_s);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QVERIFY(SyncPreferences::lastSync(rig.id));
    }

    // After the commit and the save, a failed second read keeps the new state but
    // remembers nothing.
    void secondFetchFails()
    {
        SyncRig rig;
        rig.setDay(first, Availability::available);
        // The first read feeds the comparison and succeeds. The second comes after the commit and
        // the save, and fails.
        rig.memory.failFetch(2);
        QCOMPARE(rig.run(), u"La synchronisation n’a pas abouti : Échec simulé de la lecture."_s);
        QCOMPARE(rig.events().size(), 1);
        QVERIFY(!QSettings().contains(u"calendar.baselines"_s));
        // Nothing was remembered, but both sides already hold the same value, so the run finds
        // nothing to transfer and no conflict. The fault struck once and needs no clearing.
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    void unreadableBaselines()
    {
        SyncRig rig;
        // A day outside the period, to show that a run replaces the entries of its own days and
        // keeps the others.
        const QString outside = uuidString(rig.id) + u'|' + calId + u"|2024-01-01"_s;
        const CalendarSyncBaseline old{syncValue(Availability::available), syncValue(Availability::available)};
        // The second entry is a number where an object is expected. It sits on the day being sent,
        // which must then be treated as not yet remembered.
        QJsonObject table{{outside, old.toJson()}, {uuidString(rig.id) + u'|' + calId + u'|' + dateKey(first), 7}};
        QSettings().setValue(u"calendar.baselines"_s, QJsonDocument(table).toJson());
        rig.setDay(first, Availability::available);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const auto after = SyncPreferences::baselines();
        QCOMPARE(after.size(), 8); // the good entry kept, the seven days of the run
        QCOMPARE(after.value(outside), old);

        // The text as a whole cannot be parsed here, so the table counts as empty. The outside
        // entry is lost and only the seven days of the run remain, against eight above.
        QSettings().setValue(u"calendar.baselines"_s, QByteArray("{broken"));
        rig.setDay(first.addDays(1), Availability::tentative);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(SyncPreferences::baselines().size(), 7);
    }

    void links()
    {
        PrivatePreferences preferences;
        MemoryCalendarStore memory;
        const QUuid id = QUuid::createUuid();
        {
            // The inner scope destroys this connection before the next one is created, so the link
            // checked afterwards can only come from the preferences.
            GoogleCalendarConnection connection(memory);
            QCOMPARE(connection.calendarID(id), QString());
            connection.setLink(u"cal-1"_s, id);
            // A second link for the same collaborator replaces the first; a collaborator has one
            // calendar at a time.
            connection.setLink(u"cal-2"_s, id);
            // Created after the two real links, so it counts the signal of the last call alone.
            QSignalSpy messages(&connection, &GoogleCalendarConnection::messageChanged);
            connection.setLink(QString(), QUuid::createUuid()); // nobody to unlink: still written, message cleared
            QCOMPARE(messages.size(), 1);
            QVERIFY(!connection.message());
        }
        GoogleCalendarConnection restarted(memory);
        QCOMPARE(restarted.calendarID(id), u"cal-2"_s); // even though no such calendar is listed
        QCOMPARE(restarted.links().keys(), QList{uuidString(id)});

        // One value of the wrong type makes the whole map rejected, including the valid link
        // beside it.
        QVariantMap wrong{{uuidString(id), u"cal-1"_s}, {u"other"_s, 3}};
        QSettings().setValue(u"calendar.links"_s, wrong);
        QVERIFY(GoogleCalendarConnection(memory).links().isEmpty());
        QSettings().setValue(u"calendar.links"_s, u"not a map"_s);
        QVERIFY(GoogleCalendarConnection(memory).links().isEmpty());
    }

    void calendarList()
    {
        PrivatePreferences preferences;
        MemoryCalendarStore memory;
        memory.setAccessStatus(CalendarAccessStatus::FullAccess);
        memory.addCalendar({u"1"_s, u"Travail"_s, u"iCloud"_s, true});
        memory.addCalendar({u"2"_s, u"Perso"_s, u"Google"_s, true});
        memory.addCalendar({u"3"_s, u"BC"_s, u"A"_s, true});
        memory.addCalendar({u"4"_s, u"A"_s, u"AB"_s, true});
        memory.addCalendar({u"5"_s, u"alpha"_s, QString(), true});
        memory.addCalendar({u"6"_s, u"Zeta"_s, QString(), true});
        memory.addCalendar({u"7"_s, u"Fêtes"_s, u"Google"_s, false});
        memory.addCalendar({u"8"_s, u"Perso"_s, u"Google"_s, true});
        GoogleCalendarConnection connection(memory);
        QVERIFY(connection.calendars().isEmpty()); // nothing is listed before a refresh
        connection.refreshCalendars();
        QStringList order;
        for (const CalendarInfo& c : connection.calendars())
            order.append(c.identifier);
        // The order follows source and title joined together, compared case-sensitively: "ABA"
        // comes before "ABC", then "GooglePerso" twice, "Zeta", "alpha" and "iCloudTravail".
        // Sorting by source first would put 3 before 4 and the calendars without a source at the
        // top. Calendar 7 is missing because it is read-only.
        QCOMPARE(order, (QStringList{u"4"_s, u"3"_s, u"2"_s, u"8"_s, u"6"_s, u"5"_s, u"1"_s}));
        memory.setAccessStatus(CalendarAccessStatus::WriteOnly);
        // Losing access empties the list at the next refresh, so calendars found earlier are not
        // offered any longer.
        connection.refreshCalendars();
        QVERIFY(!connection.authorized());
        QVERIFY(connection.calendars().isEmpty());
    }

    void requestAccess_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("requestError");
        QTest::addColumn<bool>("authorized");
        QTest::addColumn<bool>("refusalShown");
        QTest::newRow("allowed") << true << QString() << true << false;
        QTest::newRow("refused") << false << QString() << false << true;
        // The answer is yes in this row too, which shows that an error during the request
        // overrides it and that its own text is displayed instead of the refusal.
        QTest::newRow("error") << true << u"Le dossier des agendas est illisible."_s << false << false;
    }
    void requestAccess()
    {
        QFETCH(bool, answer);
        QFETCH(QString, requestError);
        QFETCH(bool, authorized);
        QFETCH(bool, refusalShown);
        PrivatePreferences preferences;
        MemoryCalendarStore memory;
        memory.addCalendar({calId, u"Planning"_s, u"Google"_s, true});
        memory.setAccessQuestion([answer](const QString&) { return answer; });
        if (!requestError.isEmpty())
            memory.setRequestError(requestError);
        GoogleCalendarConnection connection(memory);
        connection.requestAccess();
        // The request finishes later, from the event loop, so the connection must be busy right
        // after the call. QTRY_VERIFY keeps processing events until it is done.
        QVERIFY(connection.working());
        QTRY_VERIFY(!connection.working());
        QCOMPARE(connection.authorized(), authorized);
        // Granted access fills the list by itself; no call to refreshCalendars() is needed.
        QCOMPARE(connection.calendars().size(), authorized ? 1 : 0);
        if (refusalShown)
            QCOMPARE(connection.message(), std::optional(memory.accessDeniedMessage()));
        else if (!requestError.isEmpty())
            QCOMPARE(connection.message(), std::optional(requestError));
        else
            QVERIFY(!connection.message());
    }

    // Saying yes after an earlier no grants access; the refusal stays shown until
    // something else replaces the message.
    void accessAfterRefusal()
    {
        PrivatePreferences preferences;
        MemoryCalendarStore memory;
        memory.addCalendar({calId, u"Planning"_s, u"Google"_s, true});
        memory.setAccessQuestion([](const QString&) { return false; });
        GoogleCalendarConnection connection(memory);
        connection.requestAccess();
        QTRY_VERIFY(!connection.working());
        QVERIFY(!connection.authorized());
        const std::optional<QString> refusal = connection.message();
        QVERIFY(refusal);

        // The question set above would still answer no, so it is the status that grants access on
        // the second request.
        memory.setAccessStatus(CalendarAccessStatus::FullAccess); // allowed meanwhile
        connection.requestAccess();
        QTRY_VERIFY(!connection.working());
        QVERIFY(connection.authorized());
        QCOMPARE(connection.calendars().size(), 1);
        QCOMPARE(connection.message(), refusal);
    }
};

// The tests need an event loop for the access requests but no display, so the application is
// created without a GUI. The moc output is included below because the Q_OBJECT class is declared
// in this source file.
QTEST_GUILESS_MAIN(TestSyncRun)
#include "TestSyncRun.moc"
