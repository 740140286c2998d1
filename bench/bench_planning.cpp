// The planning screen on a heavy planning, collaborator 0 on March 2024, one
// day open: a key typed in the notes until the key event returns (the panel
// saves the whole planning at each key), against Store::save() of the same
// store; and the three months drawn into an image at one and two device pixels
// per point, against drawing a plain widget of the same size.
#include "HeavyPlanning.h"

#include "branding/Branding.h"
#include "model/Store.h"
#include "planning/DayDetailPanel.h"
#include "planning/PlanningView.h"
#include "platform/MailService.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KorTheme.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Filled by the timed() calls and read back in main() once the run is over. A Timing with no
// iterations, as when a filter leaves its benchmark out, makes main() drop the ratio that needs
// it.
Timing keyInNotes, storeSave, rowAt1, rowAt2, plainAt1, plainAt2;
qint64 documentSize = 0;

// Members are destroyed in reverse order: the view goes before the branding and the store it was
// built on, and the folder goes last. The two raw pointers are borrowed from the view's widgets
// and must not outlive it.
struct Screen
{
    QTemporaryDir dir;
    std::unique_ptr<Store> store;
    std::unique_ptr<Branding> branding;
    std::unique_ptr<PlanningView> view;
    QWidget* monthsRow = nullptr;
    QWidget* notes = nullptr;

    Screen()
    {
        // The planning has to be on disk before the store is constructed on the folder.
        documentSize = heavy::writeHeavyPlanning(dir.path());
        store = std::make_unique<Store>(dir.path());
        branding = std::make_unique<Branding>(
            new QSettings(dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat));
        view = std::make_unique<PlanningView>(*store, *branding, MailService::instance());
        view->resize(1040, 720);
        const QDate today = QDate::currentDate();
        // The step counts from the current month: run in January 2025, (2024 - 2025) * 12 + (3 -
        // 1) gives -10, ten months back to March 2024.
        view->stepMonth((2024 - today.year()) * 12 + (3 - today.month()));
        view->show();
        // Lets the events pending after show() run, so that the months row is laid out before its
        // size is used.
        QApplication::processEvents();
        monthsRow = view->findChild<QWidget*>(QStringLiteral("monthsRow"));
        view->selectDay(QDate(2024, 3, 12), Qt::NoModifier);
        // With another kind of panel, notes stays null and BM_KeyInNotes skips itself with an
        // error.
        if (auto* panel = qobject_cast<DayDetailPanel*>(view->panel())) {
            notes = panel->notesField();
            notes->setFocus();
        }
    }
};

// Made in main(), and gone before the application object.
std::unique_ptr<Screen> shared;

// Valid only between the creation and the reset of shared in main(), which enclose the benchmark
// run.
Screen& screen()
{
    return *shared;
}

void BM_KeyInNotes(benchmark::State& state)
{
    QWidget* notes = screen().notes;
    if (!notes) {
        state.SkipWithError("no day panel");
        return;
    }
    // A letter then its removal, so the notes keep their length.
    bool letter = true;
    timed(state, keyInNotes, [&] {
        // The press and the release are delivered inside this call, so whatever their handlers do
        // directly is timed.
        QTest::keyClick(notes, letter ? Qt::Key_A : Qt::Key_Backspace);
        letter = !letter;
    });
    state.counters["document_bytes"] = double(documentSize);
}

void BM_StoreSave(benchmark::State& state)
{
    timed(state, storeSave, [] {
        // A failed save ends the whole program, since the key ratio would have no sound reference.
        if (!screen().store->save())
            std::abort();
    });
    state.counters["document_bytes"] = double(documentSize);
}

void renderInto(benchmark::State& state, Timing& timing, QWidget* widget, qreal ratio)
{
    // The image is sized in device pixels: a widget of 1000 by 600 points at ratio 2 gets 2000 by
    // 1200, and the device pixel ratio set next keeps the painting in points.
    QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    state.counters["pixels"] = double(image.width()) * image.height();
    timed(state, timing, [&] {
        // Each pass starts from the same black image; the fill is timed for the row and the plain
        // widget alike, so it weighs on both sides of the ratio.
        image.fill(Qt::black);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    });
}

void BM_MonthsRow(benchmark::State& state)
{
    const qreal ratio = qreal(state.range(0));
    renderInto(state, ratio == 1 ? rowAt1 : rowAt2, screen().monthsRow, ratio);
}

void BM_PlainWidget(benchmark::State& state)
{
    const qreal ratio = qreal(state.range(0));
    QWidget plain;
    // The same size as the row gives the same pixel count, which the comparison relies on.
    plain.resize(screen().monthsRow->size());
    renderInto(state, ratio == 1 ? plainAt1 : plainAt2, &plain, ratio);
}

BENCHMARK(BM_KeyInNotes)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_MonthsRow)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainWidget)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

double ratio(const Timing& measured, const Timing& reference)
{
    // A reference without measured time yields 0 instead of a division by zero; 11 ms against 10
    // ms yields 1.1.
    return reference.perIteration() > 0 ? measured.perIteration() / reference.perIteration() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is read when QApplication is constructed, so it must be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Paris");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    loadRoundedFont();
    QApplication::setFont(textStyleFont(TextStyle::body));
    QApplication::setPalette(KorTheme::darkPalette(KorTheme::blue()));
    // Built after the font and palette are set, so the widgets start with them, and before the
    // benchmarks, which all share this one screen.
    shared = std::make_unique<Screen>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.reset();
    std::printf("planning file: %lld bytes\n", static_cast<long long>(documentSize));
    if (keyInNotes.iterations && storeSave.iterations)
        std::printf("key in the notes / Store::save(): %.3f (goal <= 1.10)\n", ratio(keyInNotes, storeSave));
    if (rowAt1.iterations && plainAt1.iterations)
        std::printf("months row / plain widget, ratio 1: %.2f\n", ratio(rowAt1, plainAt1));
    if (rowAt2.iterations && plainAt2.iterations)
        std::printf("months row / plain widget, ratio 2: %.2f (goal <= 50)\n", ratio(rowAt2, plainAt2));
    return 0;
}
