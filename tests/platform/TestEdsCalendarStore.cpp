// The desktop's calendar store on real EDS services, started on a private session bus,
// with another program editing the same calendars through EDS's own bindings.

#include "support/EdsSession.h"
#include "support/Events.h"

#include "platform/CompositeCalendarStore.h"
#include "platform/EdsCalendarStore.h"
#include "platform/VdirCalendarStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

QDateTime local(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

QString vevent(const QStringList& lines)
{
    return (QStringList{u"BEGIN:VEVENT"_s, u"DTSTAMP:20250601T080000Z"_s} + lines + QStringList{u"END:VEVENT"_s})
        .join(u"\r\n"_s);
}

} // namespace

class TestEdsCalendarStore : public QObject
{
    Q_OBJECT

    EdsSession session;
    QString calendar; // a local calendar of the private session
    QTemporaryDir preferences;

    QString addCalendar(const QString& name)
    {
        const auto uid = EdsSession::peer({u"add-local"_s, name});
        return uid ? EdsCalendarStore::prefix + *uid : QString();
    }
    QString uidOf(const QString& id) const { return id.mid(EdsCalendarStore::prefix.size()); }

private slots:
    void initTestCase()
    {
        if (!EdsSession::available())
            QSKIP("EDS or dbus-daemon is not installed");
        qputenv("TZ", "Europe/Paris");
        tzset();
        QCoreApplication::setOrganizationName(u"KorvanelCalendarTest"_s);
        QCoreApplication::setApplicationName(u"KorvanelCalendarTest"_s);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
        QVERIFY(session.start());
        calendar = addCalendar(u"Planning"_s);
        QVERIFY(!calendar.isEmpty());
    }

