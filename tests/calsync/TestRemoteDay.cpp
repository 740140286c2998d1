/*
 * Checks how calendar events become the planning value of one person on one day, and that reading
 * a whole period gives the same days. Events come from the shared fixture, are altered by the
 * small copy helpers below and go through remoteValue or RemoteCalendar; the tests then compare
 * the value, the person's own events, and the foreignBusy and unreadable flags. An own event is
 * one the app wrote for this person, recognised by the marker in its notes; other events are
 * foreign and are merged when there is no own event. Where an event belongs follows from its times
 * in the Paris zone, not from the date in its marker.
 */
#include "SyncFixture.h"

#include "calsync/RemoteDay.h"

using namespace Qt::StringLiterals;

// The test tables pass their columns through Qt's meta-type system, so a list of events has to be
// known to it.
Q_DECLARE_METATYPE(QList<CalendarEvent>)

namespace {

// An ordinary 24-hour day; the days when the clock changes have a test of their own.
const QDate day(2025, 6, 12);

// The id is fixed because the tables write events with one call and the tests read them with
// another. With a fresh id for each call, the own events would look like somebody else's.
Person lou()
{
    Person p = person(u"Lou"_s);
    p.id = QUuid(u"{0f8e6a52-3b1c-4d2e-9a7b-5c6d7e8f9a0b}"_s);
    return p;
}

// Like the helpers below, takes the event by value and returns the changed copy, so many rows can
// start from the same own event without affecting one another.
CalendarEvent withNotes(CalendarEvent e, const QString& notes)
{
    e.notes = notes;
    return e;
}

CalendarEvent withLocation(CalendarEvent e, const QString& location)
{
    e.location = location;
    return e;
}

// No title and an empty title are different inputs: the first adds nothing to a merged day, the
// second adds an empty entry.
CalendarEvent retitled(CalendarEvent e, std::optional<QString> title)
{
    e.title = title;
    return e;
}

// Shifts the times and leaves the notes alone, so the marker still carries the old day, as when a
// user drags an event in a calendar.
CalendarEvent moved(CalendarEvent e, int days)
{
    e.start = e.start.addDays(days);
    e.end = e.end.addDays(days);
    return e;
}

// Changes nothing but the status, so the rows using it show that cancelling alone takes an event
// out of the reading.
CalendarEvent cancelled(CalendarEvent e)
{
    e.status = EventStatus::Cancelled;
    return e;
}

// Expected value of a busy day without hours; rows that expect hours wrap it in timed().
CalendarSyncValue unavailable(const QString& provider = QString(), const QString& location = QString(),
                              const QString& notes = QString())
{
    return syncValue(Availability::unavailable, provider, location, notes);
}

} // namespace

// Each slot ending in _data fills a table, and the slot of the same name runs once for each of its
// rows.
class TestRemoteDay : public QObject
{
    Q_OBJECT

private slots:
    // Midnights and clock changes are those of Paris, so the zone must be set before any event is
    // built.
    void initTestCase() { useParisTime(); }

