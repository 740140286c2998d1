// Reading a 50,000-row invoice export, as a workbook and as ";" text, against the
// bare cost of inflating the workbook's two XML entries with zlib.
//   KORVANEL_BENCH_WRITE=/tmp/invoices  writes invoices.xlsx and invoices.csv there.
#include "../tests/import/ZipBuilder.h"

#include "import/TableReader.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int rowCount = 50'000;

Timing workbookTiming, csvTiming, inflateTiming;

struct Export
{
    QByteArray sheet;
    QByteArray shared;
    QByteArray workbook;
    QByteArray csv;
    QByteArray sheetStream;
    QByteArray sharedStream;
};

QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Rows shaped like the accounting service's export: every text a shared string,
// dates as day serials, amounts as numbers.
const Export& invoiceExport()
{
    static const Export data = [] {
        const QStringList header{"Date de facture", "Numéro de facture", "Nom du client", "Intitulé", "Montant HT",
                                 "Montant TTC", "Statut de la facture", "Transaction"};
        const QStringList statuses{"Payée", "Envoyée", "Impayée", "Encaissée"};
        QStringList strings;
        const auto shared = [&strings](const QString& text) { strings.append(text); return strings.size() - 1; };
        const auto column = [](int c) { return QByteArray(1, char('A' + c)); };

        Export e;
        QByteArray rows;
        QByteArray csv = "\xEF\xBB\xBF" + header.join(u';').toUtf8() + "\r\n";
        rows += "<row r=\"1\">";
        for (int c = 0; c < header.size(); ++c)
            rows += "<c r=\"" + column(c) + "1\" t=\"s\"><v>" + QByteArray::number(shared(header[c])) + "</v></c>";
        rows += "</row>";
        const QDate first(2019, 1, 1);
        for (int i = 0; i < rowCount; ++i) {
            const QByteArray r = QByteArray::number(i + 2);
            const QDate date = first.addDays(i / 30);
            const qint64 serial = QDate(1899, 12, 30).daysTo(date);
            const QString number = QString("F-%1-%2").arg(date.year()).arg(i, 5, 10, QChar('0'));
            const QString client = QString("Client %1 Productions").arg(i % 40);
            const QString title = QString("Tournage %1 au %2/%3").arg(1 + i % 20).arg(3 + i % 20).arg(1 + i % 12);
            const double ht = 250 + (i % 97) * 12.5;
            const QString status = statuses[i % statuses.size()];
            const QString transaction = i % 3 ? QString("VIR %1").arg(i) : QString();
            rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" s=\"1\"><v>" + QByteArray::number(serial) + "</v></c>";
            const QStringList texts{number, client, title};
            for (int c = 0; c < texts.size(); ++c)
                rows += "<c r=\"" + column(c + 1) + r + "\" t=\"s\"><v>" + QByteArray::number(shared(texts[c])) + "</v></c>";
            rows += "<c r=\"E" + r + "\"><v>" + QByteArray::number(ht) + "</v></c><c r=\"F" + r + "\"><v>"
                + QByteArray::number(ht * 1.2) + "</v></c>";
            rows += "<c r=\"G" + r + "\" t=\"s\"><v>" + QByteArray::number(shared(status)) + "</v></c>";
            if (!transaction.isEmpty())
                rows += "<c r=\"H" + r + "\" t=\"s\"><v>" + QByteArray::number(shared(transaction)) + "</v></c>";
            rows += "</row>";
            csv += QStringList{date.toString("dd/MM/yyyy"), number, client, title,
                               QString::number(ht).replace('.', ','), QString::number(ht * 1.2).replace('.', ','),
                               status, transaction}
                       .join(u';')
                       .toUtf8()
                + "\r\n";
        }
        e.sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\""
                  "http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
            + rows + "</sheetData></worksheet>";
        e.shared = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\""
                   "http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        for (const QString& s : strings)
            e.shared += "<si><t>" + escaped(s) + "</t></si>";
        e.shared += "</sst>";
        e.sheetStream = rawDeflate(e.sheet);
        e.sharedStream = rawDeflate(e.shared);
        // The package parts other readers need (openpyxl, for the comparison by hand).
        const QByteArray types =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "content-types\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
            "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName="
            "\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet."
            "main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd."
            "openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/><Override PartName=\"/xl/sharedStrings.xml\""
            " ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
            "spreadsheetml.styles+xml\"/></Types>";
        const QByteArray rootRels =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
            "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
            "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
        const QByteArray book =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
            "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"Factures\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
        const QByteArray bookRels =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
            "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
            "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id="
            "\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/"
            "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/></Relationships>";
        const QByteArray styles =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/"
            "spreadsheetml/2006/main\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
            "</numFmts><fonts count=\"1\"><font/></fonts><fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills><borders count=\"1\">"
            "<border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs><cellXfs count=\"2\"><xf/>"
            "<xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
        e.workbook = buildZip({{"[Content_Types].xml", types},
                               {"_rels/.rels", rootRels},
                               {"xl/workbook.xml", book},
                               {"xl/_rels/workbook.xml.rels", bookRels},
                               {"xl/styles.xml", styles},
                               {"xl/worksheets/sheet1.xml", e.sheet, true, {}, e.sheetStream},
                               {"xl/sharedStrings.xml", e.shared, true, {}, e.sharedStream}});
        e.csv = csv;
        return e;
    }();
    return data;
}