    void listsLocalCalendarsBesideFolders()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.path() + u"/google/travail"_s));
        QFile name(root.path() + u"/google/travail/displayname"_s);
        QVERIFY(name.open(QIODevice::WriteOnly) && name.write("Travail\n") > 0);
        name.close();
        QSettings().setValue(u"calendar.access"_s, true);

        CompositeCalendarStore store(std::make_unique<VdirCalendarStore>(root.path()),
                                     std::make_unique<EdsCalendarStore>());
        QCOMPARE(store.accessStatus(), CalendarAccessStatus::FullAccess);
        const QList<CalendarInfo> all = store.calendars();
        QVERIFY(all.contains((CalendarInfo{calendar, u"Planning"_s, u"Sur cet ordinateur"_s, true})));
        QVERIFY(all.contains((CalendarInfo{u"google/travail"_s, u"Travail"_s, u"google"_s, true})));
        QSettings().remove(u"calendar.access"_s);
    }

    void writesAndReadsBack_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        CalendarEvent allDay = makeEvent(calendar, u"Disponible · Lou"_s, local(6, 9), local(6, 10), true);
        allDay.availability = EventAvailability::Free;
        allDay.notes = u"Badge à l’accueil\nParking B"_s;
        QTest::newRow("all day, free, notes") << allDay;
        CalendarEvent timed = makeEvent(calendar, u"Option · Lou"_s, local(6, 10, 10), local(6, 10, 12, 30));
        timed.availability = EventAvailability::Tentative;
        timed.location = u"Nantes"_s;
        QTest::newRow("timed, tentative, place") << timed;
        QTest::newRow("over midnight on the clock change")
            << makeEvent(calendar, u"Nuit"_s, local(10, 25, 22), local(10, 26, 4));
    }
    void writesAndReadsBack()
    {
        QFETCH(CalendarEvent, event);
        EdsCalendarStore store;
        QVERIFY(store.saveEvent(event));
        QVERIFY(!event.identifier.isEmpty());
        QString error;
        QVERIFY2(store.commit(&error), qPrintable(error));

        EdsCalendarStore reader;
        const auto events = reader.events(event.start.addDays(-1), event.end.addDays(1), {calendar}, &error);
        QVERIFY2(events, qPrintable(error));
        const auto found = std::find_if(events->cbegin(), events->cend(),
                                        [&](const CalendarEvent& e) { return e.identifier == event.identifier; });
        QVERIFY(found != events->cend());
        QCOMPARE(found->start, event.start);
        QCOMPARE(found->end, event.end);
        QCOMPARE(*found, event);

        CalendarEvent gone = *found;
        QVERIFY(reader.removeEvent(gone));
        QVERIFY(reader.commit(&error));
        const auto after = EdsCalendarStore().events(event.start, event.end, {calendar});
        QVERIFY(after);
        QVERIFY(std::none_of(after->cbegin(), after->cend(),
                             [&](const CalendarEvent& e) { return e.identifier == event.identifier; }));
    }

    // What another program wrote into an event stays when the event is changed here.
    void keepsOtherProgramsProperties()
    {
        EdsCalendarStore store;
        CalendarEvent event = makeEvent(calendar, u"Indisponible · Lou"_s, local(7, 1), local(7, 2), true);
        event.notes = u"[marque-garder]"_s;
        QVERIFY(store.saveEvent(event));
        QVERIFY(store.commit());
        QVERIFY(EdsSession::peer(
            {u"edit"_s, uidOf(calendar), u"[marque-garder]"_s, u"X-AUTRE-PROGRAMME"_s, u"à garder"_s}));
        QVERIFY(EdsSession::peer(
            {u"edit"_s, uidOf(calendar), u"[marque-garder]"_s, u"ATTENDEE"_s, u"mailto:jo@example.org"_s}));

        auto events = store.events(local(7, 1), local(7, 2), {calendar});
        QVERIFY(events && events->size() == 1);
        CalendarEvent changed = events->first();
        changed.title = u"Indisponible · Lou · Arte"_s;
        QVERIFY(store.saveEvent(changed));
        QString error;
        QVERIFY2(store.commit(&error), qPrintable(error));
        const auto shown = EdsSession::peer({u"show"_s, uidOf(calendar), u"[marque-garder]"_s});
        QVERIFY(shown);
        QVERIFY2(shown->contains(u"X-AUTRE-PROGRAMME:à garder"_s), qPrintable(*shown));
        QVERIFY2(shown->contains(u"mailto:jo@example.org"_s), qPrintable(*shown));
        QVERIFY2(shown->contains(u"SUMMARY:Indisponible · Lou · Arte"_s), qPrintable(*shown));
    }

    // Another program changes or deletes the event between the read and the commit: the
    // commit sends nothing and says why.
    void otherProgramBetweenReadAndCommit_data()
    {
        QTest::addColumn<bool>("deletes");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("day");
        QTest::newRow("edited") << false << u"modifié"_s << 4;
        QTest::newRow("deleted") << true << u"supprimé"_s << 5;
    }
    void otherProgramBetweenReadAndCommit()
    {
        QFETCH(bool, deletes);
        QFETCH(QString, reason);
        QFETCH(int, day);
        const QString marker = u"[marque-%1]"_s.arg(QTest::currentDataTag());
        EdsCalendarStore store;
        CalendarEvent event = makeEvent(calendar, u"Option · Lou"_s, local(8, day, 9), local(8, day, 12));
        event.notes = marker;
        QVERIFY(store.saveEvent(event));
        QVERIFY(store.commit());
        auto events = store.events(local(8, day), local(8, day + 1), {calendar});
        QVERIFY(events && events->size() == 1);
        CalendarEvent mine = events->first();
        if (deletes)
            QVERIFY(EdsSession::peer({u"delete"_s, uidOf(calendar), marker}));
        else
            QVERIFY(EdsSession::peer({u"edit"_s, uidOf(calendar), marker, u"SUMMARY"_s, u"Pris ailleurs"_s}));
        mine.title = u"Indisponible · Lou"_s;
        QVERIFY(store.saveEvent(mine));
        QString error;
        QVERIFY(!store.commit(&error));
        QCOMPARE(error, u"L’événement « Indisponible · Lou » a été %1 par un autre programme depuis sa lecture."_s.arg(
                            reason));
        store.reset();
        const auto after = EdsCalendarStore().events(local(8, day), local(8, day + 1), {calendar});
        QVERIFY(after);
        QCOMPARE(after->size(), deletes ? 0 : 1);
        if (!deletes)
            QCOMPARE(after->first().title, std::optional(u"Pris ailleurs"_s));
    }

    // A zone the system does not know by name is read from the calendar's own copy.
    void zoneOnlyTheCalendarKnows()
    {
        const QString text = QStringList{u"BEGIN:VCALENDAR"_s,
                                         u"VERSION:2.0"_s,
                                         u"BEGIN:VTIMEZONE"_s,
                                         u"TZID:Tokyo personnalisé"_s,
                                         u"BEGIN:STANDARD"_s,
                                         u"DTSTART:19700101T000000"_s,
                                         u"TZOFFSETFROM:+0900"_s,
                                         u"TZOFFSETTO:+0900"_s,
                                         u"END:STANDARD"_s,
                                         u"END:VTIMEZONE"_s,
                                         vevent({u"UID:tokyo-1"_s, u"SUMMARY:Appel Tokyo"_s,
                                                 u"DTSTART;TZID=Tokyo personnalisé:20250910T100000"_s,
                                                 u"DTEND;TZID=Tokyo personnalisé:20250910T110000"_s}),
                                         u"END:VCALENDAR"_s}
                                 .join(u"\r\n"_s);
        QVERIFY(EdsSession::peer({u"create"_s, uidOf(calendar), text}));
        QString error;
        const auto events = EdsCalendarStore().events(local(9, 10), local(9, 11), {calendar}, &error);
        QVERIFY2(events, qPrintable(error));
        QCOMPARE(events->size(), 1);
        QCOMPARE(events->first().start, local(9, 10, 3));
        QCOMPARE(events->first().end, local(9, 10, 4));
    }

    // A weekly series another program wrote, with one date left out and one moved.
    void expandsSeriesWithExceptions()
    {
        const QString series = addCalendar(u"Cours"_s);
        QVERIFY(EdsSession::peer(
            {u"create"_s, uidOf(series),
             vevent({u"UID:weekly-1"_s, u"SUMMARY:Cours de danse"_s, u"DTSTART;TZID=Europe/Paris:20250602T093000"_s,
                     u"DTEND;TZID=Europe/Paris:20250602T110000"_s, u"RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=6"_s,
                     u"EXDATE;TZID=Europe/Paris:20250616T093000"_s})}));
        QVERIFY(EdsSession::peer(
            {u"create"_s, uidOf(series),
             vevent({u"UID:weekly-1"_s, u"SUMMARY:Cours déplacé"_s,
                     u"RECURRENCE-ID;TZID=Europe/Paris:20250623T093000"_s,
                     u"DTSTART;TZID=Europe/Paris:20250624T140000"_s, u"DTEND;TZID=Europe/Paris:20250624T153000"_s})}));
        EdsCalendarStore store;
        QString error;
        const auto events = store.events(local(6, 9), local(7, 1), {series}, &error);
        QVERIFY2(events, qPrintable(error));
        QStringList seen;
        for (const CalendarEvent& e : *events)
            seen.append(e.start.toString(u"MM-dd HH:mm"_s) + u' ' + e.title.value_or(QString()));
        QCOMPARE(seen, (QStringList{u"06-09 09:30 Cours de danse"_s, u"06-24 14:00 Cours déplacé"_s,
                                    u"06-30 09:30 Cours de danse"_s}));
        QVERIFY(std::all_of(events->cbegin(), events->cend(), [](const CalendarEvent& e) { return e.recurring; }));

        // One occurrence changed on its own, another one removed: the rest of the series stays.
        CalendarEvent changed = events->first();
        changed.title = u"Cours avancé"_s;
        QVERIFY(store.saveEvent(changed));
        QVERIFY(store.removeEvent(events->last()));
        QVERIFY2(store.commit(&error), qPrintable(error));
        const auto after = EdsCalendarStore().events(local(6, 1), local(7, 10), {series}, &error);
        QVERIFY2(after, qPrintable(error));
        seen.clear();
        for (const CalendarEvent& e : *after)
            seen.append(e.start.toString(u"MM-dd HH:mm"_s) + u' ' + e.title.value_or(QString()));
        QCOMPARE(seen, (QStringList{u"06-02 09:30 Cours de danse"_s, u"06-09 09:30 Cours avancé"_s,
                                    u"06-24 14:00 Cours déplacé"_s, u"07-07 09:30 Cours de danse"_s}));
    }

    void cleanupTestCase() { session.stop(); }
};

QTEST_GUILESS_MAIN(TestEdsCalendarStore)
#include "TestEdsCalendarStore.moc"
