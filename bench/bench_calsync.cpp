// A 367-day synchronisation against a calendar of 3,000 events, in memory and on a
// vdir folder, against the fetch of the same events alone; and a first run over 3,000
// files shaped as vdirsyncer fetches them from Google, against a fetch with nothing
// parsed yet; and the same run on a local calendar of the desktop store (EDS).
#include "calsync/GoogleCalendarConnection.h"
#include "calsync/SyncPreferences.h"
#include "model/DayKeys.h"
#include "model/Store.h"
#include "platform/EdsCalendarStore.h"
#include "platform/MemoryCalendarStore.h"
#include "platform/VdirCalendarStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include "BenchTiming.h"
#include "../tests/support/EdsSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr int eventCount = 3000;
const QDate firstDay(2025, 1, 1);
// Both ends count: 1 January 2025 plus 366 days is 2 January 2026, which makes 367 days. It is
// computed from firstDay and has to stay below it.
const QDate lastDay = firstDay.addDays(366);
// The id is also a relative path: under a vdir root it names the folder "planning" inside
// "google", so the folders are created with mkpath.
const QString calId = QStringLiteral("google/planning");

Timing memoryRun, memoryFirstRun, memoryFetch, vdirRun, vdirFetch, vdirColdFetch, googleFirstRun, googleColdFetch;
Timing edsRun, edsFetch;

QTemporaryDir& workFolder()
{
    // Created on first use and deleted at exit. The rigs call this from their constructors, so the
    // folder is complete before them and is destroyed after them.
    static QTemporaryDir dir;
    return dir;
}

// Every other day planned, half of them with details and hours.
Person plannedPerson()
{
    // The fixed seed makes each call return the same days and details, so the rigs start from
    // equal plannings. The id is not set here; callers that need a particular one assign it.
    QRandomGenerator random(7);
    Person person;
    person.name = QStringLiteral("Lou Marin");
    // The details are optional; without this the insert through the arrow below would have no map
    // to write to.
    person.details.emplace();
    for (const QDate& day : daysBetween(firstDay, lastDay)) {
        // Goes by the day of the month, so after 30 January the next planned day is 2 February: 31
        // and 1 are both odd. Over the period this leaves 180 planned days.
        if (day.day() % 2)
            continue;
        const QString key = dateKey(day);
        person.days.insert(key, Availability(random.bounded(3)));
        if (random.bounded(2)) {
            DayDetails details = defaultDayDetails(day);
            details.provider = QStringLiteral("Production n°%1").arg(random.bounded(40));
            details.location = QStringLiteral("Studio %1").arg(random.bounded(5));
            details.hasHours = random.bounded(2) == 1;
            details.notes = QStringLiteral("Prévoir le matériel lumière.");
            person.details->insert(key, details);
        }
    }
    return person;
}

// Someone else's events spread over the period: mostly timed and busy.
QList<CalendarEvent> foreignEvents(int count)
{
    QRandomGenerator random(11);
    QList<CalendarEvent> events;
    for (int i = 0; i < count; ++i) {
        const QDate day = firstDay.addDays(random.bounded(367));
        CalendarEvent e;
        e.calendarId = calId;
        e.title = QStringLiteral("Réunion %1").arg(random.bounded(200));
        if (random.bounded(5) == 0) {
            e.allDay = true;
            e.start = day.startOfDay();
            e.end = day.addDays(1).startOfDay();
        } else {
            e.start = atTimeOfDay(day, QTime(8 + random.bounded(10), 15 * random.bounded(4)));
            e.end = e.start.addSecs(3600 * (1 + random.bounded(3)));
        }
        const int kind = random.bounded(20);
        e.availability = kind < 3   ? EventAvailability::Free
                         : kind < 5 ? EventAvailability::Tentative
                                    : EventAvailability::Busy;
        if (random.bounded(3) == 0)
            e.location = QStringLiteral("Salle %1").arg(random.bounded(9));
        events.append(e);
    }
    return events;
}