    void readDay_data()
    {
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<CalendarSyncValue>("value");
        QTest::addColumn<int>("ownCount");
        QTest::addColumn<bool>("foreignBusy");

        const Person p = lou();
        const Person other = [] { Person o = person(u"Sam"_s); return o; }();
        // The hours are minutes from midnight, 10:00 to 17:00. The provider itself contains " · ",
        // the separator used in event titles, so reading a title back must not cut it at the last
        // separator.
        const CalendarSyncValue written = timed(syncValue(Availability::tentative, u"Canal+ · Studio 4"_s, u"Paris"_s,
                                                          u"Apporter le badge"_s), 600, 1020);
        const CalendarEvent own = ownEvent(p, day, written);
        // Expected value for rows about the own event. It is changed between rows, and each row
        // copies it as it stands at that point, so moving a row can change what it expects.
        CalendarSyncValue fromOwn = written;

        QTest::newRow("nothing") << QList<CalendarEvent>{} << CalendarSyncValue::empty() << 0 << false;
        QTest::newRow("free foreign event")
            << QList{foreignEvent(u"Yoga"_s, at(day, 8), at(day, 9), EventAvailability::Free)}
            << CalendarSyncValue::empty() << 0 << false;
        // The end of an event is exclusive: one that ends exactly at midnight does not touch the
        // day that begins there.
        QTest::newRow("ends at the day's start")
            << QList{foreignEvent(u"Veille"_s, at(day.addDays(-1), 18), day.startOfDay())} << CalendarSyncValue::empty()
            << 0 << false;
        QTest::newRow("starts at the next day's start")
            << QList{foreignEvent(u"Lendemain"_s, day.addDays(1).startOfDay(), at(day.addDays(1), 2))}
            << CalendarSyncValue::empty() << 0 << false;
        // One minute past midnight is enough to take the day. The event began the day before, so
        // the value has no hours.
        QTest::newRow("ends one minute into the day")
            << QList{foreignEvent(u"Veille"_s, at(day.addDays(-1), 18), at(day, 0, 1))} << unavailable(u"Veille"_s) << 0
            << true;
        // A single event within the day passes on its hours, 14:00 as 840 and 16:30 as 990,
        // together with its place and notes.
        QTest::newRow("timed foreign event")
            << QList{withLocation(withNotes(foreignEvent(u"Réunion"_s, at(day, 14), at(day, 16, 30)), u"ordre du jour"_s),
                                  u"Lyon"_s)}
            << timed(unavailable(u"Réunion"_s, u"Lyon"_s, u"ordre du jour"_s), 840, 990) << 0 << true;
        QTest::newRow("tentative foreign event")
            << QList{foreignEvent(u"Peut-être"_s, at(day, 14), at(day, 16, 30), EventAvailability::Tentative)}
            << timed(syncValue(Availability::tentative, u"Peut-être"_s), 840, 990) << 0 << true;
        QTest::newRow("not supported counts as busy")
            << QList{allDayEvent(u"Férié"_s, day, EventAvailability::NotSupported)} << unavailable(u"Férié"_s) << 0
            << true;
        QTest::newRow("all-day foreign event") << QList{allDayEvent(u"Congés"_s, day)} << unavailable(u"Congés"_s) << 0
                                               << true;
        // The two "Tournage" become one title, places are merged separately in the same way, and
        // an empty place is dropped. A day merged from several events has no hours.
        QTest::newRow("titles merged, distinct, sorted")
            << QList{foreignEvent(u"Tournage"_s, at(day, 8), at(day, 10)),
                     withLocation(foreignEvent(u"Montage"_s, at(day, 11), at(day, 12)), u"Nantes"_s),
                     withLocation(foreignEvent(u"Tournage"_s, at(day, 14), at(day, 16)), u"Brest"_s),
                     withLocation(allDayEvent(u"Sans lieu"_s, day), QString())}
            << unavailable(u"Montage / Sans lieu / Tournage"_s, u"Brest / Nantes"_s) << 0 << true;
        // The missing title adds nothing, while the empty one sorts before "B" and gives " / B".
        // One busy event among tentative ones makes the day unavailable.
        QTest::newRow("untitled skipped, empty title kept, tentative and busy mixed")
            << QList{retitled(foreignEvent(QString(), at(day, 8), at(day, 9), EventAvailability::Tentative), std::nullopt),
                     retitled(foreignEvent(QString(), at(day, 10), at(day, 11)), u""_s),
                     foreignEvent(u"B"_s, at(day, 12), at(day, 13), EventAvailability::Tentative)}
            << unavailable(u" / B"_s) << 0 << true;
        // Titles are sorted by text but notes follow the start times: "a" at 9:00, then "b" at
        // 14:00 and "b" at 16:00. Equal notes are kept twice, unlike equal titles, and text from
        // the marker onwards is cut.
        QTest::newRow("notes of merged events joined in start order, markers cut")
            << QList{withNotes(foreignEvent(u"Deux"_s, at(day, 14), at(day, 15)), u"b"_s),
                     withNotes(foreignEvent(u"Un"_s, at(day, 9), at(day, 10)), u"a"_s + eventMarker() + u"X:2025-06-12]"_s),
                     withNotes(foreignEvent(u"Trois"_s, at(day, 16), at(day, 17)), u"b"_s)}
            << unavailable(u"Deux / Trois / Un"_s, QString(), u"a\nb\nb"_s) << 0 << true;
        QTest::newRow("own event, title as written")
            << QList{own} << fromOwn << 1 << false;
        QTest::newRow("own event with older tentative label")
            << QList{retitled(own, u"À confirmer · Lou · Canal+ · Studio 4"_s)} << fromOwn << 1 << false;
        // The event is matched by its marker, not by the name in the title, so a rename in the
        // planning does not turn it into a foreign one. The provider is still read without the old
        // name.
        QTest::newRow("own event of a renamed collaborator")
            << QList{retitled(own, u"Option · Louise Martin · Canal+ · Studio 4"_s)} << fromOwn << 1 << false;
        // A title that does not begin the way the app writes it is taken whole as the provider.
        fromOwn.provider = u"Tournage Arte"_s;
        QTest::newRow("own event retitled by the user")
            << QList{retitled(own, u"Tournage Arte"_s)} << fromOwn << 1 << false;
        // The label and name are cut and the rest becomes the provider. The status stays tentative
        // although the label says otherwise, because it follows the event's availability.
        QTest::newRow("own event retitled after the app's own start")
            << QList{retitled(own, u"Indisponible · Lou · Tournage Arte"_s)} << fromOwn << 1 << false;
        fromOwn.provider = QString();
        QTest::newRow("own event without title") << QList{retitled(own, std::nullopt)} << fromOwn << 1 << false;
        // Without a readable payload the provider comes out empty even though the title still
        // holds it; status, place, notes and hours survive.
        QTest::newRow("own event, payload damaged")
            << QList{withNotes(own, QString(own.notes).replace(u"Payload: "_s, u"Payload: ?"_s))} << fromOwn << 1 << false;
        // The provider is put back for this row. Availability set to free in the calendar reads as
        // available, and the rest of the booking is kept.
        fromOwn.provider = written.provider;
        fromOwn.status = Availability::available;
        QTest::newRow("own event made free in the calendar")
            << QList{[&] { CalendarEvent e = own; e.availability = EventAvailability::Free; return e; }()} << fromOwn << 1
            << false;
        // The own event alone gives the value; the dentist appears in no field of it and is
        // reported through foreignBusy.
        QTest::newRow("own event and a busy foreign one")
            << QList{foreignEvent(u"Dentiste"_s, at(day, 8), at(day, 9)), own} << written << 1 << true;
        // It is the next day's own event now; this day has none.
        QTest::newRow("own event dragged to the next day")
            << QList{moved(own, 1)} << CalendarSyncValue::empty() << 0 << false;
        QTest::newRow("cancelled own event ignored")
            << QList{cancelled(own)} << CalendarSyncValue::empty() << 0 << false;
        QTest::newRow("cancelled foreign event ignored")
            << QList{cancelled(foreignEvent(u"Annulé"_s, at(day, 8), at(day, 9)))} << CalendarSyncValue::empty() << 0
            << false;
        // For Lou, an event written for Sam is like any foreign one: its full title, label and
        // name included, becomes the provider.
        QTest::newRow("own event of another collaborator is foreign")
            << QList{ownEvent(other, day, syncValue(Availability::unavailable, u"Arte"_s))}
            << unavailable(u"Indisponible · Sam · Arte"_s) << 0 << true;
        QTest::newRow("own free event of another collaborator is not busy")
            << QList{ownEvent(other, day, syncValue(Availability::available))} << CalendarSyncValue::empty() << 0 << false;
        QTest::newRow("own events after the first are listed, not read")
            << QList{own, retitled(own, u"second"_s)} << written << 2 << false;
    }
    void readDay()
    {
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(CalendarSyncValue, value);
        QFETCH(int, ownCount);
        QFETCH(bool, foreignBusy);
        // Calls lou() again rather than reusing the person of the table, which works because the
        // id is fixed.
        const RemoteDay result = remoteValue(lou(), day, events);
        QCOMPARE(result.value, value);
        QCOMPARE(result.ownEvents.size(), ownCount);
        QCOMPARE(result.foreignBusy, foreignBusy);
    }

