#include "TablePrinting.h"
#include "import/TableReader.h"
#include "import/WorkbookReader.h"
#include "import/XLSXParser.h"

#include "ZipBuilder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using Rows = CellTable;
using OptionalRows = std::optional<CellTable>;
Q_DECLARE_METATYPE(OptionalRows)
Q_DECLARE_METATYPE(ZipEntrySpec)

namespace {

// Inserts the given rows unescaped, so a case can supply broken markup. The result starts with the
// XML declaration and ends with the closed root element, which lets callers test what happens when
// something is put before or after a complete document.
QByteArray sheet(const QByteArray& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           + rows + "</sheetData></worksheet>";
}

// Cells refer to these by zero-based position: 0 is "Nom", 1 is "Atelier Nord" joined from two
// formatted runs, and 2 is " Lyon " with its outer spaces.
const QByteArray threeStrings = "<sst><si><t>Nom</t></si><si><r><rPr><b/></rPr><t>Atelier </t></r>"
                                "<r><t>Nord</t></r></si><si><t xml:space=\"preserve\"> Lyon </t></si></sst>";

// A missing fixture aborts the whole run, since returning empty bytes would make it look like a
// reader failure.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return file.readAll();
}

} // namespace

class TestWorkbookReader : public QObject
{
    Q_OBJECT

private slots:
    void columnIndex_data();
    void columnIndex();
    void worksheet_data();
    void worksheet();
    void refusedWorksheet_data();
    void refusedWorksheet();
    void brokenSharedStringsKeepEarlierStrings();
    void unreadableSharedStrings_data();
    void unreadableSharedStrings();
    void missingParts();
    void cellsReadInPlace_data();
    void cellsReadInPlace();
    void thirdPartyWorkbooks_data();
    void thirdPartyWorkbooks();
};

// Letters are read as a base-26 number with A as 1, then shifted to start at zero: AA is 26 + 1 -
// 1 = 26, and XFD is 24 * 676 + 6 * 26 + 4 - 1 = 16383. The row digits play no part, and a
// reference without letters gives -1.
void TestWorkbookReader::columnIndex_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<qint64>("index");
    QTest::newRow("A1") << "A1" << qint64(0);
    QTest::newRow("Z9") << "Z9" << qint64(25);
    QTest::newRow("AA3") << "AA3" << qint64(26);
    QTest::newRow("lower case") << "a1" << qint64(0);
    QTest::newRow("XFD is the last column") << "XFD7" << qint64(16383);
    QTest::newRow("digits only") << "12" << qint64(-1);
    QTest::newRow("non-ASCII letter counts as A") << QString(QChar(0xC9)) + "1" << qint64(0);
    // Twenty letters stand for a number around 2 * 10^28, far beyond 64 bits. The result has to
    // stop at the limit, as an overflow could wrap round to a valid column.
    QTest::newRow("twenty letters saturate") << "ZZZZZZZZZZZZZZZZZZZZ1" << XLSXParser::maxColumns;
}

void TestWorkbookReader::columnIndex()
{
    QFETCH(QString, reference);
    QFETCH(qint64, index);
    QCOMPARE(XLSXParser::columnIndex(reference), index);
}