// What every rig holds: a planning in a data folder of its own with the planned
// collaborator, and the connection that synchronises them with a calendar of the store.
template <typename Calendars>
struct SyncRig
{
    explicit SyncRig(const QString& dataName) : store(workFolder().path() + QLatin1Char('/') + dataName)
    {
        const Person person = plannedPerson();
        id = person.id;
        store.upsertPerson(person);
    }
    void link(std::unique_ptr<Calendars> made, const QString& calendarId)
    {
        calendars = std::move(made);
        connection = std::make_unique<GoogleCalendarConnection>(*calendars);
        connection->setLink(calendarId, id);
    }
    void run() { connection->sync(id, store, firstDay, lastDay, false); }

    Store store;
    std::unique_ptr<Calendars> calendars;
    std::unique_ptr<GoogleCalendarConnection> connection;
    QUuid id;
};

// The first line of what the last run told the user.
std::string firstLine(const GoogleCalendarConnection& connection)
{
    return connection.message().value_or(QString()).section(QLatin1Char('\n'), 0, 0).toStdString();
}

// The events of the synchronised period; -1 when the fetch fails.
qsizetype fetchedCount(CalendarStore& calendars, const QString& calendarId)
{
    const auto events = calendars.events(firstDay.startOfDay(), lastDay.addDays(1).startOfDay(), {calendarId});
    return events ? events->size() : -1;
}

// The planning, the memory calendar store and the connection, after the runs that
// bring both sides in step (what stays are the conflicts, met again on every run).
struct MemoryRig : SyncRig<MemoryCalendarStore>
{
    MemoryRig() : SyncRig(QStringLiteral("memory"))
    {
        auto memory = std::make_unique<MemoryCalendarStore>();
        memory->setAccessStatus(CalendarAccessStatus::FullAccess);
        memory->addCalendar({calId, QStringLiteral("Planning"), QStringLiteral("Google"), true});
        link(std::move(memory), calId);
        run(); // own events first, then foreign ones up to the calendar's size
        for (const CalendarEvent& e : foreignEvents(eventCount - calendars->committedEvents().size()))
            calendars->addEvent(e);
        run();
        run();
    }
    bool succeeded() const
    {
        return connection->message() && connection->message()->contains(QStringLiteral("dates envoyées"));
    }
};

MemoryRig& memoryRig()
{
    // Built on the first call and then shared: what one benchmark does to the rig is what the next
    // one finds.
    static MemoryRig rig;
    return rig;
}

void BM_SyncRunMemory(benchmark::State& state)
{
    MemoryRig& rig = memoryRig();
    timed(state, memoryRun, [&] {
        rig.run();
        if (!rig.succeeded())
            state.SkipWithError(qPrintable(rig.connection->message().value_or(QString())));
    });
    state.counters["events"] = double(rig.calendars->committedEvents().size());
    state.SetLabel(firstLine(*rig.connection));
}

// A first run: no baselines and 3,000 foreign events; the days empty in the planning are
// imported, the planned days that meet someone else's event are conflicts.
void BM_FirstRunMemory(benchmark::State& state)
{
    MemoryRig& rig = memoryRig();
    const Person person = plannedPerson();
    MemoryCalendarStore fresh;
    fresh.setAccessStatus(CalendarAccessStatus::FullAccess);
    fresh.addCalendar({calId, QStringLiteral("Planning"), QStringLiteral("Google"), true});
    for (const CalendarEvent& e : foreignEvents(eventCount))
        fresh.addEvent(e);
    for (auto _ : state) {
        state.PauseTiming();
        MemoryCalendarStore memory = fresh;
        GoogleCalendarConnection connection(memory);
        Person copy = person;
        copy.id = rig.id;
        rig.store.upsertPerson(copy);
        QSettings().remove(QStringLiteral("calendar.baselines"));
        state.ResumeTiming();
        timed1(memoryFirstRun, [&] { connection.sync(rig.id, rig.store, firstDay, lastDay, false); });
        state.SetLabel(firstLine(connection));
    }
}