void BM_ReadTableWorkbook(benchmark::State& state)
{
    const Export& e = invoiceExport();
    timed(state, workbookTiming, [&] {
        const CellTable table = readTable(e.workbook);
        if (table.size() != rowCount + 1)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table.size());
    });
    state.counters["file_bytes"] = double(e.workbook.size());
}

void BM_ReadTableCsv(benchmark::State& state)
{
    const Export& e = invoiceExport();
    timed(state, csvTiming, [&] {
        const CellTable table = readTable(e.csv);
        if (table.size() != rowCount + 1)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table.size());
    });
    state.counters["file_bytes"] = double(e.csv.size());
}

QByteArray inflateAll(const QByteArray& stream, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return out;
}

void BM_InflateEntries(benchmark::State& state)
{
    const Export& e = invoiceExport();
    timed(state, inflateTiming, [&] {
        benchmark::DoNotOptimize(inflateAll(e.sheetStream, e.sheet.size()).size());
        benchmark::DoNotOptimize(inflateAll(e.sharedStream, e.shared.size()).size());
    });
}

BENCHMARK(BM_ReadTableWorkbook)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadTableCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InflateEntries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void writeFiles(const QString& prefix)
{
    for (const auto& [suffix, bytes] : {std::pair{".xlsx", &invoiceExport().workbook}, std::pair{".csv", &invoiceExport().csv}}) {
        QFile file(prefix + suffix);
        if (file.open(QIODevice::WriteOnly))
            file.write(*bytes);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const QByteArray prefix = qgetenv("KORVANEL_BENCH_WRITE"); !prefix.isEmpty())
        writeFiles(QString::fromLocal8Bit(prefix));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (inflateTiming.iterations && workbookTiming.iterations && csvTiming.iterations) {
        const Export& e = invoiceExport();
        std::printf("rows: %d; workbook %.2f MB (XML %.2f MB), CSV %.2f MB\n", rowCount, double(e.workbook.size()) / 1e6,
                    double(e.sheet.size() + e.shared.size()) / 1e6, double(e.csv.size()) / 1e6);
        std::printf("readTable(workbook) / inflate of its entries: %.2f\n",
                    workbookTiming.perIteration() / inflateTiming.perIteration());
        std::printf("readTable(CSV) / inflate of the workbook's entries: %.2f\n",
                    csvTiming.perIteration() / inflateTiming.perIteration());
    }
    return 0;
}