void TestWorkbookReader::worksheet_data()
{
    QTest::addColumn<QByteArray>("sheetXml");
    QTest::addColumn<std::optional<QByteArray>>("sharedXml");
    QTest::addColumn<OptionalRows>("rows");
    const std::optional<QByteArray> none;

    // Values come through as stored: the boolean stays "1", and the styled cell keeps its serial
    // number 45292 instead of becoming a formatted date.
    QTest::newRow("shared, inline, number, boolean, date serial")
        << sheet(
               "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>Ville</t></is></c>"
               "<c r=\"C1\"><v>12.5</v></c><c r=\"D1\" t=\"b\"><v>1</v></c><c r=\"E1\" s=\"3\"><v>45292</v></c></row>")
        << std::optional(threeStrings) << OptionalRows(Rows{{"Nom", "Ville", "12.5", "1", "45292"}});
    QTest::newRow("rich runs join; preserved spaces stay")
        << sheet("<row><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>2</v></c></row>")
        << std::optional(threeStrings) << OptionalRows(Rows{{"Atelier Nord", " Lyon "}});
    // An index that cannot be resolved leaves the cell's raw text in place. "+1" does parse as a
    // number, so it resolves to entry 1.
    QTest::newRow("shared index out of range, negative, not a number")
        << sheet(
               "<row><c r=\"A1\" t=\"s\"><v>7</v></c><c r=\"B1\" t=\"s\"><v>-1</v></c><c r=\"C1\" t=\"s\"><v>1x</v></c>"
               "<c r=\"D1\" t=\"s\"><v>+1</v></c></row>")
        << std::optional(threeStrings) << OptionalRows(Rows{{"7", "-1", "1x", "Atelier Nord"}});
    QTest::newRow("without shared strings, s cells keep their index")
        << sheet("<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>x</t></is></c></row>") << none
        << OptionalRows(Rows{{"0", "x"}});
    // A cell without a reference goes one column after the cell before it: after E1, at index 4,
    // the value 6 lands at index 5. Each new row starts again at column A, and the second row is
    // padded to the six columns of the first.
    QTest::newRow("cells without reference follow the previous cell")
        << sheet("<row><c><v>1</v></c><c><v>2</v></c><c r=\"E1\"><v>5</v></c><c><v>6</v></c></row>"
                 "<row><c><v>a</v></c></row>")
        << none << OptionalRows(Rows{{"1", "2", "", "", "5", "6"}, {"a", "", "", "", "", ""}});
    // The jump from row 2 to row 5 adds no blank rows in between. The empty row element itself
    // still counts, giving a row padded to the table's width of three.
    QTest::newRow("row numbers are not read; short rows padded")
        << sheet("<row r=\"1\"><c r=\"C1\"><v>c</v></c></row><row r=\"2\"><c r=\"A2\"><v>a</v></c></row>"
                 "<row r=\"5\"/>")
        << none << OptionalRows(Rows{{"", "", "c"}, {"a", "", ""}, {"", "", ""}});
    QTest::newRow("same column twice keeps the last")
        << sheet("<row><c r=\"A1\"><v>x</v></c><c r=\"A1\"><v>y</v></c></row>") << none << OptionalRows(Rows{{"y"}});
    // In the first row, A and B are each written twice and the later values win. The second row
    // puts the same four texts in four separate columns, so it shows that overwriting a cell did
    // not alter a text used again later. It also widens the first row to four cells.
    QTest::newRow("a column named again after another keeps the last; the first texts stay theirs")
        << sheet("<row><c r=\"A1\"><v>x</v></c><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"A1\" t=\"s\"><v>2</v></c>"
                 "<c r=\"B1\"><v>y</v></c></row><row><c r=\"A2\"><v>x</v></c><c r=\"B2\" t=\"s\"><v>0</v></c>"
                 "<c r=\"C2\" t=\"s\"><v>2</v></c><c r=\"D2\"><v>y</v></c></row>")
        << std::optional(threeStrings) << OptionalRows(Rows{{" Lyon ", "y", "", ""}, {"x", "Nom", " Lyon ", "y"}});
    QTest::newRow("cell without value, formula keeps cached value")
        << sheet("<row><c r=\"A1\"/><c r=\"B1\"><f>1+1</f><v>2</v></c></row>") << none << OptionalRows(Rows{{"", "2"}});
    // XFE is index 16384, one past the last column. Dropped cells must not widen the row either,
    // or a single stray reference would pad the table to thousands of columns.
    QTest::newRow("reference beyond XFD is dropped") << sheet(
        "<row><c r=\"A1\"><v>a</v></c><c r=\"XFE1\"><v>far</v></c><c r=\"ZZZZZZZZZZZZZZZZ1\"><v>x</v></c></row>")
                                                     << none << OptionalRows(Rows{{"a"}});
    // Elements are matched by their full written name, so x:row is not a row. The document is
    // still well-formed, hence an empty table and not a refusal.
    QTest::newRow("prefixed names are other elements")
        << QByteArray("<x:worksheet xmlns:x=\"urn:x\"><x:sheetData><x:row><x:c r=\"A1\"><x:v>1</x:v></x:c></x:row>"
                      "</x:sheetData></x:worksheet>")
        << none << OptionalRows(Rows{});
    QTest::newRow("entity and character references")
        << sheet("<row><c r=\"A1\" t=\"inlineStr\"><is><t>R&amp;D&#10;&#xE9;</t></is></c></row>") << none
        << OptionalRows(Rows{{"R&D\né"}});
    // E1 and H9 would make the table five or eight columns wide if cells outside a row counted.
    QTest::newRow("cells outside any row widen no row")
        << sheet("<c r=\"E1\"><v>x</v></c><row><c r=\"A1\"><v>a</v></c></row><c r=\"H9\"><v>y</v></c>") << none
        << OptionalRows(Rows{{"a"}});
    QTest::newRow("CDATA, comments and processing instructions") << sheet(
        "<row><!-- note --><c r=\"A1\" t=\"inlineStr\"><?pi data?><is><t><![CDATA[a<b & c]]></t></is></c></row>")
                                                                 << none << OptionalRows(Rows{{"a<b & c"}});
    // XML requires both CR LF and a lone CR to be passed on as one LF.
    QTest::newRow("line ends read as LF")
        << sheet("<row><c r=\"A1\" t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c></row>") << none
        << OptionalRows(Rows{{"a\nb\nc"}});
    // The reference &#83; is the letter S, so the type is recognised as inlineStr only if
    // references in attribute values are resolved first.
    QTest::newRow("attribute values in single quotes, with references")
        << sheet("<row><c r='B1' t='inline&#83;tr'><is><t>x</t></is></c></row>") << none
        << OptionalRows(Rows{{"", "x"}});
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + sheet("<row><c r=\"A1\"><v>1</v></c></row>") << none
                                     << OptionalRows(Rows{{"1"}});
    // With r itself, the 63 extra attributes make exactly 64, the largest number accepted. The
    // refused cases hold the counterpart with one more.
    QTest::newRow("64 attributes on one element")
        << sheet("<row><c r=\"A1\"" + attributes(63) + "><v>1</v></c></row>") << none << OptionalRows(Rows{{"1"}});
    // The root counts as a level, so 511 nested elements reach the limit of 512.
    QTest::newRow("512 levels of elements")
        << "<worksheet>" + QByteArray("<x>").repeated(511) + QByteArray("</x>").repeated(511) + "</worksheet>" << none
        << OptionalRows(Rows{});
    // Blank rows are kept only when some cell gives the table a width; here there is none, so no
    // rows remain.
    QTest::newRow("no cell at all") << sheet("<row/><row/>") << none << OptionalRows(Rows{});
    QTest::newRow("not well-formed") << sheet("<row><c r=\"A1\"><v>1</v></row>") << none << OptionalRows();
    QTest::newRow("undeclared entity") << sheet("<row><c r=\"A1\"><v>&bad;</v></c></row>") << none << OptionalRows();
    QTest::newRow("any DTD is refused, even one declaring nothing")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE worksheet><worksheet><sheetData><row><c r=\"A1\"><v>1</v>"
                      "</c></row></sheetData></worksheet>")
        << none << OptionalRows();
}