void BM_FetchMemory(benchmark::State& state)
{
    MemoryRig& rig = memoryRig();
    timed(state, memoryFetch, [&] { benchmark::DoNotOptimize(fetchedCount(*rig.calendars, calId)); });
}

QString calendarsRoot(const QString& name)
{
    // The names passed in have to match the folders the rigs create: "calendars" for VdirRig,
    // "google-calendars" for GoogleRig.
    return workFolder().path() + QLatin1Char('/') + name;
}

// A store that has parsed nothing yet, as after start-up.
std::unique_ptr<VdirCalendarStore> freshStore(const QString& root)
{
    // A new object each time, so nothing is carried over from an earlier store on the same folder.
    // Access is granted as in VdirRig, and this too needs the application object from main.
    auto store = std::make_unique<VdirCalendarStore>(root);
    store->setAccessQuestion([](const QString&) { return true; });
    store->requestAccess({});
    QCoreApplication::processEvents();
    return store;
}

// The same on a vdir folder: the foreign events written as .ics files by another program.
struct VdirRig : SyncRig<VdirCalendarStore>
{
    VdirRig() : SyncRig(QStringLiteral("vdir-data"))
    {
        const QString root = calendarsRoot(QStringLiteral("calendars"));
        const QString folder = root + QLatin1Char('/') + calId;
        QDir().mkpath(folder);
        link(freshStore(root), calId);
        run();
        int n = 0;
        const int own = int(QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files).size());
        for (const CalendarEvent& e : foreignEvents(eventCount - own)) {
            auto stamp = [&](const QDateTime& t) {
                return e.allDay ? QStringLiteral(";VALUE=DATE:") + t.toString(QStringLiteral("yyyyMMdd"))
                                : QLatin1Char(':') + t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            };
            QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Autre//FR\r\nBEGIN:VEVENT\r\n"
                                          "UID:foreign-%1\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:%2\r\n")
                               .arg(n)
                               .arg(*e.title);
            text += QStringLiteral("DTSTART") + stamp(e.start) + QStringLiteral("\r\nDTEND") + stamp(e.end)
                    + QStringLiteral("\r\n");
            if (e.availability == EventAvailability::Free)
                text += QStringLiteral("TRANSP:TRANSPARENT\r\n");
            if (e.availability == EventAvailability::Tentative)
                text += QStringLiteral("X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE\r\n");
            text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
            QFile file(folder + QStringLiteral("/foreign-%1.ics").arg(n++));
            file.open(QIODevice::WriteOnly);
            file.write(text.toUtf8());
        }
        run();
        run();
    }
};

VdirRig& vdirRig()
{
    static VdirRig rig;
    return rig;
}

