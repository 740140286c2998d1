// Load and save of a heavy planning, against the bare cost of what they must do:
// for the load, Qt's own JSON parsing of the same bytes (no records built); for
// the save, an atomic write of the same bytes, and that write after a copy of the
// previous file.
#include "HeavyPlanning.h"

#include "model/Store.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Filled by the benchmarks and read by main once they have run, so they live at file scope.
Timing loadTiming, parseTiming, saveTiming, encodeTiming, writeTiming, referenceTiming;
// Stays 0 until the first call of folder() writes the planning.
qint64 documentSize = 0;

// The first call creates the directory and writes the planning into it; later calls return the
// same directory, so the benchmarks share one file. The static's destructor removes it at exit.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    // A static initialiser runs once, which keeps the costly generation from being repeated. It
    // must follow dir, whose path it uses.
    static bool written = [] {
        documentSize = heavy::writeHeavyPlanning(dir.path());
        return documentSize > 0;
    }();
    Q_UNUSED(written);
    return dir;
}

QString planningPath()
{
    return QDir(folder().path()).filePath(QStringLiteral("planning.json"));
}

QByteArray planningBytes()
{
    // The bytes are held in memory so that the parse and write benchmarks leave the reading of the
    // file out of their timed bodies.
    QFile file(planningPath());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

template <typename Body>
void timedDocument(benchmark::State& state, Timing& timing, Body body)
{
    timed(state, timing, body);
    // Read after the run, when the caller has already gone through folder() and the size is known.
    state.counters["document_bytes"] = double(documentSize);
}

bool atomicWrite(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target at commit. A failed open or a
    // short write stops the chain before commit, and the previous file stays as it was.
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

void BM_Load(benchmark::State& state)
{
    // Called outside the timed body, otherwise the first load would also pay for generating the
    // planning.
    const QString path = folder().path();
    timedDocument(state, loadTiming, [&] {
        // A new store each round makes every round load the file again; its destruction is part of
        // the body too.
        Store store(path);
        benchmark::DoNotOptimize(store.people().size());
        if (store.error())
            state.SkipWithError(qPrintable(*store.error()));
    });
}

void BM_QJsonDocumentParse(benchmark::State& state)
{
    folder();
    const QByteArray bytes = planningBytes();
    timedDocument(state, parseTiming, [&] {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        benchmark::DoNotOptimize(document.isObject());
        if (error.error != QJsonParseError::NoError)
            state.SkipWithError("parse failed");
    });
}

void BM_Save(benchmark::State& state)
{
    // Loaded once, ahead of the timing: the body holds the save alone.
    Store store(folder().path());
    timedDocument(state, saveTiming, [&] {
        if (!store.save())
            state.SkipWithError("save failed");
    });
}

// The part of a save that is not file work: the planning encoded alone.
void BM_Encode(benchmark::State& state)
{
    const Store store(folder().path());
    // Assembled once from the store's lists, so the body covers toJson() and not the gathering of
    // its input.
    const Archive archive{store.people(), store.missions(), store.clients(), store.revenueHistory(),
                          store.expenses(), store.invoices()};
    timedDocument(state, encodeTiming, [&] {
        const auto bytes = archive.toJson();
        benchmark::DoNotOptimize(bytes->size());
    });
}

void BM_AtomicWrite(benchmark::State& state)
{
    folder();
    const QByteArray bytes = planningBytes();
    const QString planning = planningPath();
    // The file is overwritten with its own bytes, so benchmarks that run later find the same
    // content.
    timedDocument(state, writeTiming, [&] {
        if (!atomicWrite(planning, bytes))
            state.SkipWithError("write failed");
    });
}

void BM_CopyAndAtomicWrite(benchmark::State& state)
{
    folder();
    const QByteArray bytes = planningBytes();
    const QString planning = planningPath();
    const QString backup = QDir(folder().path()).filePath(QStringLiteral("planning-precedent.json"));
    timedDocument(state, referenceTiming, [&] {
        // QFile::copy refuses to overwrite. Without this removal, the copy would fail from the
        // second round on and the reference would no longer include its cost.
        QFile::remove(backup);
        QFile::copy(planning, backup);
        if (!atomicWrite(planning, bytes))
            state.SkipWithError("write failed");
    });
}

// Benchmarks run in the order they are registered, each for at least two seconds.
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QJsonDocumentParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyAndAtomicWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Decimal megabytes: 2,500,000 bytes print as 2.50.
    std::printf("document: %.2f MB\n", double(documentSize) / 1e6);
    // A command-line filter can leave benchmarks out, so a ratio is printed only when both of its
    // timings hold iterations. A load of 30 ms against a parse of 20 ms prints 1.50.
    if (loadTiming.iterations && parseTiming.iterations)
        std::printf("load / QJsonDocument parse of the same bytes: %.2f\n",
                    loadTiming.perIteration() / parseTiming.perIteration());
    if (saveTiming.iterations && writeTiming.iterations)
        std::printf("save / atomic write of the same bytes: %.2f\n",
                    saveTiming.perIteration() / writeTiming.perIteration());
    // With a save of 50 ms, an encoding of 20 ms and a write of 25 ms, this prints 1.20.
    if (saveTiming.iterations && encodeTiming.iterations && writeTiming.iterations)
        std::printf("file work of a save (save - encoding) / atomic write: %.2f\n",
                    (saveTiming.perIteration() - encodeTiming.perIteration()) / writeTiming.perIteration());
    if (referenceTiming.iterations && saveTiming.iterations)
        std::printf("save / reference (copy + atomic write): %.2f\n",
                    saveTiming.perIteration() / referenceTiming.perIteration());
    if (referenceTiming.iterations && loadTiming.iterations)
        std::printf("load / reference: %.2f\n", loadTiming.perIteration() / referenceTiming.perIteration());
    return 0;
}