// Documents a conforming XML parser refuses, and what the reader refuses beyond:
// other encodings than UTF-8, deeper nesting, more attributes.
void TestWorkbookReader::refusedWorksheet_data()
{
    QTest::addColumn<QByteArray>("sheetXml");
    const QByteArray cell = "<row><c r=\"A1\"><v>1</v></c></row>";
    const QList<std::pair<const char*, QByteArray>> cases{
        {"two root elements", sheet(cell) + "<worksheet/>"},
        {"text after the root", sheet(cell) + "x"},
        {"unclosed root", "<worksheet><sheetData>" + cell},
        {"empty part", ""},
        {"duplicate attribute", sheet("<row><c r=\"A1\" r=\"B1\"><v>1</v></c></row>")},
        {"unquoted attribute", sheet("<row><c r=A1><v>1</v></c></row>")},
        {"attributes without space between", sheet("<row><c r=\"A1\"t=\"s\"><v>1</v></c></row>")},
        {"< in an attribute", sheet("<row><c r=\"<\"><v>1</v></c></row>")},
        {"reference without semicolon", sheet("<row><c r=\"A1\"><v>&amp</v></c></row>")},
        {"reference to NUL", sheet("<row><c r=\"A1\"><v>&#0;</v></c></row>")},
        {"reference to a surrogate", sheet("<row><c r=\"A1\"><v>&#xD800;</v></c></row>")},
        {"]]> in text", sheet("<row><c r=\"A1\"><v>]]></v></c></row>")},
        {"control character", sheet("<row><c r=\"A1\"><v>\x01</v></c></row>")},
        {"invalid UTF-8", sheet("<row><c r=\"A1\"><v>\xC3\x28</v></c></row>")},
        {"U+FFFE", sheet("<row><c r=\"A1\"><v>\xEF\xBF\xBE</v></c></row>")},
        {"declaration not at the start", " " + sheet(cell)},
        {"declaration of another version", "<?xml version=\"1.1\"?><worksheet/>"},
        {"declared in another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><worksheet/>"},
        {"encoding name with a line end", "<?xml version=\"1.0\" encoding=\"UTF\r8\"?><worksheet/>"},
        {"double hyphen in a comment", sheet("<!-- a -- b -->" + cell)},
        {"processing instruction without space after its target", "<?s?x ?>" + sheet(cell)},
        {"processing instruction target with a colon", "<?a:b x?>" + sheet(cell)},
        {"CDATA outside the root", "<![CDATA[x]]>" + sheet(cell)},
        {"name of two colons", "<a:b:c/>"},
        {"local name starting with a digit", "<a:7b/>"},
        {"attribute local name starting with a full stop", sheet("<row x:.r=\"1\">" + cell.mid(5))},
        {"local name starting with a middle dot", "<a:\xC2\xB7" "b/>"},
        {"name with a multiplication sign", "<worksheet\xC3\x97/>"},
        {"65 attributes on one element", sheet("<row><c r=\"A1\"" + attributes(64) + "><v>1</v></c></row>")},
        {"513 levels of elements",
         "<worksheet>" + QByteArray("<x>").repeated(512) + QByteArray("</x>").repeated(512) + "</worksheet>"},
    };
    for (const auto& [name, xml] : cases)
        QTest::newRow(name) << xml;
}