// Google's shape: a VTIMEZONE block, times in Paris, empty description and place,
// X-GOOGLE-* lines, a reminder, and now and then a weekly series with a moved
// occurrence.
QByteArray googleFile(const CalendarEvent& e, int n)
{
    const auto stamp = [&](const QString& name, const QDateTime& t) {
        return e.allDay
                   ? name + QStringLiteral(";VALUE=DATE:") + t.toString(QStringLiteral("yyyyMMdd"))
                   : name + QStringLiteral(";TZID=Europe/Paris:") + t.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    };
    const QString uid = QStringLiteral("%1google%2@google.com").arg(n, 6, 10, QLatin1Char('0')).arg(n * 7919);
    QStringList event{stamp(QStringLiteral("DTSTART"), e.start),
                      stamp(QStringLiteral("DTEND"), e.end),
                      QStringLiteral("DTSTAMP:20250101T080000Z"),
                      QStringLiteral("UID:") + uid,
                      QStringLiteral("CREATED:20241201T080000Z"),
                      QStringLiteral("DESCRIPTION:"),
                      QStringLiteral("LAST-MODIFIED:20241201T080000Z"),
                      QStringLiteral("LOCATION:") + e.location.value_or(QString()),
                      QStringLiteral("SEQUENCE:0"),
                      QStringLiteral("STATUS:CONFIRMED"),
                      QStringLiteral("SUMMARY:") + *e.title,
                      e.availability == EventAvailability::Free ? QStringLiteral("TRANSP:TRANSPARENT")
                                                                : QStringLiteral("TRANSP:OPAQUE"),
                      QStringLiteral("X-GOOGLE-CONFERENCE:"),
                      QStringLiteral("BEGIN:VALARM"),
                      QStringLiteral("ACTION:DISPLAY"),
                      QStringLiteral("DESCRIPTION:"),
                      QStringLiteral("TRIGGER:-P0DT0H30M0S"),
                      QStringLiteral("END:VALARM")};
    const bool weekly = n % 50 == 0 && !e.allDay;
    if (weekly)
        event.insert(2, QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=6"));
    QStringList lines{QStringLiteral("BEGIN:VCALENDAR"),
                      QStringLiteral("PRODID:-//Google Inc//Google Calendar 70.9054//EN"),
                      QStringLiteral("VERSION:2.0"),
                      QStringLiteral("CALSCALE:GREGORIAN"),
                      QStringLiteral("X-WR-CALNAME:Planning"),
                      QStringLiteral("X-WR-TIMEZONE:Europe/Paris"),
                      QStringLiteral("BEGIN:VTIMEZONE"),
                      QStringLiteral("TZID:Europe/Paris"),
                      QStringLiteral("BEGIN:DAYLIGHT"),
                      QStringLiteral("TZOFFSETFROM:+0100"),
                      QStringLiteral("TZOFFSETTO:+0200"),
                      QStringLiteral("TZNAME:CEST"),
                      QStringLiteral("DTSTART:19700329T020000"),
                      QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"),
                      QStringLiteral("END:DAYLIGHT"),
                      QStringLiteral("BEGIN:STANDARD"),
                      QStringLiteral("TZOFFSETFROM:+0200"),
                      QStringLiteral("TZOFFSETTO:+0100"),
                      QStringLiteral("TZNAME:CET"),
                      QStringLiteral("DTSTART:19701025T030000"),
                      QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU"),
                      QStringLiteral("END:STANDARD"),
                      QStringLiteral("END:VTIMEZONE"),
                      QStringLiteral("BEGIN:VEVENT")};
    lines += event;
    lines += QStringLiteral("END:VEVENT");
    if (weekly) {
        // The third occurrence moved by an hour.
        const QDateTime moved = e.start.addDays(14);
        lines += {QStringLiteral("BEGIN:VEVENT"),
                  stamp(QStringLiteral("DTSTART"), moved.addSecs(3600)),
                  stamp(QStringLiteral("DTEND"), e.end.addDays(14).addSecs(3600)),
                  QStringLiteral("DTSTAMP:20250101T080000Z"),
                  QStringLiteral("UID:") + uid,
                  stamp(QStringLiteral("RECURRENCE-ID"), moved),
                  QStringLiteral("DESCRIPTION:"),
                  QStringLiteral("LOCATION:"),
                  QStringLiteral("SEQUENCE:1"),
                  QStringLiteral("STATUS:CONFIRMED"),
                  QStringLiteral("SUMMARY:") + *e.title,
                  QStringLiteral("TRANSP:OPAQUE"),
                  QStringLiteral("END:VEVENT")};
    }
    lines += QStringLiteral("END:VCALENDAR");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// 3,000 Google files in a folder of their own, and a planning that was never
// synchronised with it.
struct GoogleRig
{
    GoogleRig() : store(workFolder().path() + QStringLiteral("/google-data"))
    {
        const QString folder = calendarsRoot(QStringLiteral("google-calendars")) + QLatin1Char('/') + calId;
        QDir().mkpath(folder);
        const QList<CalendarEvent> events = foreignEvents(eventCount);
        for (int n = 0; n < events.size(); ++n) {
            const QString name = QStringLiteral("google-%1.ics").arg(n);
            // Remembers which files belong to the calendar, so that reset can tell them from those
            // a run has added.
            files.insert(name);
            QFile file(folder + QLatin1Char('/') + name);
            file.open(QIODevice::WriteOnly);
            file.write(googleFile(events.at(n), n));
        }
        // Until here the local variable hides the member of the same name, which reset reads.
        this->folder = folder;
        // Kept in the rig so that reset can put back the same person under the same id.
        person = plannedPerson();
        store.upsertPerson(person);
    }
    // What the run before wrote goes, and the planning and the baselines are as before.
    void reset()
    {
        // The listing is a finished copy, so files can be removed while the loop goes through it.
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            if (!files.contains(name))
                QFile::remove(folder + QLatin1Char('/') + name);
        }
        // Replaces the stored person, so days imported by the previous run are gone again.
        store.upsertPerson(person);
        QSettings().remove(QStringLiteral("calendar.baselines"));
    }

    QString folder;
    QSet<QString> files;
    Person person;
    Store store;
};

GoogleRig& googleRig()
{
    static GoogleRig rig;
    return rig;
}

void BM_SyncRunVdir(benchmark::State& state)
{
    VdirRig& rig = vdirRig();
    timed(state, vdirRun, [&] { rig.run(); });
    state.SetLabel(firstLine(*rig.connection));
}

void BM_FetchVdir(benchmark::State& state)
{
    VdirRig& rig = vdirRig();
    qsizetype count = 0;
    timed(state, vdirFetch, [&] {
        count = fetchedCount(*rig.calendars, calId);
        benchmark::DoNotOptimize(count);
    });
    state.counters["events"] = double(count);
}

// A folder read by a store that has parsed nothing yet.
template <typename SetUp>
void coldFetch(benchmark::State& state, const QString& rootName, Timing& timing, SetUp setUp)
{
    qsizetype count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setUp();
        auto calendars = freshStore(calendarsRoot(rootName));
        state.ResumeTiming();
        timed1(timing, [&] { count = fetchedCount(*calendars, calId); });
    }
    state.counters["events"] = double(count);
}

