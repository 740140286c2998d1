// Start-up with the heavy planning: from process start to the main window's
// first paint, measured on child processes of this program, against the same
// start-up with an empty planning and against loading the planning alone.
#include "HeavyPlanning.h"

#include "branding/Branding.h"
#include "app/MainWindow.h"
#include "app/TessaroApp.h"
#include "model/Store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

const char* const childFlag = "--start-once";

Timing heavyStart, emptyStart, heavyLoad;
qint64 documentSize = 0;
QString self;

const QString& heavyFolder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        documentSize = heavy::writeHeavyPlanning(dir.path());
        return documentSize > 0;
    }();
    Q_UNUSED(written);
    static const QString path = dir.path();
    return path;
}

const QString& emptyFolder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// Once the window's first paint is done, tells the parent the time (on the
// steady clock, which parent and child share) and leaves.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Queued: runs once this paint, children and flush included, is over.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    const auto now = std::chrono::steady_clock::now().time_since_epoch();
                    std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// The child: start the application on the folder and leave after the first paint.
int startOnce(int argc, char** argv, const QString& folder)
{
    TessaroApp::setApplicationIdentity();
    QApplication application(argc, argv);
    Branding branding(new QSettings(folder + QStringLiteral("/prefs.ini"), QSettings::IniFormat));
    TessaroApp app(folder, branding);
    FirstPaint watcher;
    app.mainWindow()->installEventFilter(&watcher);
    app.showMainWindow();
    return application.exec();
}

// Process start to first paint; the child's teardown is not counted.
void runChildren(benchmark::State& state, Timing& timing, const QString& folder)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QProcess child;
        child.start(self, {QString::fromLatin1(childFlag), folder});
        bool stamped = false;
        const long long painted = child.waitForFinished(60'000) && child.exitCode() == 0
            ? child.readAllStandardOutput().trimmed().toLongLong(&stamped)
            : 0;
        if (!stamped) {
            state.SkipWithError("the application did not start");
            return;
        }
        timing.seconds += double(painted - std::chrono::nanoseconds(start.time_since_epoch()).count()) / 1e9;
        ++timing.iterations;
    }
}

void BM_StartHeavy(benchmark::State& state)
{
    runChildren(state, heavyStart, heavyFolder());
    state.counters["document_bytes"] = double(documentSize);
}

void BM_StartEmpty(benchmark::State& state)
{
    runChildren(state, emptyStart, emptyFolder());
}

void BM_LoadHeavy(benchmark::State& state)
{
    const QString& folder = heavyFolder();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Store store(folder);
        benchmark::DoNotOptimize(store.people().size());
        heavyLoad.seconds += double(clock.nsecsElapsed()) / 1e9;
        ++heavyLoad.iterations;
    }
}

BENCHMARK(BM_StartHeavy)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartEmpty)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadHeavy)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], childFlag) == 0) {
        return startOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (heavyStart.iterations && emptyStart.iterations && heavyLoad.iterations) {
        std::printf("document: %.2f MB\n", double(documentSize) / 1e6);
        std::printf("start-up to first paint, heavy planning: %.0f ms\n", heavyStart.perIteration() * 1e3);
        std::printf("start-up to first paint, no planning: %.0f ms\n", emptyStart.perIteration() * 1e3);
        std::printf("heavy start-up / empty start-up: %.2f\n", heavyStart.perIteration() / emptyStart.perIteration());
        std::printf("(heavy start-up - empty start-up) / heavy load: %.2f\n",
                    (heavyStart.perIteration() - emptyStart.perIteration()) / heavyLoad.perIteration());
    }
    return 0;
}