void TestWorkbookReader::refusedWorksheet()
{
    QFETCH(QByteArray, sheetXml);
    // The expected value is an empty optional, so a reader that gave up midway and returned the
    // rows found so far would fail here.
    QCOMPARE(readWorkbookRows(buildWorkbook(sheetXml)), OptionalRows());
}

void TestWorkbookReader::worksheet()
{
    QFETCH(QByteArray, sheetXml);
    QFETCH(std::optional<QByteArray>, sharedXml);
    QFETCH(OptionalRows, rows);
    QCOMPARE(readWorkbookRows(buildWorkbook(sheetXml, sharedXml)), rows);
}

// Damage in the shared strings is treated more mildly than damage in the sheet. The third entry is
// closed by the wrong tag, so the two entries before it stay usable, and the cell pointing at
// index 2 falls back to its raw text "2".
void TestWorkbookReader::brokenSharedStringsKeepEarlierStrings()
{
    const QByteArray broken = "<sst><si><t>A</t></si><si><t>B</t></si><si><t>C</oops></si></sst>";
    const QByteArray cells = sheet("<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                                   "<c r=\"C1\" t=\"s\"><v>2</v></c></row>");
    QCOMPARE(readWorkbookRows(buildWorkbook(cells, broken)), OptionalRows(Rows{{"A", "B", "2"}}));
}

void TestWorkbookReader::unreadableSharedStrings_data()
{
    QTest::addColumn<ZipEntrySpec>("strings");
    QTest::addColumn<OptionalRows>("rows");
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    const QByteArray xml = "<sst><si><t>Acme</t></si><si><t>Lyon</t></si></sst>";
    const QByteArray stream = rawDeflate(xml);
    // 65 MiB of one string in about 65 KB, its size recorded as it is.
    const QByteArray before = "<sst><si><t>Acme</t></si><si><t>", after = "</t></si></sst>";
    const QByteArray past = bombStream(before, 'x', 65, after);
    const auto pastSize = quint32(before.size() + (65 << 20) + after.size());
    QTest::newRow("read") << ZipEntrySpec{part, xml} << OptionalRows(Rows{{"Acme", "Lyon"}});
    QTest::newRow("inflating past the entry cap") << ZipEntrySpec{part, {}, true, pastSize, past} << OptionalRows();
    QTest::newRow("encrypted") << ZipEntrySpec{part, xml, true, {}, {}, 1} << OptionalRows();
    QTest::newRow("corrupt stream") << ZipEntrySpec{part, xml, true, {}, QByteArray("\xFF\xFF\xFF\xFF not deflate")}
                                    << OptionalRows();
    QTest::newRow("stream cut short") << ZipEntrySpec{part, xml, true, {}, stream.left(stream.size() / 2)}
                                      << OptionalRows();
    QTest::newRow("local header beyond the end")
        << ZipEntrySpec{part, xml, true, {}, {}, 0, 0x7FFFFFF0u} << OptionalRows();
}