void BM_FetchVdirCold(benchmark::State& state)
{
    // Called for its effect: it writes the folder read below, even when a filter has left out the
    // benchmarks that ran before.
    vdirRig();
    coldFetch(state, QStringLiteral("calendars"), vdirColdFetch, [] {});
}

void BM_FetchGoogleCold(benchmark::State& state)
{
    GoogleRig& rig = googleRig();
    // The reset removes the files that runs of BM_FirstRunGoogle have added, so the fetch reads
    // the 3,000 original ones.
    coldFetch(state, QStringLiteral("google-calendars"), googleColdFetch, [&] { rig.reset(); });
}

// A first run after start-up: nothing parsed, no baselines; the days empty in the
// planning are imported, the others sent or left as conflicts.
void BM_FirstRunGoogle(benchmark::State& state)
{
    GoogleRig& rig = googleRig();
    for (auto _ : state) {
        state.PauseTiming();
        rig.reset();
        auto calendars = freshStore(calendarsRoot(QStringLiteral("google-calendars")));
        GoogleCalendarConnection connection(*calendars);
        connection.setLink(calId, rig.person.id);
        state.ResumeTiming();
        timed1(googleFirstRun, [&] { connection.sync(rig.person.id, rig.store, firstDay, lastDay, false); });
        state.SetLabel(firstLine(connection));
    }
}