    // An event of the person written for another day and dragged onto this one is this
    // day's own event: the booking follows the move.
    void movedInEvent_data()
    {
        QTest::addColumn<EventAvailability>("availability");
        QTest::addColumn<std::optional<Availability>>("status");
        QTest::newRow("busy") << EventAvailability::Busy << std::optional(Availability::unavailable);
        QTest::newRow("tentative") << EventAvailability::Tentative << std::optional(Availability::tentative);
        QTest::newRow("free") << EventAvailability::Free << std::optional(Availability::available);
    }
    void movedInEvent()
    {
        QFETCH(EventAvailability, availability);
        QFETCH(std::optional<Availability>, status);
        const Person p = lou();
        // Written as available for the day before, from 10:00 to 11:00, then moved by one day. Its
        // availability is overwritten next, so a busy row must give unavailable: the calendar's
        // current state counts, not the status first written.
        CalendarEvent e = moved(ownEvent(p, day.addDays(-1),
                                         timed(syncValue(Availability::available, u"Arte"_s, u"Nantes"_s, u"Loges"_s),
                                               600, 660)),
                                1);
        e.availability = availability;
        const RemoteDay result = remoteValue(p, day, {e});
        QCOMPARE(result.value, timed(syncValue(status, u"Arte"_s, u"Nantes"_s, u"Loges"_s), 600, 660));
        QCOMPARE(result.ownEvents, QList{e});
        QVERIFY(!result.foreignBusy);
        QVERIFY(!result.unreadable);

        // The day it left has no own event any more.
        const RemoteDay before = remoteValue(p, day.addDays(-1), {e});
        QCOMPARE(before.value, CalendarSyncValue::empty());
        QVERIFY(before.ownEvents.isEmpty());

        // The day's own event comes before one moved onto it.
        const CalendarEvent mine = ownEvent(p, day, syncValue(Availability::unavailable, u"Canal+"_s));
        // The moved event is passed first but must come second, so the order of the result does
        // not depend on the order of the input. The value is read from the first, here the day's
        // own.
        const RemoteDay both = remoteValue(p, day, {e, mine});
        QCOMPARE(both.ownEvents, (QList{mine, e}));
        QCOMPARE(both.value.provider, u"Canal+"_s);
    }

