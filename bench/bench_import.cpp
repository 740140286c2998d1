// Reading a 50,000-row invoice export, as a workbook and as ";" text, against the
// bare cost of inflating the workbook's two XML entries with zlib and libdeflate;
// hostile workbooks against plain ones of the same size; the client merge and the
// invoice plan at scale against reading their files; client files in which a stray
// quote joins everything after it into one name of 1 KiB to 16 MiB, merged and
// imported through the clients screen, against reading them; the part of a merge
// that is the same for any name: keying the known clients.
//   KORVANEL_BENCH_WRITE=/tmp/invoices  writes invoices.xlsx and invoices.csv there.
#include "../tests/import/ZipBuilder.h"

#include "HeavyPlanning.h"

#include "import/ClientRows.h"
#include "import/InvoiceMatching.h"
#include "import/InvoiceRows.h"
#include "import/TableReader.h"
#include "model/Store.h"
#include "../tests/support/ScriptedDialogs.h"
#include "team/ClientsView.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "BenchTiming.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int rowCount = 50'000;

// Each total belongs to one benchmark and adds up all its calls, trial runs included. main divides
// them in pairs.
Timing workbookTiming, csvTiming, inflateTiming, libdeflateTiming;
Timing attributesTiming, nestingTiming, plainTiming;
Timing merge2kTiming, merge20kTiming, clientFileTiming, planTiming, invoiceFileTiming;

// The sheet and the shared strings are kept both as XML and as deflate streams. The same streams
// go into the workbook and into the bare inflate benchmarks, so both sides of the ratio decompress
// the same bytes.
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
    // The HTML escapes used here, for <, >, & and the double quote, are also predefined in XML.
    return text.toHtmlEscaped().toUtf8();
}

