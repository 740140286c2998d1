#include "TablePrinting.h"
#include "import/TableReader.h"

#include <QTest>

using Rows = CellTable;

class TestTableReader : public QObject
{
    Q_OBJECT

private slots:
    void delimitedText_data();
    void delimitedText();
    void decoding_data();
    void decoding();
    void zipSignatureIsNotText();
    void oversizedFileIsNotRead();
    void findColumn_data();
    void findColumn();
    void cellTextBeyondRow();
};

void TestTableReader::delimitedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("rows");

    QTest::newRow("CR LF ends one row each") << "a;b\r\nc;d\r\n" << Rows{{"a", "b"}, {"c", "d"}};
    // Two commas against one semicolon in the first line select the comma, which then holds for
    // the second line too: "e;f,g" splits into "e;f" and "g".
    QTest::newRow("commas outnumber semicolons") << "a,b,c;d\ne;f,g" << Rows{{"a", "b", "c;d"}, {"e;f", "g"}};
    QTest::newRow("tie keeps semicolon") << "a;b,c\n" << Rows{{"a", "b,c"}};
    QTest::newRow("no separator keeps semicolon") << "ab\ncd;ef\n" << Rows{{"ab"}, {"cd", "ef"}};
    QTest::newRow("tabs win when most frequent") << "a\tb\tc;d\n" << Rows{{"a", "b", "c;d"}};
    // One tab against one semicolon is a tie, so the semicolon is used and the tab stays inside
    // the first cell.
    QTest::newRow("tab ties with semicolon") << "a\tb;c\n" << Rows{{"a\tb", "c"}};
    // The two quoted commas would outnumber the single semicolon of the first line if they were
    // counted, and the row would split in the wrong places.
    QTest::newRow("separators inside quotes are not counted") << "\"x,y,z\";b\n1;2" << Rows{{"x,y,z", "b"}, {"1", "2"}};
    QTest::newRow("quoted separator") << "\"a;b\";c" << Rows{{"a;b", "c"}};
    QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\";x" << Rows{{"say \"hi\"", "x"}};
    QTest::newRow("line end inside quotes stays")
        << "\"line1\r\nline2\";b\nc;d" << Rows{{"line1\r\nline2", "b"}, {"c", "d"}};
    // A quote opens a quoted stretch even after "ab". The semicolon and line end up to the next
    // quote are therefore content, and the text around the quotes joins into one cell,
    // "abc;d\nef".
    QTest::newRow("quote in the middle of a field joins") << "ab\"c;d\ne\"f;g" << Rows{{"abc;d\nef", "g"}};
    QTest::newRow("trailing separator gives empty cell") << "a;b;\n" << Rows{{"a", "b", ""}};
    // A line is dropped when all its cells are empty, however many separators it has. A single
    // space, as in a case below, is content enough to keep the row.
    QTest::newRow("separators only give no row") << "a;b\n;;;\nc;d" << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("line ends only") << "\r\n\n\r\n" << Rows{};
    QTest::newRow("last line without line end") << "a;b\nc;d" << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("last line of one separator") << "a;b\n;" << Rows{{"a", "b"}};
    QTest::newRow("short row keeps its length") << "a;b;c\nd\n" << Rows{{"a", "b", "c"}, {"d"}};
    QTest::newRow("cells are not trimmed") << " a ; b \n" << Rows{{" a ", " b "}};
    QTest::newRow("a space keeps its row") << "a\n \nb" << Rows{{"a"}, {" "}, {"b"}};
    // With no closing quote, the separator and the line end after it are taken as content, so the
    // rest of the text lands in the second cell and nothing is lost.
    QTest::newRow("unclosed quote runs to the end") << "a;\"b\nc;d" << Rows{{"a", "b\nc;d"}};
    QTest::newRow("Unicode line separators")
        << QString("a;b") + QChar(0x2028) + "c;d" + QChar(0x85) + "e" << Rows{{"a", "b"}, {"c", "d"}, {"e"}};
    // U+0301 combines with the semicolon before it into one user-perceived character, which no
    // longer equals the separator. The second line thus stays a single cell.
    QTest::newRow("combining mark makes a separator a letter")
        << QString("a;b;c\nx;") + QChar(0x301) + "y" << Rows{{"a", "b", "c"}, {QString("x;") + QChar(0x301) + "y"}};
    QTest::newRow("empty text") << "" << Rows{};
}

void TestTableReader::delimitedText()
{
    QFETCH(QString, text);
    QFETCH(Rows, rows);
    QCOMPARE(parseDelimitedText(text), rows);
}