    // An own event whose payload or marker is gone cannot be read back.
    void unreadableOwnEvent_data()
    {
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<bool>("unreadable");
        const Person p = lou();
        const CalendarEvent own = ownEvent(p, day, syncValue(Availability::unavailable, u"Arte"_s, QString(), u"n"_s));
        // Positions where the notes are cut. The marker comes before the payload, so cutting at
        // the marker removes both, and cutting at the payload line leaves the marker in place.
        const qsizetype payloadAt = own.notes.indexOf(u"\nPayload: "_s);
        const qsizetype markerAt = own.notes.indexOf(eventMarker());
        QTest::newRow("readable") << QList{own} << false;
        QTest::newRow("payload damaged")
            << QList{withNotes(own, QString(own.notes).replace(u"Payload: "_s, u"Payload: ?"_s))} << true;
        QTest::newRow("payload line removed") << QList{withNotes(own, own.notes.left(payloadAt))} << true;
        // The length alone makes this payload unreadable: it is four characters over the limit.
        QTest::newRow("payload over the cap")
            << QList{withNotes(own, own.notes.left(payloadAt) + u"\nPayload: "_s + QString(maxPayloadSize + 4, u'A'))}
            << true;
        // With the marker gone, the title is what still ties the event to Lou. The flag reports
        // this so that it is not mistaken for an ordinary foreign event. The last two rows set the
        // limit: a title not in the app's form, or one naming Sam, does not raise it.
        QTest::newRow("marker and payload removed") << QList{withNotes(own, own.notes.left(markerAt))} << true;
        QTest::newRow("marker removed from a free event")
            << QList{[&] {
                   CalendarEvent e = withNotes(ownEvent(p, day, syncValue(Availability::available)), QString());
                   e.availability = EventAvailability::Free;
                   return e;
               }()}
            << true;
        QTest::newRow("someone else's event titled otherwise") << QList{foreignEvent(u"Lou · Arte"_s, at(day, 9), at(day, 10))}
                                                              << false;
        QTest::newRow("another collaborator's unmarked event")
            << QList{withNotes(ownEvent(person(u"Sam"_s), day, syncValue(Availability::unavailable)), QString())} << false;
    }
    void unreadableOwnEvent()
    {
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(bool, unreadable);
        QCOMPARE(remoteValue(lou(), day, events).unreadable, unreadable);
    }

