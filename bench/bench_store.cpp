// Load and save of a heavy planning, against the bare cost of what a save must do
// on disk: copy the previous file and write the same bytes atomically.
#include "HeavyPlanning.h"

#include "model/Store.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

Timing loadTiming, saveTiming, referenceTiming;
qint64 documentSize = 0;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    static bool written = [] {
        documentSize = heavy::writeHeavyPlanning(dir.path());
        return documentSize > 0;
    }();
    Q_UNUSED(written);
    return dir;
}

template <typename Body>
void timedDocument(benchmark::State& state, Timing& timing, Body body)
{
    timed(state, timing, body);
    state.counters["document_bytes"] = double(documentSize);
}

void BM_Load(benchmark::State& state)
{
    const QString path = folder().path();
    timedDocument(state, loadTiming, [&] {
        Store store(path);
        benchmark::DoNotOptimize(store.people().size());
        if (store.error())
            state.SkipWithError(qPrintable(*store.error()));
    });
}

void BM_Save(benchmark::State& state)
{
    Store store(folder().path());
    timedDocument(state, saveTiming, [&] {
        if (!store.save())
            state.SkipWithError("save failed");
    });
}

void BM_CopyAndAtomicWrite(benchmark::State& state)
{
    QDir dir(folder().path());
    const QString planning = dir.filePath(QStringLiteral("planning.json"));
    const QString backup = dir.filePath(QStringLiteral("planning-precedent.json"));
    QFile file(planning);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    timedDocument(state, referenceTiming, [&] {
        QFile::remove(backup);
        QFile::copy(planning, backup);
        QSaveFile out(planning);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            state.SkipWithError("write failed");
    });
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyAndAtomicWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (referenceTiming.iterations && saveTiming.iterations) {
        std::printf("document: %.2f MB\n", double(documentSize) / 1e6);
        std::printf("save / reference (copy + atomic write): %.2f\n",
                    saveTiming.perIteration() / referenceTiming.perIteration());
        std::printf("load / reference: %.2f\n", loadTiming.perIteration() / referenceTiming.perIteration());
    }
    return 0;
}
