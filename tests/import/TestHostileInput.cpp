/*
 * Feeds a table reader with inputs built to exhaust memory, time or stack, and checks that it ends
 * normally with the expected table size. The data function builds each file in memory, either as a
 * workbook or as plain text, and pairs it with the one line the reader should print. The test
 * writes those bytes to a temporary file and starts a separate reader program on it with a fixed
 * memory limit. A crash or an overrun therefore ends the child and fails one row, while the test
 * process carries on with the next.
 */
#include "ZipBuilder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every case runs in a child process limited to this much address space (the Qt
// libraries alone map about a hundred MiB of it).
constexpr int childLimitMiB = 384;

// The stream is already deflated, and recordedSize is passed beside it without being derived from
// it. The two can therefore disagree, which is what the size cases rely on: a few dozen bytes may
// claim 4 GiB.
QByteArray sheetEntryWorkbook(const QByteArray& stream, quint32 recordedSize)
{
    ZipEntrySpec sheet{QStringLiteral("xl/worksheets/sheet1.xml"), {}, true, recordedSize, stream};
    return buildZip({sheet});
}

// The last row comes on top of count: a million repeated rows and a last one make 1,000,001 rows
// in the sheet.
QByteArray manyRows(int count, const QByteArray& row, const QByteArray& last = {})
{
    return "<worksheet><sheetData>" + row.repeated(count) + last + "</sheetData></worksheet>";
}

// Each level repeats the one below ten times, so lol9 stands for 10^9 copies of "lol", about 3 GB
// of text from under a kilobyte. The constant ends after the DTD, so a caller has to append the
// root element that refers to lol9.
const QByteArray billionLaughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n"
                                 " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                                 " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
                                 " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
                                 " <!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">\n"
                                 " <!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">\n"
                                 " <!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">\n"
                                 " <!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">\n"
                                 " <!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">\n"
                                 " <!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">\n"
                                 "]>\n";

} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the rows by the _data suffix, so both slots have to be renamed together.
    void boundedRead_data();
    void boundedRead();
};