    void clockChangeDays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("spring forward") << QDate(2025, 3, 30);
        QTest::newRow("fall back") << QDate(2025, 10, 26);
    }
    // Minutes are read from the wall clock, not from the time elapsed since midnight. In spring,
    // 9:00 comes 8 hours after midnight and in autumn 10 hours after, so counting elapsed time
    // would give 480 or 600 instead of 540.
    void clockChangeDays()
    {
        QFETCH(QDate, date);
        const Person p = lou();
        const CalendarSyncValue v = timed(syncValue(Availability::unavailable), 540, 1080);
        QCOMPARE(remoteValue(p, date, {ownEvent(p, date, v)}).value, v);
        QCOMPARE(remoteValue(p, date, {foreignEvent(QString(), at(date, 9), at(date, 18))}).value.startMinute, 540);
        // An all-day event of such a day is 23 or 25 hours long and still one day.
        const RemoteDay allDay = remoteValue(p, date, {allDayEvent(u"Congés"_s, date)});
        QCOMPARE(allDay.value, unavailable(u"Congés"_s));
        // The all-day event must stop exactly at the next midnight; taking 24 hours for the spring
        // day would spill an hour into the following one.
        QVERIFY(remoteValue(p, date.addDays(1), {allDayEvent(u"Congés"_s, date)}).value == CalendarSyncValue::empty());
    }

    // Reading a whole period places each event on the days it touches as reading each
    // day alone does: events running into the period, out of it, over several days,
    // across the spring clock change, ending at midnight, free, or moved by the user.
    void periodReadsAsSingleDays()
    {
        const Person p = lou();
        const QDate first(2025, 3, 28);
        const QDate last(2025, 4, 2);
        const QList<CalendarEvent> events{
            foreignEvent(u"Tournée"_s, at(QDate(2025, 3, 25), 9), at(first, 12)),
            foreignEvent(u"Nuit"_s, at(QDate(2025, 3, 29), 20), at(QDate(2025, 3, 31), 10), EventAvailability::Tentative),
            allDayEvent(u"Salon"_s, QDate(2025, 3, 30)),
            foreignEvent(u"Veille"_s, at(QDate(2025, 3, 31), 18), QDate(2025, 4, 1).startOfDay()),
            foreignEvent(u"Libre"_s, at(QDate(2025, 4, 2), 9), at(QDate(2025, 4, 2), 10), EventAvailability::Free),
            moved(ownEvent(p, QDate(2025, 3, 31), syncValue(Availability::available, u"Arte"_s)), 1),
            foreignEvent(u"Départ"_s, at(last, 22), at(last.addDays(3), 8)),
        };
        // The period is read from the same instants given in UTC. The all-day event of 30 March
        // then starts on 29 March at 23:00, so an event placed by its raw date would land on the
        // wrong day.
        QList<CalendarEvent> utc = events;
        for (CalendarEvent& e : utc) {
            e.start = e.start.toUTC();
            e.end = e.end.toUTC();
        }
        const RemoteCalendar calendar(p, utc, first, last);
        QList<bool> busy;
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            const RemoteDay alone = remoteValue(p, d, events);
            const RemoteDay inPeriod = calendar.day(d);
            QCOMPARE(inPeriod.value, alone.value);
            QCOMPARE(inPeriod.ownEvents.size(), alone.ownEvents.size());
            QCOMPARE(inPeriod.unreadable, alone.unreadable);
            QCOMPARE(inPeriod.foreignBusy, alone.foreignBusy);
            busy.append(inPeriod.foreignBusy);
        }
        // 28 March has "Tournée", 29 March "Nuit", 30 March "Nuit" and "Salon", 31 March "Nuit"
        // and "Veille". 1 April is not busy: "Veille" ended at its midnight and the event left is
        // Lou's own. On 2 April "Départ" counts and the free event does not.
        QCOMPARE(busy, (QList<bool>{true, true, true, true, false, true}));
        QCOMPARE(calendar.day(QDate(2025, 3, 30)).value.provider, u"Nuit / Salon"_s);
        // The own event dragged to the next day is that day's own event now.
        QCOMPARE(calendar.day(QDate(2025, 4, 1)).value, syncValue(Availability::available, u"Arte"_s));
        QCOMPARE(calendar.day(QDate(2025, 4, 1)).ownEvents.size(), 1);
        QVERIFY(calendar.day(QDate(2025, 3, 31)).ownEvents.isEmpty());
        // Days outside the period read as empty even where an event covers them: "Tournée" runs
        // through 27 March and "Départ" through 3 April.
        QCOMPARE(calendar.day(first.addDays(-1)).value, CalendarSyncValue::empty());
        QCOMPARE(calendar.day(last.addDays(1)).value, CalendarSyncValue::empty());
    }
};

// Nothing here needs a window, so the test runs without a graphical application object.
QTEST_GUILESS_MAIN(TestRemoteDay)
#include "TestRemoteDay.moc"