// Shared strings the archive lists but that cannot be read make the workbook
// unreadable: read without them, its text cells would be numbers ("0", "1").
void TestWorkbookReader::unreadableSharedStrings()
{
    QFETCH(ZipEntrySpec, strings);
    QFETCH(OptionalRows, rows);
    const QByteArray workbook =
        buildZip({{QStringLiteral("xl/worksheets/sheet1.xml"),
                   sheet("<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>")},
                  strings});
    QCOMPARE(readWorkbookRows(workbook), rows);
    QCOMPARE(readTable(workbook), rows.value_or(Rows{}));
}

void TestWorkbookReader::missingParts()
{
    // The sheet inside is valid, but its part is named sheet2.xml. No other sheet is read in place
    // of the first one.
    const QByteArray other = buildZip({{"xl/worksheets/sheet2.xml", sheet("<row><c r=\"A1\"><v>1</v></c></row>")}});
    QCOMPARE(readWorkbookRows(other), OptionalRows());
    QCOMPARE(readTable(other), Rows{});
    // The signature alone makes this look like an archive; without a usable directory it must end
    // as a refusal.
    QCOMPARE(readWorkbookRows("PK\x03\x04 not an archive"), OptionalRows());
}

void TestWorkbookReader::cellsReadInPlace_data()
{
    QTest::addColumn<Rows>("lists");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same cells") << Rows{{"Nom", " Lyon ", "12"}, {"", "", "x"}} << true;
    QTest::newRow("one cell differs") << Rows{{"Nom", " Lyon ", "12"}, {"", "", "y"}} << false;
    QTest::newRow("one cell empty") << Rows{{"Nom", "", "12"}, {"", "", "x"}} << false;
    QTest::newRow("a row fewer") << Rows{{"Nom", " Lyon ", "12"}} << false;
    QTest::newRow("a narrower row") << Rows{{"Nom", " Lyon ", "12"}, {"", ""}} << false;
}

// A workbook's table keeps its cells as the file's bytes; read cell by cell it is
// the table of texts, and it differs from any other.
void TestWorkbookReader::cellsReadInPlace()
{
    QFETCH(Rows, lists);
    QFETCH(bool, equal);
    const Rows table = readTable(
        buildWorkbook(sheet("<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t> Lyon </t></is>"
                            "</c><c r=\"C1\"><v>12</v></c></row><row><c r=\"C2\" t=\"s\"><v>1</v></c></row>"),
                      "<sst><si><t>Nom</t></si><si><t>x</t></si></sst>"));
    QCOMPARE(table == lists, equal);
    QCOMPARE(lists == table, equal);
    QCOMPARE(cellText(table.row(0), 1), QString("Lyon"));
    QCOMPARE(cellText(table.row(1), 3), QString());
    Rows longer = table;
    longer.append({"Neuf"});
    QCOMPARE(longer.toLists(), (QList<QStringList>{{"Nom", " Lyon ", "12"}, {"", "", "x"}, {"Neuf"}}));
    QCOMPARE(table.size(), 2);
}

// Workbooks written by other programs, each beside the CSV that the same program
// reads back from it (see data/README.md for how each pair was made).
void TestWorkbookReader::thirdPartyWorkbooks_data()
{
    QTest::addColumn<QString>("workbook");
    const QDir data(KORVANEL_TEST_DATA);
    const QStringList workbooks = data.entryList({"*.xlsx"}, QDir::Files, QDir::Name);
    // Without a lower bound, a wrong data directory would add no workbook rows and leave nothing
    // compared.
    QVERIFY(workbooks.size() >= 4);
    for (const QString& name : workbooks)
        QTest::newRow(qPrintable(name)) << data.filePath(name);
}

void TestWorkbookReader::thirdPartyWorkbooks()
{
    QFETCH(QString, workbook);
    QString expectedPath = workbook;
    expectedPath.replace(".xlsx", ".expected.csv");
    // The expected cells are written fully quoted with "," so the text reader reads
    // them back exactly.
    const Rows expected = parseDelimitedText(QString::fromUtf8(readFile(expectedPath)));
    QVERIFY(!expected.isEmpty());
    const Rows actual = readTable(readFile(workbook));
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype r = 0; r < actual.size(); ++r)
        QCOMPARE(actual.at(r).toList(), expected.at(r).toList());
}

QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "TestWorkbookReader.moc"
