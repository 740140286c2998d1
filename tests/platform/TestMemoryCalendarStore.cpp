/*
 * Sets out the behaviour of MemoryCalendarStore for access requests, fetches by period and staged
 * changes. Each test builds its own store, sets the access status and registers calendars.
 * addEvent() puts events straight among the committed ones, while saveEvent() and removeEvent()
 * only stage a change until commit() applies it or reset() drops it. Failed operations leave a
 * text in the error argument, and the tests provoke some of them with failFetch(), failStage() and
 * failCommit().
 */
#include "support/Events.h"
#include "platform/MemoryCalendarStore.h"

#include <QtTest>

#include <ctime>

namespace {

// A local time in March 2025. The days used, 9 to 12, lie before the change to summer time on the
// 30th, so hours are not skipped.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute));
}

// The default calendar is the identifier that the tests register as writable.
CalendarEvent newEvent(const QString &title, const QDateTime &start, const QDateTime &end,
                    const QString &calendar = QStringLiteral("cal"))
{
    return makeEvent(calendar, title, start, end);
}

QStringList titles(const QList<CalendarEvent> &events)
{
    QStringList result;
    for (const CalendarEvent &e : events)
        result.append(e.title.value_or(QStringLiteral("<none>")));
    return result;
}

} // namespace

