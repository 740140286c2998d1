// The team planning image (20 people over 31 days, two pixels per point):
// laying it out and drawing it, then encoding it as PNG, against encoding the
// same bitmap alone.
#include "branding/Branding.h"
#include "model/DayKeys.h"
#include "model/Person.h"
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

Timing teamImage, teamEncodeOnly;

Branding& branding()
{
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
    static const QList<Person> people = [] {
        QList<Person> result;
        const Availability states[] = {Availability::available, Availability::tentative, Availability::unavailable};
        for (int i = 0; i < 20; ++i) {
            Person person;
            person.id = QUuid::createUuid();
            person.name = QStringLiteral("Collaborateur %1 de l’équipe").arg(i + 1);
            person.role = QStringLiteral("Métier %1").arg(i + 1);
            for (qsizetype d = 0; d < month().size(); ++d) {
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
    return day.dayOfWeek() == 1;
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
    const QImage bitmap = picture.render(2);
    state.counters["pixels"] = double(bitmap.width()) * bitmap.height();
    timed(state, teamEncodeOnly,
          [&] { benchmark::DoNotOptimize(encodeExportImage(bitmap, ExportType::png, 95)); });
}

BENCHMARK(BM_TeamImageRenderAndPNG)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TeamImagePNGOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    loadRoundedFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (teamImage.iterations && teamEncodeOnly.iterations) {
        std::printf("team image, render + PNG / PNG alone: %.2f\n",
                    teamImage.perIteration() / teamEncodeOnly.perIteration());
    }
    return 0;
}