void TestHostileInput::boundedRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("output"); // what readTable gave

    // Prefix and suffix close around the filler to make a well-formed sheet with one inline string
    // cell. Read whole, it would be valid, so an empty result comes from the cut and not from bad
    // markup in the input.
    const QByteArray sheetPrefix = "<worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>";
    const QByteArray sheetSuffix = "</t></is></c></row></sheetData></worksheet>";

    // 4 GiB of zeros in about 4 MB, its size recorded honestly: refused unread.
    QTest::newRow("deflate bomb, true size")
        << sheetEntryWorkbook(bombStream({}, 0, 4095), 0xFFFFFFFFu) << QByteArray("rows=0 cells=0");
    // The same stream recorded as fitting the cap: inflated up to the cap only.
    QTest::newRow("deflate bomb, size under the cap")
        << sheetEntryWorkbook(bombStream({}, 0, 4095), 64u << 20) << QByteArray("rows=0 cells=0");
    // A cell of 2 GiB of spaces: cut at the recorded size, and the cut XML fails.
    QTest::newRow("deflate bomb in a cell")
        << sheetEntryWorkbook(bombStream(sheetPrefix, ' ', 2048, sheetSuffix), 60u << 20)
        << QByteArray("rows=0 cells=0");
    // A sound sheet whose headers claim 4 GiB: never allocated from that claim.
    const QByteArray tinySheet =
        rawDeflate("<worksheet><sheetData><row><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>");
    // The sheet itself is valid and holds one cell; the claimed size alone makes the expected
    // table empty.
    QTest::newRow("4 GiB recorded over a tiny stream")
        << sheetEntryWorkbook(tinySheet, 0xFFFFFFFFu) << QByteArray("rows=0 cells=0");
    // A claim of 67,108,864 bytes is accepted although the stream is far shorter, and the cell is
    // read. Together with the row before, this pins that an overstated size is no error until it
    // passes the cap.
    QTest::newRow("64 MiB recorded over a tiny stream")
        << sheetEntryWorkbook(tinySheet, 64u << 20) << QByteArray("rows=1 cells=1");
    // Read as base 26, a column of fourteen Zs already exceeds 64 bits, so 5000 of them would wrap
    // round to some arbitrary column unless the overflow is caught.
    QTest::newRow("huge column reference") << buildWorkbook("<worksheet><sheetData><row><c r=\"" + QByteArray(5000, 'Z')
                                                            + "1\"><v>far</v></c></row></sheetData></worksheet>")
                                           << QByteArray("rows=0 cells=0");
    // XFD is column 24*676 + 6*26 + 4 = 16384. Padding 1000 rows to that width needs 16,384,000
    // cells, although the file holds just 1000.
    QTest::newRow("XFD on every row pads past 10 million cells")
        << buildWorkbook(manyRows(1000, "<row><c r=\"XFD1\"><v>1</v></c></row>")) << QByteArray("rows=0 cells=0");
    QTest::newRow("a million empty rows")
        << buildWorkbook(manyRows(1'000'000, "<row/>")) << QByteArray("rows=0 cells=0");
    // K is column 11, and the one wide cell sets the width of all 1,000,001 rows: 11,000,011
    // cells, past the cap of ten million.
    QTest::newRow("a million empty rows and one wide cell")
        << buildWorkbook(manyRows(1'000'000, "<row/>", "<row><c r=\"K1\"><v>1</v></c></row>"))
        << QByteArray("rows=0 cells=0");
    // With B as the widest column the same rows need 1,000,001 * 2 = 2,000,002 cells, which fits.
    // The empty rows before the cell are kept and padded, so row numbers stay true to the sheet.
    QTest::newRow("a million rows under the cell cap")
        << buildWorkbook(manyRows(1'000'000, "<row/>", "<row><c r=\"B1\"><v>1</v></c></row>"))
        << QByteArray("rows=1000001 cells=2000002");
    QTest::newRow("billion laughs worksheet")
        << buildWorkbook(billionLaughs
                         + "<worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>&lol9;</t>"
                           "</is></c></row></sheetData></worksheet>")
        << QByteArray("rows=0 cells=0");
    // Here the entities sit in the shared strings and the sheet is sound, so its one cell still
    // counts. The output gives sizes alone, so this row does not pin what text the cell gets.
    QTest::newRow("billion laughs shared strings")
        << buildWorkbook("<worksheet><sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>",
                         billionLaughs + "<sst><si><t>&lol9;</t></si></sst>")
        << QByteArray("rows=1 cells=1");
    // The quote is never closed, so the 41,943,040 semicolons after it belong to one field.
    // Counted as separators they would pass the cell cap; the expected row has two cells, the "a"
    // and the long field.
    QTest::newRow("text of one endless quoted field")
        << "a;\"" + QByteArray(40 << 20, ';') << QByteArray("rows=1 cells=2");
    // Past ten million cells a text table is not read, however small its cells.
    QTest::newRow("text of ten million one-letter rows")
        << QByteArray("a\n").repeated(10'000'001) << QByteArray("rows=0 cells=0");
    // Ten million separators make 10,000,001 fields, one more than the cap.
    QTest::newRow("text of one line of ten million cells")
        << QByteArray(10'000'000, ';') + "a" << QByteArray("rows=0 cells=0");
    // Cells without a reference fill whole rows: counted while parsing.
    QTest::newRow("rows full of cells without reference")
        << buildWorkbook(manyRows(700, "<row>" + QByteArray("<c/>").repeated(16384) + "</row>"))
        << QByteArray("rows=0 cells=0");
    // The sheet has a single cell, yet the result is empty: the number of shared strings is held
    // to the cap on its own, whether or not cells use them.
    QTest::newRow("shared strings past the cell cap")
        << buildWorkbook("<worksheet><sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>",
                         "<sst>" + QByteArray("<si/>").repeated(10'000'001) + "</sst>")
        << QByteArray("rows=0 cells=0");
    QTest::newRow("300,000 attributes on one cell") << buildWorkbook(
        "<worksheet><sheetData><row><c r=\"A1\"" + attributes(300'000) + "><v>1</v></c></row></sheetData></worksheet>")
                                                    << QByteArray("rows=0 cells=0");
    // The tags balance, so the XML is well formed and its depth is the only unusual thing about
    // it. The good cell in front is dropped too: the result is an empty table, not a partial one.
    QTest::newRow("a million nested elements") << buildWorkbook(
        "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></c></row>" + QByteArray("<x>").repeated(1'000'000)
        + QByteArray("</x>").repeated(1'000'000) + "</sheetData></worksheet>")
                                               << QByteArray("rows=0 cells=0");
}

// Refusing a file counts as success here: the child has to exit with code 0 and report an empty
// table. A crash, a non-zero exit or a timeout fails the row whatever was printed.
void TestHostileInput::boundedRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, output);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("input");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), file.size());
    // Closing flushes the buffered bytes; without it the child could open a truncated file.
    out.close();

    // Declared after the temporary directory and so destroyed before it: if a check returns early,
    // the QProcess destructor kills a child that is still running before its input is removed.
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    // The reader's path is a macro set by the build. The arguments are positional: the limit in
    // MiB first, then the file.
    child.start(KORVANEL_BOUNDED_READER, {QString::number(childLimitMiB), path});
    QVERIFY(child.waitForStarted());
    // A hang guard, not a timing: the child also has a CPU limit of its own.
    QVERIFY2(child.waitForFinished(120'000), "the reader did not finish");
    const QByteArray stdoutText = child.readAllStandardOutput();
    // The exit code means something only after a normal exit, so the status has to be checked
    // first.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    // Trimming removes the final newline, which would otherwise leave an empty last line.
    // Splitting yields at least one element even for no output, so first() is valid. Just the
    // first line is compared; a further line is logged.
    const QList<QByteArray> lines = stdoutText.trimmed().split('\n');
    QCOMPARE(lines.first(), output);
    qInfo("%lld bytes read in %lld ms; %s", qint64(file.size()), clock.elapsed(),
          lines.size() > 1 ? lines.last().constData() : "");
}

// A core application is enough, as no window is opened. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHostileInput)
#include "TestHostileInput.moc"
