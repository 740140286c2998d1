// The remuneration screen on the heavy planning: importing a 500-invoice export
// (reading, recognising the rows and building the plan for one collaborator of
// 1,095 days) against reading and recognising the rows alone; and one change of
// a day's type, from the picker's activation to the saved file and the refreshed
// tiles, against the save alone.
#include "HeavyPlanning.h"

#include "import/InvoiceRows.h"
#include "import/TableReader.h"
#include "model/Store.h"
#include "pay/MonthPaySection.h"
#include "pay/PayClock.h"
#include "pay/PayDayRow.h"
#include "pay/RemunerationView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

Timing importTiming, parseTiming, typeChangeTiming, saveTiming;

// The heavy planning's invoices as the accounting service exports them, ";"
// separated, with titles naming three days around each invoice's date.
QByteArray invoiceExport()
{
    QByteArray csv = "\"Date de facture\";\"Numéro de facture\";\"Nom du client\";\"Intitulé\";\"Montant HT\";"
                     "\"Montant TTC\";\"Statut de la facture\";\"Transaction\"\r\n";
    const Archive planning = heavy::heavyPlanning();
    for (const TiimeInvoice& invoice : *planning.invoices) {
        const QDate day = invoice.date.date();
        const QDate first = day.addDays(-3);
        const QString title = QStringLiteral("Tournage %1 au %2/%3")
                                  .arg(first.day())
                                  .arg(first.addDays(2).day())
                                  .arg(first.addDays(2).month(), 2, 10, QLatin1Char('0'));
        csv += QStringList{day.toString(QStringLiteral("dd/MM/yyyy")),
                           invoice.number,
                           invoice.client,
                           title,
                           QString::number(invoice.ht).replace(u'.', u','),
                           QString::number(invoice.ttc).replace(u'.', u','),
                           invoice.paid ? QStringLiteral("Payée") : QStringLiteral("Envoyée"),
                           QString()}
                   .join(u';')
                   .toUtf8()
               + "\r\n";
    }
    return csv;
}

// A folder holding the heavy planning and the export; each benchmark has its own.
struct Rig
{
    QTemporaryDir dir;
    QString exportPath;
    bool ready = false;

    Rig()
    {
        exportPath = dir.filePath(QStringLiteral("factures.csv"));
        QFile file(exportPath);
        const QByteArray bytes = invoiceExport();
        ready = heavy::writeHeavyPlanning(dir.path()) > 0 && file.open(QIODevice::WriteOnly)
                && file.write(bytes) == bytes.size();
    }
};

void BM_ImportInvoices(benchmark::State& state)
{
    Rig rig;
    Store store(rig.dir.path());
    RemunerationView view(store, false, false);
    timed(state, importTiming, [&] {
        view.importInvoices(rig.exportPath);
        if (!view.isImportConfirmationPresented())
            state.SkipWithError("no plan");
        view.setImportConfirmationPresented(false);
    });
}

void BM_ReadTableAndParse(benchmark::State& state)
{
    const QByteArray bytes = invoiceExport();
    timed(state, parseTiming, [&] {
        const QList<TiimeInvoice> invoices = parseTiimeInvoices(readTable(bytes));
        if (invoices.size() != heavy::invoiceCount)
            state.SkipWithError("invoices lost");
        benchmark::DoNotOptimize(invoices.size());
    });
}

void BM_TypeChange(benchmark::State& state)
{
    Rig rig;
    Store store(rig.dir.path());
    RemunerationView view(store, false, false);
    view.resize(1040, 720);
    view.show();
    PayDayRow* row = view.monthSection()->rows().value(0);
    if (row == nullptr) {
        state.SkipWithError("no day shown");
        return;
    }
    QLabel* intermittentTotal = view.monthSection()->tileValues().at(1);
    int index = row->typePicker()->currentIndex();
    timed(state, typeChangeTiming, [&] {
        index = 1 - index;
        const QString before = intermittentTotal->text();
        row->typePicker()->setCurrentIndex(index);
        emit row->typePicker()->activated(index);
        if (intermittentTotal->text() == before || store.error())
            state.SkipWithError("the tiles or the file did not follow");
    });
}

void BM_Save(benchmark::State& state)
{
    Rig rig;
    Store store(rig.dir.path());
    timed(state, saveTiming, [&] {
        if (!store.save())
            state.SkipWithError("save failed");
    });
}

BENCHMARK(BM_ImportInvoices)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ReadTableAndParse)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TypeChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A month of the heavy planning: every one of its days is a working day.
    setPayClock([] { return QDateTime(QDate(2023, 5, 15), QTime(10, 0)); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (importTiming.iterations && parseTiming.iterations)
        std::printf("import of %d invoices / readTable + parseTiimeInvoices: %.1f\n", heavy::invoiceCount,
                    importTiming.perIteration() / parseTiming.perIteration());
    if (typeChangeTiming.iterations && saveTiming.iterations)
        std::printf("type change (activated to saved file and tiles) / Store::save: %.2f\n",
                    typeChangeTiming.perIteration() / saveTiming.perIteration());
    return 0;
}
