#include "TablePrinting.h"
#include "import/Zip.h"

#include "ZipBuilder.h"

#include "import/TableReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

using OptionalBytes = std::optional<QByteArray>;
Q_DECLARE_METATYPE(OptionalBytes)
using Status = Zip::Entry::Status;
Q_DECLARE_METATYPE(Status)

namespace {

// 200 repetitions of 7 bytes plus a two-byte é make 1402 bytes. The repetition compresses well, so
// stored and deflated data differ clearly in size, and the last character shows that non-ASCII
// bytes survive.
const QByteArray sample = QByteArray("<sheet>").repeated(200) + "é";

QByteArray readFixture(const QString& name)
{
    QFile file(QStringLiteral(KORVANEL_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QByteArray singleEntry(ZipEntrySpec entry, const QByteArray& comment = {})
{
    return buildZip({entry}, comment);
}

} // namespace

class TestZip : public QObject
{
    Q_OBJECT

private slots:
    void extract_data();
    void extract();
    void sizeBoundaries();
    void commentWindow();
    void nearestEndRecordWins();
    void entryFoundAmongOthers();
    void archivesOfOtherWriters_data();
    void archivesOfOtherWriters();
};

void TestZip::extract_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("name");
    QTest::addColumn<OptionalBytes>("expected");
    QTest::addColumn<Status>("status");

    const QString name = "xl/worksheets/sheet1.xml";
    QTest::newRow("stored entry byte for byte")
        << singleEntry({name, sample, false}) << name << OptionalBytes(sample) << Status::read;
    QTest::newRow("deflated entry") << singleEntry({name, sample, true}) << name << OptionalBytes(sample)
                                    << Status::read;
    QTest::newRow("recorded size smaller cuts the output")
        << singleEntry({name, sample, true, 10}) << name << OptionalBytes(sample.left(10)) << Status::read;
    QTest::newRow("recorded size larger gives the real bytes")
        << singleEntry({name, sample, true, 1 << 20}) << name << OptionalBytes(sample) << Status::read;
    QTest::newRow("recorded size 0 on a deflated entry")
        << singleEntry({name, sample, true, 0}) << name << OptionalBytes() << Status::unreadable;
    QTest::newRow("recorded size over the cap")
        << singleEntry({name, sample, true, 0xFFFFFFFFu}) << name << OptionalBytes() << Status::unreadable;
    QTest::newRow("name differing in case")
        << singleEntry({name, sample}) << "xl/Worksheets/sheet1.xml" << OptionalBytes() << Status::missing;
    QTest::newRow("name in another normal form")
        << singleEntry({QString("caf") + QChar(0xE9), sample}) << QString("cafe") + QChar(0x301)
        << OptionalBytes(sample) << Status::read;
    QTest::newRow("encrypted entry") << singleEntry({name, sample, false, {}, {}, 1}) << name << OptionalBytes()
                                     << Status::unreadable;
    QTest::newRow("truncated deflate stream") << singleEntry({name, sample, true, {}, rawDeflate(sample).left(20)})
                                              << name << OptionalBytes() << Status::unreadable;
    QTest::newRow("corrupt deflate stream") << singleEntry({name, sample, true, {}, QByteArray(40, '\xFF')}) << name
                                            << OptionalBytes() << Status::unreadable;
    // Whole-buffer inflation fails on a stream without its end; the chunked reader
    // still gives it up to the recorded size.
    z_stream flushed{};
    deflateInit2(&flushed, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const QByteArray unfinished = deflateSegment(flushed, sample, Z_FULL_FLUSH);
    deflateEnd(&flushed);
    QTest::newRow("stream without its end, recorded size reached")
        << singleEntry({name, sample, true, {}, unfinished}) << name << OptionalBytes(sample) << Status::read;
    QTest::newRow("local header beyond the end")
        << singleEntry({name, sample, true, {}, {}, 0, 0x7FFFFFF0u}) << name << OptionalBytes() << Status::unreadable;
    QTest::newRow("local header offset near 4 GiB")
        << singleEntry({name, sample, true, {}, {}, 0, 0xFFFFFFFFu}) << name << OptionalBytes() << Status::unreadable;

    QByteArray unknownMethod = singleEntry({name, sample, false});
    const qsizetype central = unknownMethod.indexOf("PK\x01\x02");
    unknownMethod[central + 10] = 12; // bzip2
    QTest::newRow("unknown method") << unknownMethod << name << OptionalBytes() << Status::unreadable;

    QByteArray longName = singleEntry({name, sample, false});
    const qsizetype record = longName.indexOf("PK\x01\x02");
    longName[record + 28] = char(0xFF);
    longName[record + 29] = char(0xFF);
    QTest::newRow("name length past the end") << longName << name << OptionalBytes() << Status::unreadable;

    QByteArray dataPastEnd = singleEntry({name, sample, false});
    const qsizetype dataRecord = dataPastEnd.indexOf("PK\x01\x02");
    dataPastEnd[dataRecord + 23] = char(0x7F); // compressed size ~2 GiB
    QTest::newRow("data past the end") << dataPastEnd << name << OptionalBytes() << Status::unreadable;

    QByteArray noRecords = singleEntry({name, sample, false});
    const qsizetype end = noRecords.lastIndexOf("PK\x05\x06");
    noRecords[end + 10] = 0;
    QTest::newRow("zero records") << noRecords << name << OptionalBytes() << Status::unreadable;

    QByteArray badCentral = singleEntry({name, sample, false});
    badCentral[badCentral.indexOf("PK\x01\x02") + 2] = 'X';
    QTest::newRow("wrong central signature") << badCentral << name << OptionalBytes() << Status::unreadable;

    QByteArray badLocal = singleEntry({name, sample, false});
    badLocal[2] = 'X';
    QTest::newRow("wrong local signature") << badLocal << name << OptionalBytes() << Status::unreadable;
}

void TestZip::extract()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, name);
    QFETCH(OptionalBytes, expected);
    QFETCH(Status, status);
    QCOMPARE(Zip::extractEntry(archive, name), expected);
    const Zip::Entry entry = Zip::findEntry(archive, name);
    QCOMPARE(entry.status, status);
    QCOMPARE(entry.bytes, expected.value_or(QByteArray()));
}

void TestZip::sizeBoundaries()
{
    // An end record alone is 22 bytes: refused whatever it holds.
    const QByteArray emptyArchive = buildZip({});
    QCOMPARE(emptyArchive.size(), 22);
    QCOMPARE(Zip::extractEntry(emptyArchive, "a"), OptionalBytes());

    // 23 bytes: the record is looked for at positions 1 and 0 only.
    const QByteArray atOne = QByteArray(1, 'x') + emptyArchive;
    QCOMPARE(Zip::extractEntry(atOne, "a"), OptionalBytes()); // found, but holds no record
    // Long enough to be searched, and with a matching first signature byte at each position, but
    // holding no end record.
    QCOMPARE(Zip::extractEntry(QByteArray(23, 'P'), "a"), OptionalBytes());
}

// The comment length is a 16-bit field, so an end record can sit at most 65535 bytes before its
// comment's end. One more byte puts the record outside the searched range, and the archive counts
// as unreadable.
void TestZip::commentWindow()
{
    const ZipEntrySpec entry{"a.xml", sample};
    QCOMPARE(Zip::extractEntry(singleEntry(entry, QByteArray(65535, 'c')), "a.xml"), OptionalBytes(sample));
    QCOMPARE(Zip::extractEntry(singleEntry(entry, QByteArray(65536, 'c')), "a.xml"), OptionalBytes());
}

void TestZip::nearestEndRecordWins()
{
    // A comment that holds an end record of its own, pointing at an empty directory.
    const QByteArray decoy = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    // The search runs backwards from the end, so it meets the complete 22-byte record in the
    // comment first. That record lists no entries, and the real one is not tried afterwards.
    QCOMPARE(Zip::extractEntry(singleEntry({"a.xml", sample}, decoy), "a.xml"), OptionalBytes());
    // Here only the first 10 bytes of a record are present. The signature matches, but too few
    // bytes follow for a whole record, so the search must go on to the real one.
    QCOMPARE(Zip::extractEntry(singleEntry({"a.xml", sample}, "x" + decoy.left(10)), "a.xml"), OptionalBytes(sample));
}

void TestZip::entryFoundAmongOthers()
{
    // The wanted entries come after others, so the reader has to step correctly over earlier
    // directory records. The middle entry is stored without compression.
    const QByteArray archive = buildZip({{"[Content_Types].xml", "types"},
                                         {"xl/sharedStrings.xml", "strings", false},
                                         {"xl/worksheets/sheet1.xml", sample}});
    QCOMPARE(Zip::extractEntry(archive, "xl/sharedStrings.xml"), OptionalBytes("strings"));
    QCOMPARE(Zip::extractEntry(archive, "xl/worksheets/sheet1.xml"), OptionalBytes(sample));
    QCOMPARE(Zip::extractEntry(archive, "xl/worksheets/sheet2.xml"), OptionalBytes());
}

// Archives by Info-ZIP and Python's zipfile, stored and deflated; every entry must
// come back with the bytes Python reads from it, and the workbook inside must read.
void TestZip::archivesOfOtherWriters_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("sha256");
    const QList<QByteArray> lines = readFixture("zip/manifest.tsv").split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        // A line holds archive, entry, method and hash. Anything else is passed over, such as the
        // empty piece after a final line end.
        if (fields.size() != 4)
            continue;
        const QString archive = QString::fromUtf8(fields[0]);
        const QString entry = QString::fromUtf8(fields[1]);
        QTest::newRow(qPrintable(archive + " " + entry + " method " + fields[2])) << archive << entry << fields[3];
    }
    // Guards against a truncated manifest, which would otherwise just mean fewer checks.
    QVERIFY(lines.size() > 20);
}

void TestZip::archivesOfOtherWriters()
{
    QFETCH(QString, archive);
    QFETCH(QString, entry);
    QFETCH(QByteArray, sha256);
    const auto bytes = Zip::extractEntry(readFixture("zip/" + archive), entry);
    // Has to come before the dereference below: QVERIFY leaves the function when the entry was not
    // found.
    QVERIFY(bytes);
    // toHex() writes lower-case digits, so the hashes in the manifest must be lower case too.
    QCOMPARE(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex(), sha256);
    // For archives with a first worksheet, the whole import is run as well. They are all held to
    // the same expected table, whichever program packed them.
    if (entry == "xl/worksheets/sheet1.xml") {
        const CellTable expected = parseDelimitedText(QString::fromUtf8(readFixture("openpyxl-invoices.expected.csv")));
        QCOMPARE(readTable(readFixture("zip/" + archive)), expected);
    }
}

QTEST_GUILESS_MAIN(TestZip)
#include "TestZip.moc"
