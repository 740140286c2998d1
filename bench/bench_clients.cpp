// The clients screen with a large list: a key typed in "Rechercher un client"
// up to the repainted screen, and opening the screen up to its first paint,
// with 5,000 clients against the same with 50, real widgets offscreen.
#include "model/Client.h"
#include "model/Store.h"
#include "team/ClientsView.h"
#include "ui/AppStyle.h"
#include "ui/KorTheme.h"
#include "ui/SearchCapsule.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The screen's size in the main window at its minimum size, without the sidebar.
const QSize screenSize(1040, 680);

Timing key50, key5000, open50, open5000, replace50, replace5000;

QByteArray logoBytes(int seed)
{
    QImage image(240, 96, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(seed * 37 % 360, 160, 200));
    painter.drawRoundedRect(QRect(8, 8, 224, 80), 20, 20);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An imported list: names, e-mails, phones and rates; one client in ten with
// a logo of its own.
QList<Client> clientList(int count)
{
    static const QStringList words{QStringLiteral("Studio"),     QStringLiteral("Films"), QStringLiteral("Lumière"),
                                   QStringLiteral("Boréal"),     QStringLiteral("Canal"), QStringLiteral("Productions"),
                                   QStringLiteral("Télévision"), QStringLiteral("Nord"),  QStringLiteral("Océan"),
                                   QStringLiteral("Image")};
    QList<Client> clients;
    for (int i = 0; i < count; ++i) {
        Client client;
        client.name = words[i % 10] + QLatin1Char(' ') + words[(i / 10) % 10] + QStringLiteral(" %1").arg(i);
        client.email = QStringLiteral("contact%1@societe%2.fr").arg(i).arg(i % 97);
        client.phone =
            QStringLiteral("01 23 45 %1 %2").arg(i % 100, 2, 10, QLatin1Char('0')).arg(i % 89, 2, 10, QLatin1Char('0'));
        if (i % 3 == 0)
            client.dailyRate = 300 + i % 500;
        if (i % 10 == 0)
            client.logo = logoBytes(i);
        clients.append(client);
    }
    return clients;
}

struct Screen
{
    QTemporaryDir dir;
    Store store{dir.path()};

    explicit Screen(int count) { store.setClients(clientList(count)); }
};

std::unique_ptr<ClientsView> openScreen(Store& store)
{
    auto view = std::make_unique<ClientsView>(store);
    view->resize(screenSize);
    view->show();
    QCoreApplication::processEvents();
    view->repaint();
    return view;
}

// A key in the search field, alternately a letter most names hold and the
// Backspace that takes it away, up to the repainted screen.
void typeKeys(benchmark::State& state, int count, Timing& timing)
{
    Screen screen(count);
    auto view = openScreen(screen.store);
    QLineEdit* field = view->searchBar()->field();
    field->setFocus();
    bool letter = true;
    timed(state, timing, [&] {
        if (letter)
            QTest::keyClick(field, Qt::Key_O);
        else
            QTest::keyClick(field, Qt::Key_Backspace);
        letter = !letter;
        QCoreApplication::processEvents();
        view->repaint();
    });
}

void openFor(benchmark::State& state, int count, Timing& timing)
{
    Screen screen(count);
    for (auto _ : state) {
        std::unique_ptr<ClientsView> view;
        timed1(timing, [&] { view = openScreen(screen.store); });
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The whole list replaced while the screen is open, as "Tout importer" does,
// up to the repainted screen.
void replaceFor(benchmark::State& state, int count, Timing& timing)
{
    Screen screen(count);
    auto view = openScreen(screen.store);
    const QList<Client> first = screen.store.clients();
    QList<Client> second = first;
    for (Client& client : second)
        client.name += QStringLiteral(" SARL");
    bool toggle = false;
    timed(state, timing, [&] {
        screen.store.setClients(toggle ? first : second);
        toggle = !toggle;
        QCoreApplication::processEvents();
        view->repaint();
    });
}

void BM_Key50(benchmark::State& state)
{
    typeKeys(state, 50, key50);
}
void BM_Key5000(benchmark::State& state)
{
    typeKeys(state, 5000, key5000);
}
void BM_Open50(benchmark::State& state)
{
    openFor(state, 50, open50);
}
void BM_Open5000(benchmark::State& state)
{
    openFor(state, 5000, open5000);
}

void BM_Replace50(benchmark::State& state)
{
    replaceFor(state, 50, replace50);
}

void BM_Replace5000(benchmark::State& state)
{
    replaceFor(state, 5000, replace5000);
}

} // namespace

BENCHMARK(BM_Key50)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Key5000)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Open50)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Open5000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Replace50)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Replace5000)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(new AppStyle);
    loadRoundedFont();
    QApplication::setFont(textStyleFont(TextStyle::body));
    QApplication::setPalette(KorTheme::darkPalette(KorTheme::blue()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (key50.iterations && key5000.iterations)
        std::printf("key to repainted grid, 5,000 clients / 50 clients: %.2f (%.1f ms / %.1f ms)\n",
                    key5000.perIteration() / key50.perIteration(), key5000.perIteration() * 1e3,
                    key50.perIteration() * 1e3);
    if (open50.iterations && open5000.iterations)
        std::printf("opening to first paint, 5,000 clients / 50 clients: %.2f (%.1f ms / %.1f ms)\n",
                    open5000.perIteration() / open50.perIteration(), open5000.perIteration() * 1e3,
                    open50.perIteration() * 1e3);
    if (replace50.iterations && replace5000.iterations)
        std::printf("list replaced with the screen open, 5,000 clients / 50 clients: %.2f (%.1f ms / %.1f ms)\n",
                    replace5000.perIteration() / replace50.perIteration(), replace5000.perIteration() * 1e3,
                    replace50.perIteration() * 1e3);
    return 0;
}