class TestMemoryCalendarStore : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other tests, so every local time they build uses the same zone. tzset()
    // makes the C library read TZ again.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Paris");
        tzset();
    }

    void accessRequest_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("answer"); // -1: no question set, 0: no, 1: yes
        QTest::addColumn<QString>("requestError");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("asked");

        const int undecided = int(CalendarAccessStatus::NotDetermined);
        const int denied = int(CalendarAccessStatus::Denied);
        const int full = int(CalendarAccessStatus::FullAccess);
        QTest::newRow("first time, yes") << undecided << 1 << QString() << true << full << true;
        QTest::newRow("first time, no") << undecided << 0 << QString() << false << denied << true;
        // Without a question the request fails, but the status stays undecided and a later request
        // can still ask.
        QTest::newRow("nobody to ask") << undecided << -1 << QString() << false << undecided << false;
        // The prepared answer is the opposite of the expected result, which shows that a settled
        // status is not asked about again. The next row does the same for a refusal.
        QTest::newRow("already allowed") << full << 0 << QString() << true << full << false;
        QTest::newRow("already refused") << denied << 1 << QString() << false << denied << false;
        // Access is refused without a question, and the status is not raised to full.
        QTest::newRow("write only is not enough")
            << int(CalendarAccessStatus::WriteOnly) << 1 << QString() << false
            << int(CalendarAccessStatus::WriteOnly) << false;
        // The error comes before the question: the prepared yes is not used and the status does
        // not change.
        QTest::newRow("error") << undecided << 1 << QStringLiteral("panne") << false << undecided << false;
    }

    void accessRequest()
    {
        QFETCH(int, initial);
        QFETCH(int, answer);
        QFETCH(QString, requestError);
        QFETCH(bool, granted);
        QFETCH(int, after);
        QFETCH(bool, asked);

        MemoryCalendarStore store;
        store.addCalendar({QStringLiteral("cal"), QStringLiteral("Perso"), QStringLiteral("Google"), true});
        store.setAccessStatus(CalendarAccessStatus(initial));
        store.setRequestError(requestError);
        bool questionAsked = false;
        // With -1 no question is installed at all, which is not the same as one that answers no.
        if (answer >= 0)
            store.setAccessQuestion([&](const QString &) {
                questionAsked = true;
                return answer == 1;
            });
        std::optional<std::pair<bool, QString>> result;
        // The callback writes to locals of this test. It is expected while QTRY_VERIFY runs the
        // event loop, when they still exist.
        store.requestAccess([&](bool ok, const QString &error) { result = std::make_pair(ok, error); });
        QVERIFY2(!result, "the completion must come later, not inside requestAccess");
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->first, granted);
        QCOMPARE(result->second, requestError);
        QCOMPARE(int(store.accessStatus()), after);
        QCOMPARE(questionAsked, asked);
        // The calendar added above is listed only with full access; with any other status the list
        // is empty.
        QCOMPARE(store.calendars().isEmpty(), after != int(CalendarAccessStatus::FullAccess));
    }

    // Fetches keep events that overlap the period strictly, in start, end, identifier order.
    void fetchOverlapAndOrder()
    {
        MemoryCalendarStore store;
        store.setAccessStatus(CalendarAccessStatus::FullAccess);
        store.addCalendar({QStringLiteral("cal"), QStringLiteral("Perso"), QStringLiteral("Google"), true});
        store.addCalendar({QStringLiteral("other"), QStringLiteral("Autre"), QStringLiteral("Google"), true});
        // Ends exactly when the period starts, so it is left out. The next event ends one minute
        // later and is kept.
        store.addEvent(newEvent(QStringLiteral("ends at midnight"), at(9, 18), at(10, 0)));
        store.addEvent(newEvent(QStringLiteral("ends at 00:01"), at(9, 18), at(10, 0, 1)));
        // Starts exactly when the period ends, so it is left out as well.
        store.addEvent(newEvent(QStringLiteral("starts next day"), at(11, 0), at(11, 2)));
        store.addEvent(newEvent(QStringLiteral("afternoon"), at(10, 14), at(10, 16)));
        // Same start and end as the event added after it. Since b goes in first, only sorting by
        // identifier can put a in front.
        CalendarEvent b = newEvent(QStringLiteral("morning b"), at(10, 9), at(10, 10));
        b.identifier = QStringLiteral("b");
        store.addEvent(b);
        CalendarEvent a = newEvent(QStringLiteral("morning a"), at(10, 9), at(10, 10));
        a.identifier = QStringLiteral("a");
        store.addEvent(a);
        // Same start as a and b but a later end, so it must follow both.
        store.addEvent(newEvent(QStringLiteral("morning long"), at(10, 9), at(10, 12)));
        // Overlaps the period, but its calendar is not among those asked for.
        store.addEvent(newEvent(QStringLiteral("other calendar"), at(10, 9), at(10, 10), QStringLiteral("other")));

        QString error;
        const auto events = store.events(at(10, 0), at(11, 0), {QStringLiteral("cal")}, &error);
        QVERIFY2(events, qPrintable(error));
        QCOMPARE(titles(*events), (QStringList{QStringLiteral("ends at 00:01"), QStringLiteral("morning a"),
                                               QStringLiteral("morning b"), QStringLiteral("morning long"),
                                               QStringLiteral("afternoon")}));
    }

    void fetchFailures()
    {
        MemoryCalendarStore store;
        store.setAccessStatus(CalendarAccessStatus::FullAccess);
        store.addCalendar({QStringLiteral("cal"), QStringLiteral("Perso"), QStringLiteral("Google"), true});
        store.addEvent(newEvent(QStringLiteral("x"), at(10, 9), at(10, 10)));
        QString error;

        // An unknown calendar makes the fetch fail, rather than give an empty list, and the
        // message names it.
        QVERIFY(!store.events(at(10, 0), at(11, 0), {QStringLiteral("gone")}, &error));
        QVERIFY(error.contains(QStringLiteral("gone")));

        // The count starts here, not at the store's first fetch: the next fetch succeeds, the
        // second fails, and the third works again because the fault is used up.
        store.failFetch(2, QStringLiteral("deuxième lecture"));
        QVERIFY(store.events(at(10, 0), at(11, 0), {QStringLiteral("cal")}, &error));
        // Removes the text left by the unknown calendar, so the comparison below sees only the new
        // failure.
        error.clear();
        QVERIFY(!store.events(at(10, 0), at(11, 0), {QStringLiteral("cal")}, &error));
        QCOMPARE(error, QStringLiteral("deuxième lecture"));
        QCOMPARE(store.events(at(10, 0), at(11, 0), {QStringLiteral("cal")})->size(), 1);

        store.setAccessStatus(CalendarAccessStatus::Denied);
        QVERIFY(!store.events(at(10, 0), at(11, 0), {QStringLiteral("cal")}, &error));
        // Failed fetches count too: the unknown calendar, two after failFetch(), one without an
        // error argument, and the denied one.
        QCOMPARE(store.fetchCount(), 5);
    }

    // A script of staged operations, a fault, then commit or reset: what is committed.
    void staging_data()
    {
        QTest::addColumn<QStringList>("script"); // "save:<title>", "edit:<title>", "remove", "commit", "reset"
        // Counts staging calls, saves and removals alike, starting from 1.
        QTest::addColumn<int>("failingStage");   // 0: none
        QTest::addColumn<bool>("commitFails");
        QTest::addColumn<QStringList>("committed");
        QTest::addColumn<QStringList>("results"); // "ok" or "fail" per step

        const QStringList existing{QStringLiteral("existing")};
        // The save succeeds, yet the committed events do not change.
        QTest::newRow("nothing before commit")
            << QStringList{"save:new"} << 0 << false << existing << QStringList{"ok"};
        QTest::newRow("save and commit") << QStringList{"save:new", "commit"} << 0 << false
                                         << QStringList{"existing", "new"} << QStringList{"ok", "ok"};
        QTest::newRow("edit and commit") << QStringList{"edit:renamed", "commit"} << 0 << false
                                         << QStringList{"renamed"} << QStringList{"ok", "ok"};
        QTest::newRow("remove and commit")
            << QStringList{"remove", "commit"} << 0 << false << QStringList{} << QStringList{"ok", "ok"};
        // All three changes are dropped, and a commit with nothing staged still succeeds.
        QTest::newRow("reset drops everything")
            << QStringList{"save:new", "edit:renamed", "remove", "reset", "commit"} << 0 << false << existing
            << QStringList{"ok", "ok", "ok", "ok", "ok"};
        // The refused edit leaves the first save staged, so the reset is what keeps "new" from
        // being committed.
        QTest::newRow("second stage fails, then reset")
            << QStringList{"save:new", "edit:renamed", "reset", "commit"} << 2 << false << existing
            << QStringList{"ok", "fail", "ok", "ok"};
        // The fault hits one call only: the removal is refused, then the save is staged and
        // committed as usual.
        QTest::newRow("first stage fails") << QStringList{"remove", "save:new", "commit"} << 1 << false
                                           << QStringList{"existing", "new"} << QStringList{"fail", "ok", "ok"};
        // A failed commit is all or nothing: neither the new event nor the new title is written.
        QTest::newRow("commit fails, nothing written, staged kept until reset")
            << QStringList{"save:new", "edit:renamed", "commit", "reset"} << 0 << true << existing
            << QStringList{"ok", "ok", "fail", "ok"};
    }

    void staging()
    {
        QFETCH(QStringList, script);
        QFETCH(int, failingStage);
        QFETCH(bool, commitFails);
        QFETCH(QStringList, committed);
        QFETCH(QStringList, results);

        MemoryCalendarStore store;
        store.setAccessStatus(CalendarAccessStatus::FullAccess);
        store.addCalendar({QStringLiteral("cal"), QStringLiteral("Perso"), QStringLiteral("Google"), true});
        // The identifier lets the edit and remove steps find this event again.
        const QString existingId = store.addEvent(newEvent(QStringLiteral("existing"), at(10, 9), at(10, 10)));
        if (failingStage)
            store.failStage(failingStage, QStringLiteral("refus simulé"));
        if (commitFails)
            store.failCommit(QStringLiteral("disque plein"));

        QStringList got;
        // Every step runs even after a failure, since several scripts go on to a reset or a
        // commit.
        for (const QString &step : std::as_const(script)) {
            QString error;
            bool ok = true;
            if (step.startsWith(QLatin1String("save:"))) {
                // This is the store's own newEvent(), not the helper above. It starts without an
                // identifier.
                CalendarEvent e = store.newEvent();
                e.calendarId = QStringLiteral("cal");
                // Skips the five characters of "save:"; the edit step below does the same with
                // "edit:".
                e.title = step.mid(5);
                e.start = at(12, 9);
                e.end = at(12, 10);
                ok = store.saveEvent(e, &error);
                // saveEvent() writes an identifier into the event it is given, but only when the
                // save is accepted.
                QCOMPARE(e.identifier.isEmpty(), !ok);
            } else if (step.startsWith(QLatin1String("edit:"))) {
                // Starts from the committed version, so changes staged by earlier steps are not
                // included. The event must still be committed here, so a script cannot commit a
                // removal and then edit.
                CalendarEvent e = *store.committedEvent(existingId);
                e.title = step.mid(5);
                ok = store.saveEvent(e, &error);
            } else if (step == QLatin1String("remove")) {
                ok = store.removeEvent(*store.committedEvent(existingId), &error);
            } else if (step == QLatin1String("commit")) {
                // Noted before the call: a successful commit empties the staging area, while a
                // failed one must leave the count as it was.
                const int staged = store.stagedCount();
                ok = store.commit(&error);
                QCOMPARE(store.stagedCount(), ok ? 0 : staged);
            } else if (step == QLatin1String("reset")) {
                store.reset();
            }
            // An error text appears exactly when a step fails. The string is new for each step, so
            // an old text cannot hide a mistake.
            QCOMPARE(error.isEmpty(), ok);
            got.append(ok ? QStringLiteral("ok") : QStringLiteral("fail"));
        }
        QCOMPARE(got, results);
        QStringList committedTitles = titles(store.committedEvents());
        // Makes the comparison independent of the store's order, so the expected titles must be
        // listed alphabetically.
        committedTitles.sort();
        QCOMPARE(committedTitles, committed);
    }

    void stagingRefusals()
    {
        MemoryCalendarStore store;
        store.setAccessStatus(CalendarAccessStatus::FullAccess);
        store.addCalendar({QStringLiteral("ro"), QStringLiteral("Fêtes"), QStringLiteral("Abonnements"), false});
        store.addCalendar({QStringLiteral("cal"), QStringLiteral("Perso"), QStringLiteral("Google"), true});
        QString error;

        // The calendar was registered with false as its last value, which makes it read-only. The
        // message must contain its title, not just its identifier.
        CalendarEvent readOnly = newEvent(QStringLiteral("x"), at(10, 9), at(10, 10), QStringLiteral("ro"));
        QVERIFY(!store.saveEvent(readOnly, &error));
        QVERIFY(error.contains(QStringLiteral("Fêtes")));

        // Ends an hour before it starts.
        CalendarEvent backwards = newEvent(QStringLiteral("x"), at(10, 10), at(10, 9));
        QVERIFY(!store.saveEvent(backwards, &error));

        CalendarEvent ghost = newEvent(QStringLiteral("x"), at(10, 9), at(10, 10));
        // An identifier unknown to the store is refused for saving, rather than added as a new
        // event, and for removal too.
        ghost.identifier = QStringLiteral("never-added");
        QVERIFY(!store.saveEvent(ghost, &error));
        QVERIFY(!store.removeEvent(ghost, &error));
        // None of the four refused calls left anything behind for a later commit.
        QCOMPARE(store.stagedCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMemoryCalendarStore)
#include "TestMemoryCalendarStore.moc"