void TestTableReader::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");

    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBFNom;Ville\nCaf\xC3\xA9;Lyon") << Rows{{"Nom", "Ville"}, {"Café", "Lyon"}};
    // 0xE9 followed by "t" is not valid UTF-8, so these bytes have to be read as Windows-1252,
    // where 0x80 is the euro sign.
    QTest::newRow("Windows-1252 e acute and euro")
        << QByteArray("Soci\xE9t\xE9;Montant\nA;12 \x80") << Rows{{"Société", "Montant"}, {"A", "12 €"}};
    // One undefined byte changes the decoding of the whole input: 0xE9 would be é in Windows-1252,
    // yet it becomes U+FFFD here as well.
    QTest::newRow("byte undefined in Windows-1252 falls back to replacement")
        << QByteArray("a\x81;\xE9") << Rows{{QString("a") + QChar(0xFFFD), QString(QChar(0xFFFD))}};
    QTest::newRow("headerless list of a name starting with PK")
        << QByteArray("PKL Studio;Paris\nAtelier;Lyon") << Rows{{"PKL Studio", "Paris"}, {"Atelier", "Lyon"}};
    QTest::newRow("only the first byte-order mark goes")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << Rows{{QString(QChar(0xFEFF)) + "x"}};
    QTest::newRow("tab, form feed and both line ends are text")
        << QByteArray("a\tb\r\nc\fd\n") << Rows{{"a", "b"}, {"c"}, {"d"}};
    QTest::newRow("delete is text") << QByteArray("a;\x7F") << Rows{{"a", "\x7F"}};
    // The length is given because a QByteArray built from a plain literal would stop at the NUL:
    // two lines of 10 bytes plus the NUL make 21.
    QTest::newRow("a NUL makes it no text") << QByteArray("Nom;Ville\nAcme;Lyon\n\0", 21) << Rows{};
    QTest::newRow("UTF-16 is no text") << QByteArray("\xFF\xFEN\0o\0m\0", 8) << Rows{};
    QTest::newRow("a control character makes it no text") << QByteArray("Nom;Ville\nAcme\x01;Lyon") << Rows{};
    QTest::newRow("escape makes it no text") << QByteArray("Nom\n\x1B[0mAcme") << Rows{};
    QTest::newRow("a PDF") << QByteArray(
        "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Length 8 >>\nstream\nx\x9C\x03\x00\x00\x00\x00\x01\nendstream")
                           << Rows{};
}

void TestTableReader::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    QCOMPARE(readTable(bytes), rows);
}

void TestTableReader::zipSignatureIsNotText()
{
    // A ZIP local header or empty-archive signature commits to the workbook reader.
    QCOMPARE(readTable(QByteArray("PK\x03\x04nom;ville\nA;B", 19)), Rows{});
    // Four signature bytes and 18 zeros form the complete 22-byte end record of an archive without
    // entries.
    QCOMPARE(readTable(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')), Rows{});
    QCOMPARE(readTable(QByteArray()), Rows{});
}

void TestTableReader::oversizedFileIsNotRead()
{
    // The separators alone exceed the cap by one byte. The "a;b" line in front would give a row if
    // the input were parsed, so an empty table can only come from the refusal.
    QByteArray bytes(spreadsheetByteCap + 1, ';');
    bytes.prepend("a;b\n");
    QCOMPARE(readTable(bytes), Rows{});
}

void TestTableReader::findColumn_data()
{
    const QStringList phone{"telephone", "tel", "mobile", "phone"};
    QTest::addColumn<QStringList>("aliases");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<int>("column");

    // Aliases are tried in their own order, not in column order: "tel" comes before "mobile" in
    // the list, so column 1 wins over column 0.
    QTest::newRow("exact alias beats earlier column") << phone << QStringList{"Mobile", "Tel"} << 1;
    // "Tel. fixe" contains the earlier alias "tel", but equality is tried for the whole alias list
    // before any substring counts.
    QTest::newRow("exact later alias beats substring of earlier") << phone << QStringList{"Tel. fixe", "mobile"} << 1;
    QTest::newRow("substring when nothing equal") << phone << QStringList{"Nom", "Tél. portable"} << 1;
    QTest::newRow("header keys are folded and trimmed") << phone << QStringList{"x", "  TÉLÉPHONE \n"} << 1;
    QTest::newRow("earlier alias wins among substrings")
        << QStringList{"montant ht", "ht"} << QStringList{"Date (ht)", "Montant HT total"} << 1;
    QTest::newRow("nothing found") << phone << QStringList{"Nom", "Ville"} << -1;
}

void TestTableReader::findColumn()
{
    QFETCH(QStringList, aliases);
    QFETCH(QStringList, header);
    QFETCH(int, column);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    const auto found = ::findColumn(aliases, headerKeys(header));
    // No match comes back as an empty optional, which the data rows write as -1.
    QCOMPARE(found ? int(*found) : -1, column);
}

void TestTableReader::cellTextBeyondRow()
{
    const QStringList row{"  a  ", "b\n"};
    QCOMPARE(cellText(row, 0), QString("a"));
    QCOMPARE(cellText(row, 1), QString("b"));
    // The row has two cells, so index 2 is just past its end. Rows may be shorter than the header,
    // and both this and an absent column must read as empty text.
    QCOMPARE(cellText(row, 2), QString());
    QCOMPARE(cellText(row, std::nullopt), QString());
}

QTEST_GUILESS_MAIN(TestTableReader)
#include "TestTableReader.moc"
