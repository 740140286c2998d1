// The exported pictures, each laid out, drawn and encoded as PNG, against
// encoding the same bitmap alone: the collaborator's three months (0.75 pixel
// per point) and the team planning image (20 people over 31 days, two pixels
// per point).
#include "branding/Branding.h"
#include "model/Availability.h"
#include "model/DayKeys.h"
#include "model/Person.h"
#include "planning/CalendarExport.h"
#include "planning/ExportDocument.h"
#include "planning/PlanningImage.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

Timing monthsImage, monthsEncodeOnly, teamImage, teamEncodeOnly;

Branding& branding()
{
    // Declared before the branding, so the folder exists when the settings file is named and is
    // deleted after the branding is gone.
    static QTemporaryDir dir;
    static Branding shared(new QSettings(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat));
    return shared;
}

const QList<QDate>& month()
{
    static const QList<QDate> days = daysOfMonth(QDate(2026, 3, 1));
    return days;
}

const QList<Person>& team()
{
    // Built on the first call; later passes get the same people, with the same ids.
    static const QList<Person> people = [] {
        QList<Person> result;
        const Availability states[] = {Availability::available, Availability::tentative, Availability::unavailable};
        for (int i = 0; i < 20; ++i) {
            Person person;
            person.id = QUuid::createUuid();
            person.name = QStringLiteral("Collaborateur %1 de l’équipe").arg(i + 1);
            person.role = QStringLiteral("Métier %1").arg(i + 1);
            for (qsizetype d = 0; d < month().size(); ++d) {
                // Leaves one day in four empty, one day earlier for each next person. For the
                // second person on the sixth day, 5 + 1 = 6: 6 % 4 is 2, so the day is filled, and
                // 6 % 3 is 0, so it is available.
                if ((d + i) % 4 != 3)
                    person.days.insert(dateKey(month()[d]), states[(d + i) % 3]);
            }
            result.append(person);
        }
        return result;
    }();
    return people;
}

bool bookedOnMondays(const QUuid&, const QDate& day)
{
    // Qt counts days from Monday as 1. The person is ignored, so the whole team is booked on the
    // same days.
    return day.dayOfWeek() == 1;
}

const QList<QDate>& threeMonths()
{
    static const QList<QDate> months{QDate(2026, 3, 1), QDate(2026, 4, 1), QDate(2026, 5, 1)};
    return months;
}

const Person& collaborator()
{
    static const Person person = [] {
        // A copy of the first team member. The loop overwrites that person's March and fills every
        // day of the three months, so no cell stays empty.
        Person p = team().constFirst();
        p.email = QStringLiteral("collaborateur@atelier.fr");
        p.phone = QStringLiteral("06 12 34 56 78");
        for (const QDate& month : threeMonths()) {
            for (const QDate& day : daysOfMonth(month))
                p.days.insert(dateKey(day), allAvailabilities().at(day.day() % 3));
        }
        return p;
    }();
    return person;
}

void BM_MonthsImageRenderAndPNG(benchmark::State& state)
{
    timed(state, monthsImage, [] {
        // The arguments are statics, so passes after the first only read them.
        benchmark::DoNotOptimize(renderCalendarExport(collaborator(), threeMonths(), ExportType::png, branding()));
    });
}

void BM_MonthsImagePNGOnly(benchmark::State& state)
{
    CalendarExport picture(collaborator(), threeMonths(), branding());
    // Drawn once, outside the measurement. The scale has to be the one renderCalendarExport uses,
    // or the two benchmarks would encode bitmaps of different sizes.
    const QImage bitmap = picture.render(0.75);
    // The width is converted first, so the product is not computed in int.
    state.counters["pixels"] = double(bitmap.width()) * bitmap.height();
    timed(state, monthsEncodeOnly,
          [&] { benchmark::DoNotOptimize(encodeExportImage(bitmap, ExportType::png, 100)); });
}

void BM_TeamImageRenderAndPNG(benchmark::State& state)
{
    timed(state, teamImage, [] {
        benchmark::DoNotOptimize(renderPlanningImage(team(), month(), ExportType::png, bookedOnMondays, branding()));
    });
}

void BM_TeamImagePNGOnly(benchmark::State& state)
{
    PlanningImage picture(team(), month(), bookedOnMondays, branding());
    // Two pixels per point, to match the bitmap of BM_TeamImageRenderAndPNG.
    const QImage bitmap = picture.render(2);
    state.counters["pixels"] = double(bitmap.width()) * bitmap.height();
    timed(state, teamEncodeOnly,
          [&] { benchmark::DoNotOptimize(encodeExportImage(bitmap, ExportType::png, 95)); });
}

// The iteration counts are fixed, so the library does not search for one by running time.
BENCHMARK(BM_MonthsImageRenderAndPNG)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MonthsImagePNGOnly)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_TeamImageRenderAndPNG)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TeamImagePNGOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this comes
    // first. No display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Fonts need the application object, and the pictures need the font before their text is laid
    // out.
    loadRoundedFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter may leave out either side, and then there is nothing to divide.
    if (monthsImage.iterations && monthsEncodeOnly.iterations) {
        std::printf("three-month image, render + PNG / PNG alone: %.2f\n",
                    monthsImage.perIteration() / monthsEncodeOnly.perIteration());
    }
    if (teamImage.iterations && teamEncodeOnly.iterations) {
        std::printf("team image, render + PNG / PNG alone: %.2f\n",
                    teamImage.perIteration() / teamEncodeOnly.perIteration());
    }
    return 0;
}