// Rows shaped like the accounting service's export: every text a shared string,
// dates as day serials, amounts as numbers.
const Export& invoiceExport()
{
    static const Export data = [] {
        const QStringList header{"Date de facture", "Numéro de facture", "Nom du client",        "Intitulé",
                                 "Montant HT",      "Montant TTC",       "Statut de la facture", "Transaction"};
        const QStringList statuses{"Payée", "Envoyée", "Impayée", "Encaissée"};
        QStringList strings;
        // Returns the index a cell refers to, which is the place of its <si> element below. Texts
        // are not merged: a client named again gets a new entry. With 8 headings, 4 texts a row
        // and 33,333 transactions that makes 233,341 strings.
        const auto shared = [&strings](const QString& text) {
            strings.append(text);
            return strings.size() - 1;
        };
        // One letter only, so it holds for columns A to Z.
        const auto column = [](int c) { return QByteArray(1, char('A' + c)); };

        Export e;
        QByteArray rows;
        // The text starts with the UTF-8 byte order mark, as the headings contain accented
        // letters.
        QByteArray csv = "\xEF\xBB\xBF" + header.join(u';').toUtf8() + "\r\n";
        rows += "<row r=\"1\">";
        for (int c = 0; c < header.size(); ++c)
            rows += "<c r=\"" + column(c) + "1\" t=\"s\"><v>" + QByteArray::number(shared(header[c])) + "</v></c>";
        rows += "</row>";
        const QDate first(2019, 1, 1);
        for (int i = 0; i < rowCount; ++i) {
            // Row 1 is the heading and i starts at 0, so the first invoice stands in row 2.
            const QByteArray r = QByteArray::number(i + 2);
            // Thirty invoices share a date. The last row is 49,999 / 30 = 1,666 days after the
            // first, on 25 July 2023.
            const QDate date = first.addDays(i / 30);
            // Spreadsheet serials for modern dates count from 30 December 1899: 1 January 2019 is
            // 43466.
            const qint64 serial = QDate(1899, 12, 30).daysTo(date);
            const QString number = QString("F-%1-%2").arg(date.year()).arg(i, 5, 10, QChar('0'));
            const QString client = QString("Client %1 Productions").arg(i % 40);
            // For i = 25 this gives "Tournage 6 au 8/2". The last day reaches 22 at most, so it
            // exists in every month.
            const QString title = QString("Tournage %1 au %2/%3").arg(1 + i % 20).arg(3 + i % 20).arg(1 + i % 12);
            // Runs from 250 to 1,450 in steps of 12.5, so many amounts have a decimal part for the
            // readers to parse.
            const double ht = 250 + (i % 97) * 12.5;
            const QString status = statuses[i % statuses.size()];
            const QString transaction = i % 3 ? QString("VIR %1").arg(i) : QString();
            rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" s=\"1\"><v>" + QByteArray::number(serial) + "</v></c>";
            const QStringList texts{number, client, title};
            // The date already took column A, hence c + 1: these three go to B, C and D.
            for (int c = 0; c < texts.size(); ++c)
                rows += "<c r=\"" + column(c + 1) + r + "\" t=\"s\"><v>" + QByteArray::number(shared(texts[c]))
                        + "</v></c>";
            rows += "<c r=\"E" + r + "\"><v>" + QByteArray::number(ht) + "</v></c><c r=\"F" + r + "\"><v>"
                    + QByteArray::number(ht * 1.2) + "</v></c>";
            rows += "<c r=\"G" + r + "\" t=\"s\"><v>" + QByteArray::number(shared(status)) + "</v></c>";
            // Every third row has no transaction, and its cell is left out of the sheet
            // altogether. The text form keeps the empty field after its last semicolon.
            if (!transaction.isEmpty())
                rows += "<c r=\"H" + r + "\" t=\"s\"><v>" + QByteArray::number(shared(transaction)) + "</v></c>";
            rows += "</row>";
            // The same row with day-first dates and decimal commas. Fields are joined without
            // quotes, which works because none of these texts contains a semicolon, a quote or a
            // line break.
            csv += QStringList{date.toString("dd/MM/yyyy"),
                               number,
                               client,
                               title,
                               QString::number(ht).replace('.', ','),
                               QString::number(ht * 1.2).replace('.', ','),
                               status,
                               transaction}
                       .join(u';')
                       .toUtf8()
                   + "\r\n";
        }
        e.sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\""
                  "http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                  + rows + "</sheetData></worksheet>";
        e.shared = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\""
                   "http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        // Has to follow the order of the list, since the cells refer to the strings by position.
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
        // The date cells carry s="1", the second entry of cellXfs, which applies the dd/mm/yyyy
        // format. Another entry put before it would change how the dates are shown.
        const QByteArray styles =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/"
            "spreadsheetml/2006/main\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
            "</numFmts><fonts count=\"1\"><font/></fonts><fills count=\"1\"><fill><patternFill "
            "patternType=\"none\"/></fill></fills><borders count=\"1\">"
            "<border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs><cellXfs count=\"2\"><xf/>"
            "<xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
        // The two large entries are handed over with their finished streams. The names have to
        // agree with the content types and relationships above.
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
    // Fetched before the loop, so that generating the 50,000 rows is not measured.
    const Export& e = invoiceExport();
    timed(state, workbookTiming, [&] {
        const CellTable table = readTable(e.workbook);
        // The heading counts as a row, so 50,001 are expected. The check keeps a reader that stops
        // early from looking fast.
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
    // The buffer has exactly the size of the inflated XML, known beforehand, so one call can
    // finish the stream. Leaving it uninitialised keeps a needless fill out of the measured time.
    QByteArray out(size, Qt::Uninitialized);
    z_stream z{};
    // Negative window bits tell zlib to expect raw deflate data, as stored in a ZIP entry, without
    // the zlib header and checksum.
    inflateInit2(&z, -MAX_WBITS);
    // zlib declares its input pointer without const by default, although inflate only reads from
    // it.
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

void BM_InflateEntriesLibdeflate(benchmark::State& state)
{
    const Export& e = invoiceExport();
    // One decompressor serves all iterations and is freed after the loop, so its allocation is not
    // measured. The zlib version sets up its state for each stream.
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    const auto inflate = [d](const QByteArray& stream, qsizetype size) {
        QByteArray out(size, Qt::Uninitialized);
        size_t written = 0;
        libdeflate_deflate_decompress(d, stream.constData(), size_t(stream.size()), out.data(), size_t(size), &written);
        return written;
    };
    timed(state, libdeflateTiming, [&] {
        benchmark::DoNotOptimize(inflate(e.sheetStream, e.sheet.size()));
        benchmark::DoNotOptimize(inflate(e.sharedStream, e.shared.size()));
    });
    libdeflate_free_decompressor(d);
}

// A worksheet of one cell after `filler`, the filler placed where a parser meets it.
QByteArray fillerWorkbook(const QByteArray& before, const QByteArray& after)
{
    // The first filler lands inside the start tag of the cell, so it has to be attribute text. The
    // second lands between the row and the end of sheetData, so it has to be well-formed elements.
    return buildWorkbook("<worksheet><sheetData><row><c r=\"A1\"" + before + "><v>1</v></c></row>" + after
                         + "</sheetData></worksheet>");
}

const QByteArray& manyAttributesWorkbook()
{
    static const QByteArray bytes = fillerWorkbook(attributes(300'000), {});
    return bytes;
}

const QByteArray& deepWorkbook()
{
    // A million start tags followed by a million end tags: 3 MB and 4 MB of XML, with the
    // innermost element a million levels below sheetData.
    static const QByteArray bytes =
        fillerWorkbook({}, QByteArray("<x>").repeated(1'000'000) + QByteArray("</x>").repeated(1'000'000));
    return bytes;
}

// Plain rows making a workbook of about the size of the larger hostile one.
const QByteArray& plainWorkbook()
{
    static const QByteArray bytes = [] {
        QByteArray rows;
        // The size is tested before each row, so the result passes three million bytes by less
        // than one row. The texts are inline strings, which need no shared strings part.
        for (int r = 1; rows.size() < 3'000'000; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows += "<row><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\" t=\"inlineStr\"><is><t>Ligne " + n
                    + "</t></is></c></row>";
        }
        return buildWorkbook("<worksheet><sheetData>" + rows + "</sheetData></worksheet>");
    }();
    return bytes;
}

void readEachTime(benchmark::State& state, Timing& timing, const QByteArray& bytes)
{
    // The workbook arrives as a finished argument, so its construction lies before the timed loop.
    timed(state, timing, [&] { benchmark::DoNotOptimize(readTable(bytes).size()); });
    state.counters["file_bytes"] = double(bytes.size());
}

void BM_ReadManyAttributes(benchmark::State& state)
{
    readEachTime(state, attributesTiming, manyAttributesWorkbook());
}
void BM_ReadDeepNesting(benchmark::State& state)
{
    readEachTime(state, nestingTiming, deepWorkbook());
}
void BM_ReadPlainWorkbook(benchmark::State& state)
{
    readEachTime(state, plainTiming, plainWorkbook());
}

// A workbook of text cells, every one a shared string.
QByteArray sharedStringWorkbook(const CellTable& table)
{
    QByteArray rows;
    QByteArray strings;
    int count = 0;
    for (qsizetype r = 0; r < table.size(); ++r) {
        rows += "<row>";
        for (qsizetype c = 0; c < table[r].size(); ++c) {
            // Cells and strings are numbered in one sweep, row by row, so the counter matches the
            // order of the <si> elements. With four columns, cell C2 refers to string 1 * 4 + 2 =
            // 6. Column letters end at Z here too.
            rows += "<c r=\"" + QByteArray(1, char('A' + c)) + QByteArray::number(r + 1) + "\" t=\"s\"><v>"
                    + QByteArray::number(count++) + "</v></c>";
            strings += "<si><t>" + escaped(table[r][c]) + "</t></si>";
        }
        rows += "</row>";
    }
    return buildWorkbook("<worksheet><sheetData>" + rows + "</sheetData></worksheet>", "<sst>" + strings + "</sst>");
}

constexpr int manyClients = 20'000;

const QByteArray& clientFile()
{
    static const QByteArray bytes = [] {
        CellTable table{{"Raison sociale", "E-mail", "Téléphone", "Ville"}};
        for (int i = 0; i < manyClients; ++i)
            table.append({QString("Atelier %1 Nord").arg(i), QString("contact%1@example.fr").arg(i),
                          QString("04 72 %1").arg(i, 5, 10, QChar('0')), "Lyon"});
        return sharedStringWorkbook(table);
    }();
    return bytes;
}

const Archive& planning()
{
    // Generated once. The functions and benchmarks below keep references into it, which stay valid
    // for the whole run.
    static const Archive archive = heavy::heavyPlanning();
    return archive;
}

const QList<Client>& knownClients()
{
    // heavyPlanning sets the optional client list, so it can be dereferenced here.
    return *planning().clients;
}

void mergeEachTime(benchmark::State& state, Timing& timing, int count)
{
    // Both sizes come from the same file, cut to the first rows, and neither reading nor parsing
    // it is measured.
    const QList<Client> imported = parseClients(readTable(clientFile())).mid(0, count);
    // mid returns fewer entries without complaint when the list is short, so the count is checked.
    if (imported.size() != count)
        state.SkipWithError("wrong client count");
    timed(state, timing, [&] {
        const ClientMerge merge = mergeClients(knownClients(), imported, true);
        // The benchmark is meant for the case in which every imported client is new. A match with
        // a known client lowers the number added and is reported as an error.
        if (merge.added != count)
            state.SkipWithError("clients matched one another");
        benchmark::DoNotOptimize(merge.clients.size());
    });
}

void BM_MergeClients2000(benchmark::State& state)
{
    mergeEachTime(state, merge2kTiming, 2'000);
}
void BM_MergeClients20000(benchmark::State& state)
{
    mergeEachTime(state, merge20kTiming, manyClients);
}

void BM_ReadClientFile(benchmark::State& state)
{
    // Reads and parses all 20,000 clients, which makes it the counterpart of BM_MergeClients20000
    // and not of the smaller merge.
    timed(state, clientFileTiming, [&] { benchmark::DoNotOptimize(parseClients(readTable(clientFile())).size()); });
}

constexpr int planInvoices = 4'000;

// Invoices of the planning's clients over its three years: mostly days, some months.
const QByteArray& invoiceFile()
{
    static const QByteArray bytes = [] {
        CellTable table{{"Date de facture", "Numéro de facture", "Nom du client", "Intitulé", "Montant HT",
                         "Statut de la facture"}};
        const QDate first(2022, 1, 1);
        for (int i = 0; i < planInvoices; ++i) {
            // Multiplies before dividing, as the integer quotient 1,095 / 4,000 would be 0.
            // Invoice 3,999 falls on day 1,094, the last one with details.
            const QDate date = first.addDays(i * heavy::daysPerCollaborator / planInvoices);
            // The work lies five days before the invoice, so the first few titles name days in
            // December 2021, before the planning starts.
            const QDate worked = date.addDays(-5);
            // Every tenth title names a month, such as "Régie mars 2022", and the others a span of
            // days, such as "Tournage 10 au 12/3/2022", so the plan has both forms to read.
            const QString title =
                i % 10 == 0
                    ? QString("Régie %1 %2").arg(QLocale(QLocale::French).monthName(worked.month())).arg(worked.year())
                    : QString("Tournage %1 au %2/%3/%4")
                          .arg(worked.day())
                          .arg(std::min(worked.day() + 2, 28))
                          .arg(worked.month())
                          .arg(worked.year());
            // The clients are taken in turn from the 200 known ones, so each invoice carries a
            // name that exists in the planning.
            table.append({date.toString("dd/MM/yyyy"), QString("F-%1").arg(i),
                          knownClients()[i % heavy::clientCount].name, title, "1500", i % 3 ? "Payée" : "Envoyée"});
        }
        return sharedStringWorkbook(table);
    }();
    return bytes;
}

void BM_PlanInvoices(benchmark::State& state)
{
    // Parsed once outside the loop; BM_ReadInvoiceFile measures that part by itself.
    const QList<TiimeInvoice> invoices = parseTiimeInvoices(readTable(invoiceFile()));
    if (invoices.size() != planInvoices)
        state.SkipWithError("wrong invoice count");
    // One person is enough: the first has details on all 1,095 days.
    const Person& person = planning().people.first();
    timed(state, planTiming, [&] {
        const InvoicePlan plan = buildInvoicePlan(invoices, person, knownClients());
        benchmark::DoNotOptimize(plan.matches.size());
    });
}

void BM_ReadInvoiceFile(benchmark::State& state)
{
    timed(state, invoiceFileTiming,
          [&] { benchmark::DoNotOptimize(parseTiimeInvoices(readTable(invoiceFile())).size()); });
}

// A client list whose fifth name opens a quote that never closes: the rest of the
// file, `size` bytes of ordinary rows, becomes that one name.
constexpr std::array<int, 4> strayQuoteSizes{1 << 10, 1 << 16, 1 << 20, 1 << 24};
std::array<Timing, 4> strayReadTiming, strayMergeTiming, strayScreenTiming;

int sizeIndex(qint64 size)
{
    return int(std::find(strayQuoteSizes.begin(), strayQuoteSizes.end(), size) - strayQuoteSizes.begin());
}

const QByteArray& strayQuoteFile(int index)
{
    static std::array<QByteArray, 4> files;
    QByteArray& bytes = files[size_t(index)];
    if (bytes.isEmpty()) {
        bytes = "Raison sociale;E-mail;T\xC3\xA9l\xC3\xA9phone;Ville\r\n";
        for (int i = 0; i < 4; ++i)
            bytes += "Atelier " + QByteArray::number(i) + " Nord;contact" + QByteArray::number(i)
                     + "@example.fr;04 72 00 00 0" + QByteArray::number(i) + ";Lyon\r\n";
        bytes += "Soci\xC3\xA9t\xC3\xA9 \"Les Films du Nord;";
        const qsizetype start = bytes.size();
        for (int i = 0; bytes.size() - start < strayQuoteSizes[size_t(index)]; ++i)
            bytes += "Caf\xC3\xA9 " + QByteArray::number(i) + " Productions;c" + QByteArray::number(i)
                     + "@example.fr;06 12 34 56 78;Lyon\r\n";
        bytes.truncate(start + strayQuoteSizes[size_t(index)]);
    }
    return bytes;
}

void BM_ReadStrayQuoteFile(benchmark::State& state)
{
    const int index = sizeIndex(state.range(0));
    const QByteArray& bytes = strayQuoteFile(index);
    timed(state, strayReadTiming[size_t(index)], [&] { benchmark::DoNotOptimize(readTable(bytes).size()); });
}

void BM_MergeStrayQuoteFile(benchmark::State& state)
{
    const int index = sizeIndex(state.range(0));
    const CellTable table = readTable(strayQuoteFile(index));
    timed(state, strayMergeTiming[size_t(index)], [&] {
        const ClientMerge merge = mergeClients(knownClients(), parseClients(table), true);
        if (merge.added != 5)
            state.SkipWithError("the long name was not read as one client");
        benchmark::DoNotOptimize(merge.clients.size());
    });
}

// The part of every merge that no name's length changes: keying the known clients.
Timing keyKnownTiming;
void BM_MergeNothingIntoKnownClients(benchmark::State& state)
{
    timed(state, keyKnownTiming, [&] {
        const ClientMerge merge = mergeClients(knownClients(), {}, true);
        benchmark::DoNotOptimize(merge.clients.size());
    });
}

// From the import button to the confirmation, answered "Annuler".
void BM_ScreenImportStrayQuoteFile(benchmark::State& state)
{
    const int index = sizeIndex(state.range(0));
    QTemporaryDir dir;
    Store store(dir.path());
    ClientMerge known;
    known.clients = knownClients();
    store.applyClientMerge(known);
    const QString path = dir.filePath("clients.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(strayQuoteFile(index)) != strayQuoteFile(index).size())
        state.SkipWithError("cannot write the file");
    file.close();
    ScriptedDialogs dialogs;
    ClientsView view(store);
    timed(state, strayScreenTiming[size_t(index)], [&] {
        dialogs.files.enqueue(path);
        dialogs.answers.enqueue(2);
        view.importButton()->click();
    });
    if (dialogs.asked.isEmpty() || !dialogs.asked.last().text.startsWith("5 nouveaux clients"))
        state.SkipWithError("the import did not reach its confirmation");
}

void strayQuoteSizesArgs(benchmark::internal::Benchmark* b)
{
    for (const int size : strayQuoteSizes)
        b->Arg(size);
}

BENCHMARK(BM_ReadTableWorkbook)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadTableCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InflateEntries)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InflateEntriesLibdeflate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadManyAttributes)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadDeepNesting)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadPlainWorkbook)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MergeClients2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MergeClients20000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadClientFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlanInvoices)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadInvoiceFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadStrayQuoteFile)->Apply(strayQuoteSizesArgs)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_MergeStrayQuoteFile)->Apply(strayQuoteSizesArgs)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_MergeNothingIntoKnownClients)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ScreenImportStrayQuoteFile)->Apply(strayQuoteSizesArgs)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void writeFiles(const QString& prefix)
{
    // Pairs each ending with a pointer into the static export, so the large byte arrays are not
    // copied.
    for (const auto& [suffix, bytes] :
         {std::pair{".xlsx", &invoiceExport().workbook}, std::pair{".csv", &invoiceExport().csv}}) {
        // The prefix is not a folder: the ending is appended to it directly.
        QFile file(prefix + suffix);
        if (file.open(QIODevice::WriteOnly))
            file.write(*bytes);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const QByteArray prefix = qgetenv("KORVANEL_BENCH_WRITE"); !prefix.isEmpty())
        writeFiles(QString::fromLocal8Bit(prefix));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A ratio of benchmarks that ran (a filter may leave some out).
    const auto ratio = [](const char* what, const Timing& a, const Timing& b) {
        if (a.iterations && b.iterations)
            std::printf("%s: %.2f\n", what, a.perIteration() / b.perIteration());
    };
    if (workbookTiming.iterations) {
        const Export& e = invoiceExport();
        std::printf("rows: %d; workbook %.2f MB (XML %.2f MB), CSV %.2f MB\n", rowCount,
                    double(e.workbook.size()) / 1e6, double(e.sheet.size() + e.shared.size()) / 1e6,
                    double(e.csv.size()) / 1e6);
    }
    ratio("readTable(workbook) / zlib inflate of its entries", workbookTiming, inflateTiming);
    ratio("readTable(workbook) / libdeflate inflate of its entries", workbookTiming, libdeflateTiming);
    ratio("libdeflate inflate / zlib inflate", libdeflateTiming, inflateTiming);
    ratio("readTable(CSV) / zlib inflate of the workbook's entries", csvTiming, inflateTiming);
    if (plainTiming.iterations)
        std::printf("hostile workbooks %.2f and %.2f MB, plain %.2f MB\n",
                    double(manyAttributesWorkbook().size()) / 1e6, double(deepWorkbook().size()) / 1e6,
                    double(plainWorkbook().size()) / 1e6);
    ratio("300,000 attributes / plain workbook", attributesTiming, plainTiming);
    ratio("a million nested elements / plain workbook", nestingTiming, plainTiming);
    ratio("mergeClients 20,000 / 2,000", merge20kTiming, merge2kTiming);
    ratio("mergeClients 20,000 / reading their file", merge20kTiming, clientFileTiming);
    ratio("plan of 4,000 invoices over 1,095 days / reading their file", planTiming, invoiceFileTiming);
    for (size_t i = 0; i < strayQuoteSizes.size(); ++i) {
        const QByteArray size = QByteArray::number(strayQuoteSizes[i] / 1024) + " KiB";
        ratio(("parseClients + mergeClients / readTable, one name of " + size).constData(), strayMergeTiming[i],
              strayReadTiming[i]);
        ratio(("clients screen import to its confirmation / readTable, one name of " + size).constData(),
              strayScreenTiming[i], strayReadTiming[i]);
    }
    ratio("mergeClients of no client into the 200 known ones / readTable, one name of 1 KiB", keyKnownTiming,
          strayReadTiming[0]);
    return 0;
}
