// A 367-day synchronisation against a calendar of 3,000 events, in memory and on a
// vdir folder, against the fetch of the same events alone.
#include "calsync/GoogleCalendarConnection.h"
#include "calsync/SyncPreferences.h"
#include "model/DayKeys.h"
#include "model/Store.h"
#include "platform/MemoryCalendarStore.h"
#include "platform/VdirCalendarStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr int eventCount = 3000;
const QDate firstDay(2025, 1, 1);
const QDate lastDay = firstDay.addDays(366);
const QString calId = QStringLiteral("google/planning");

Timing memoryRun, memoryFirstRun, memoryFetch, vdirRun, vdirFetch;

QTemporaryDir& workFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Every other day planned, half of them with details and hours.
Person plannedPerson()
{
    QRandomGenerator random(7);
    Person person;
    person.name = QStringLiteral("Lou Marin");
    person.details.emplace();
    for (const QDate& day : daysBetween(firstDay, lastDay)) {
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
        e.availability = kind < 3 ? EventAvailability::Free
                         : kind < 5 ? EventAvailability::Tentative
                                    : EventAvailability::Busy;
        if (random.bounded(3) == 0)
            e.location = QStringLiteral("Salle %1").arg(random.bounded(9));
        events.append(e);
    }
    return events;
}

// The planning, the memory calendar store and the connection, after the runs that
// bring both sides in step (what stays are the conflicts, met again on every run).
struct MemoryRig
{
    MemoryRig() : store(workFolder().path() + QStringLiteral("/memory"))
    {
        memory.setAccessStatus(CalendarAccessStatus::FullAccess);
        memory.addCalendar({calId, QStringLiteral("Planning"), QStringLiteral("Google"), true});
        const Person person = plannedPerson();
        id = person.id;
        store.upsertPerson(person);
        connection = std::make_unique<GoogleCalendarConnection>(memory);
        connection->setLink(calId, id);
        run(); // own events first, then foreign ones up to the calendar's size
        for (const CalendarEvent& e : foreignEvents(eventCount - memory.committedEvents().size()))
            memory.addEvent(e);
        run();
        run();
    }
    void run() { connection->sync(id, store, firstDay, lastDay, false); }
    bool succeeded() const { return connection->message() && connection->message()->contains(QStringLiteral("dates envoyées")); }

    Store store;
    MemoryCalendarStore memory;
    std::unique_ptr<GoogleCalendarConnection> connection;
    QUuid id;
};

MemoryRig& memoryRig()
{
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
    state.counters["events"] = double(rig.memory.committedEvents().size());
    state.SetLabel(rig.connection->message().value_or(QString()).section(QLatin1Char('\n'), 0, 0).toStdString());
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
        const auto start = std::chrono::steady_clock::now();
        connection.sync(rig.id, rig.store, firstDay, lastDay, false);
        memoryFirstRun.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++memoryFirstRun.iterations;
        state.SetLabel(connection.message().value_or(QString()).section(QLatin1Char('\n'), 0, 0).toStdString());
    }
}

void BM_FetchMemory(benchmark::State& state)
{
    MemoryRig& rig = memoryRig();
    timed(state, memoryFetch, [&] {
        const auto events = rig.memory.events(firstDay.startOfDay(), lastDay.addDays(1).startOfDay(), {calId});
        benchmark::DoNotOptimize(events->size());
    });
}

// The same on a vdir folder: the foreign events written as .ics files by another program.
struct VdirRig
{
    VdirRig() : store(workFolder().path() + QStringLiteral("/vdir-data"))
    {
        const QString root = workFolder().path() + QStringLiteral("/calendars");
        const QString folder = root + QLatin1Char('/') + calId;
        QDir().mkpath(folder);
        calendars = std::make_unique<VdirCalendarStore>(root);
        calendars->setAccessQuestion([](const QString&) { return true; });
        calendars->requestAccess({});
        QCoreApplication::processEvents();
        const Person person = plannedPerson();
        id = person.id;
        store.upsertPerson(person);
        connection = std::make_unique<GoogleCalendarConnection>(*calendars);
        connection->setLink(calId, id);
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
            text += QStringLiteral("DTSTART") + stamp(e.start) + QStringLiteral("\r\nDTEND") + stamp(e.end) + QStringLiteral("\r\n");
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
    void run() { connection->sync(id, store, firstDay, lastDay, false); }

    Store store;
    std::unique_ptr<VdirCalendarStore> calendars;
    std::unique_ptr<GoogleCalendarConnection> connection;
    QUuid id;
};

VdirRig& vdirRig()
{
    static VdirRig rig;
    return rig;
}

void BM_SyncRunVdir(benchmark::State& state)
{
    VdirRig& rig = vdirRig();
    timed(state, vdirRun, [&] { rig.run(); });
    state.SetLabel(rig.connection->message().value_or(QString()).section(QLatin1Char('\n'), 0, 0).toStdString());
}

void BM_FetchVdir(benchmark::State& state)
{
    VdirRig& rig = vdirRig();
    qsizetype count = 0;
    timed(state, vdirFetch, [&] {
        const auto events = rig.calendars->events(firstDay.startOfDay(), lastDay.addDays(1).startOfDay(), {calId});
        count = events ? events->size() : -1;
        benchmark::DoNotOptimize(count);
    });
    state.counters["events"] = double(count);
}

BENCHMARK(BM_FetchMemory)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SyncRunMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstRunMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchVdir)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SyncRunVdir)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
        std::printf("memory: first run / fetch alone: %.1f\n", memoryFirstRun.perIteration() / memoryFetch.perIteration());
    if (vdirFetch.iterations && vdirRun.iterations)
        std::printf("vdir: run / fetch alone: %.2f\n", vdirRun.perIteration() / vdirFetch.perIteration());
    return 0;
}