// The same planning and the same foreign events on a local calendar of the desktop
// store, EDS, started on a private session bus of the benchmark's own.
struct EdsRig : SyncRig<EdsCalendarStore>
{
    EdsRig() : SyncRig(QStringLiteral("eds-data"))
    {
        if (!EdsSession::available() || !session.start())
            return;
        const auto uid = EdsSession::peer({QStringLiteral("add-local"), QStringLiteral("Planning")});
        if (!uid)
            return;
        calendarId = EdsCalendarStore::prefix + *uid;
        link(std::make_unique<EdsCalendarStore>(), calendarId);
        run();
        const qsizetype own = fetchedCount(*calendars, calendarId);
        for (CalendarEvent e : foreignEvents(eventCount - int(std::max<qsizetype>(own, 0)))) {
            e.calendarId = calendarId;
            calendars->saveEvent(e);
        }
        calendars->commit();
        run();
        run();
    }

    EdsSession session;
    QString calendarId;
};

// Made by the first EDS benchmark only: a run filtered to other cases starts no services.
std::unique_ptr<EdsRig> edsRigMade;

EdsRig& edsRig()
{
    if (!edsRigMade)
        edsRigMade = std::make_unique<EdsRig>();
    return *edsRigMade;
}

// The rig, or none (the benchmark skipped) when EDS could not be started.
EdsRig* edsRigOrSkip(benchmark::State& state)
{
    EdsRig& rig = edsRig();
    if (rig.calendars)
        return &rig;
    state.SkipWithError("EDS is not available");
    return nullptr;
}

void BM_FetchEds(benchmark::State& state)
{
    EdsRig* rig = edsRigOrSkip(state);
    if (!rig)
        return;
    qsizetype count = 0;
    timed(state, edsFetch, [&] {
        count = fetchedCount(*rig->calendars, rig->calendarId);
        benchmark::DoNotOptimize(count);
    });
    state.counters["events"] = double(count);
}

void BM_SyncRunEds(benchmark::State& state)
{
    EdsRig* rig = edsRigOrSkip(state);
    if (!rig)
        return;
    timed(state, edsRun, [&] { rig->run(); });
    state.SetLabel(firstLine(*rig->connection));
}

// Ten years of a Google calendar, 20,000 files, and a planning synchronised over one
// year of them: the steady run against a cold fetch of the year, and what stays resident.
constexpr int tenYearFiles = 20000;
Timing tenYearSteadyRun, tenYearColdFetch, yearColdFetch;
qint64 tenYearResidentBefore = 0, tenYearResidentAfter = 0;

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The events of ten years around the synchronised one, a Google file each; `yearOnly`
// keeps those of the synchronised year alone.
void writeTenYears(const QString& folder, bool yearOnly)
{
    QDir().mkpath(folder);
    QRandomGenerator random(13);
    const QDate from = firstDay.addYears(-5);
    const int days = int(from.daysTo(firstDay.addYears(5)));
    const QList<CalendarEvent> shapes = foreignEvents(tenYearFiles);
    for (int n = 0; n < tenYearFiles; ++n) {
        CalendarEvent e = shapes.at(n);
        const qint64 shift = firstDay.daysTo(from.addDays(random.bounded(days))) - firstDay.daysTo(e.start.date());
        e.start = e.allDay ? e.start.date().addDays(shift).startOfDay() : e.start.addDays(shift);
        e.end = e.allDay ? e.end.date().addDays(shift).startOfDay() : e.end.addDays(shift);
        if (yearOnly && (e.start.date() < firstDay || e.start.date() > lastDay))
            continue;
        QFile file(folder + QStringLiteral("/ten-%1.ics").arg(n));
        file.open(QIODevice::WriteOnly);
        file.write(googleFile(e, n));
    }
}

struct TenYearRig : SyncRig<VdirCalendarStore>
{
    TenYearRig() : SyncRig(QStringLiteral("ten-data"))
    {
        writeTenYears(calendarsRoot(QStringLiteral("ten-calendars")) + QLatin1Char('/') + calId, false);
        writeTenYears(calendarsRoot(QStringLiteral("year-calendars")) + QLatin1Char('/') + calId, true);
        tenYearResidentBefore = residentKiB();
        link(freshStore(calendarsRoot(QStringLiteral("ten-calendars"))), calId);
        run();
        run();
    }
};

TenYearRig& tenYearRig()
{
    static TenYearRig rig;
    return rig;
}

void BM_SteadyRunTenYears(benchmark::State& state)
{
    TenYearRig& rig = tenYearRig();
    timed(state, tenYearSteadyRun, [&] { rig.run(); });
    tenYearResidentAfter = residentKiB();
    state.counters["resident_MiB"] = double(tenYearResidentAfter) / 1024;
    state.SetLabel(firstLine(*rig.connection));
}

void BM_FetchTenYearsCold(benchmark::State& state)
{
    tenYearRig();
    coldFetch(state, QStringLiteral("ten-calendars"), tenYearColdFetch, [] {});
}

// The same year's files alone in a folder.
void BM_FetchYearCold(benchmark::State& state)
{
    tenYearRig();
    coldFetch(state, QStringLiteral("year-calendars"), yearColdFetch, [] {});
}

BENCHMARK(BM_FetchMemory)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SyncRunMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstRunMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchVdir)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SyncRunVdir)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchVdirCold)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchGoogleCold)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstRunGoogle)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchEds)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SyncRunEds)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SteadyRunTenYears)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchTenYearsCold)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchYearCold)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Paris");
    tzset();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KorvanelCalendarBench"));
    QCoreApplication::setApplicationName(QStringLiteral("KorvanelCalendarBench"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, workFolder().path() + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, workFolder().path() + QStringLiteral("/config"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (memoryFetch.iterations && memoryRun.iterations)
        std::printf("memory: run / fetch alone: %.1f\n", memoryRun.perIteration() / memoryFetch.perIteration());
    if (memoryFetch.iterations && memoryFirstRun.iterations)
        std::printf("memory: first run / fetch alone: %.1f\n",
                    memoryFirstRun.perIteration() / memoryFetch.perIteration());
    if (vdirFetch.iterations && vdirRun.iterations)
        std::printf("vdir: steady run / fetch of parsed files: %.2f\n",
                    vdirRun.perIteration() / vdirFetch.perIteration());
    if (vdirColdFetch.iterations && vdirRun.iterations)
        std::printf("vdir: steady run / fetch with nothing parsed: %.2f (steady run %.0f ms)\n",
                    vdirRun.perIteration() / vdirColdFetch.perIteration(), 1000 * vdirRun.perIteration());
    if (googleColdFetch.iterations && googleFirstRun.iterations)
        std::printf("google files: first run / fetch with nothing parsed: %.2f\n",
                    googleFirstRun.perIteration() / googleColdFetch.perIteration());
    if (edsFetch.iterations && edsRun.iterations)
        std::printf("eds: steady run / fetch: %.2f (steady run %.0f ms)\n",
                    edsRun.perIteration() / edsFetch.perIteration(), 1000 * edsRun.perIteration());
    if (edsFetch.iterations && vdirFetch.iterations)
        std::printf("eds fetch / vdir fetch of the same events: %.2f\n",
                    edsFetch.perIteration() / vdirFetch.perIteration());
    if (edsRigMade)
        edsRigMade->session.stop();
    if (tenYearSteadyRun.iterations && tenYearColdFetch.iterations)
        std::printf("ten years: steady run / cold fetch of the year over the 20,000 files: %.2f\n",
                    tenYearSteadyRun.perIteration() / tenYearColdFetch.perIteration());
    if (tenYearSteadyRun.iterations && yearColdFetch.iterations)
        std::printf("ten years: steady run / cold fetch of the year's files alone: %.2f\n",
                    tenYearSteadyRun.perIteration() / yearColdFetch.perIteration());
    if (tenYearResidentAfter > 0)
        std::printf("ten years: resident before the first run %.0f MiB, after the runs %.0f MiB\n",
                    double(tenYearResidentBefore) / 1024, double(tenYearResidentAfter) / 1024);
    return 0;
}
