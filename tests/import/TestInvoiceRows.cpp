#include "TablePrinting.h"
#include "import/InvoiceRows.h"

#include "support/TimeZones.h"

#include <QFile>
#include <QTest>

#include <cmath>

using OptionalDate = std::optional<QDate>;
using OptionalNumber = std::optional<double>;
// Registering the optional types lets them travel through QTest columns, where an empty optional
// stands for text that has to be rejected.
Q_DECLARE_METATYPE(OptionalDate)
Q_DECLARE_METATYPE(OptionalNumber)

namespace {

// row() fills its cells in exactly this order, so a column added or moved here has to change there
// too.
const QStringList tiimeHeader{"Date de facture", "Numéro de facture", "Nom du client", "Intitulé", "Montant HT",
                              "Montant TTC", "Statut de la facture", "Transaction"};

// The parameters are ordered by how often the cases vary them, not by column; the return line puts
// them back in header order. An empty ttc makes the parser work out its own value.
QStringList row(const QString& date, const QString& ht, const QString& status = {}, const QString& transaction = {},
                const QString& ttc = {}, const QString& client = "Dupont", const QString& number = "F-1")
{
    return {date, number, client, "Tournage 3 au 5/03", ht, ttc, status, transaction};
}

// number|client|date|ht|ttc|paid, to compare what the rows gave.
QStringList summary(const QList<TiimeInvoice>& invoices)
{
    QStringList out;
    // QString::number keeps six significant digits by default, so 9999999999999 shows as 1e+13 and
    // smaller differences between amounts go unseen.
    for (const TiimeInvoice& i : invoices)
        out.append(QStringList{i.number, i.client, i.date.date().toString(Qt::ISODate), QString::number(i.ht),
                               QString::number(i.ttc), i.paid ? "paid" : "unpaid"}
                       .join(u'|'));
    return out;
}

} // namespace

class TestInvoiceRows : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { useTimeZone("UTC"); }
    void dateCell_data();
    void dateCell();
    void number_data();
    void number();
    void rows_data();
    void rows();
    void headers_data();
    void headers();
    void identifierFollowsTimeZone();
    void sameInvoicesFromEveryFile();
};

void TestInvoiceRows::dateCell_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalDate>("date");

    // Plain numbers are spreadsheet serial days: 45292 is 1 January 2024, and the .75 of 18:00 is
    // dropped. Serials have to lie strictly between 20000 and 80000, which keeps other numbers
    // from passing as dates. Written dates are day first, so 1-5-24 is 1 May; 32/01/05 is read
    // year first, as 32 cannot be a day. There is no month-first reading: 03/31/25 is rejected. 4
    // November 2018 appears twice because clocks in Brazil skipped midnight that day.
    const QList<std::pair<const char*, OptionalDate>> cases{
        {"45292", QDate(2024, 1, 1)},
        {"45292.75", QDate(2024, 1, 1)},
        {"45 292", QDate(2024, 1, 1)},
        {"4.5e4", QDate(2023, 3, 15)},
        {"20000", std::nullopt},
        {"20001", QDate(1954, 10, 4)},
        {"79999", QDate(2119, 1, 10)},
        {"80000", std::nullopt},
        {"45292,5", std::nullopt},
        {"43408", QDate(2018, 11, 4)},
        {"01/05/2024", QDate(2024, 5, 1)},
        {"1-5-24", QDate(2024, 5, 1)},
        {"01.05.2024", QDate(2024, 5, 1)},
        {"2024-05-01", QDate(2024, 5, 1)},
        {"2024-05-01T10:00:00", QDate(2024, 5, 1)},
        {" 04/11/2018\n", QDate(2018, 11, 4)},
        {"32/01/05", QDate(2032, 1, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", std::nullopt},
        {"31/04/2024", std::nullopt},
        {"03/31/25", std::nullopt},
        {"01/13/2024", std::nullopt},
        {"00/01/2024", std::nullopt},
        {"10000-01-01", std::nullopt},
        {"01/05", std::nullopt},
        {"01/mai/2024", std::nullopt},
        {"", std::nullopt},
    };
    for (const QByteArray& zone : testTimeZones()) {
        for (const auto& [text, date] : cases)
            QTest::addRow("%s %s", zone.constData(), text) << zone << QString(text) << date;
    }
}

void TestInvoiceRows::dateCell()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(OptionalDate, date);
    // Parsing builds a local time, so the zone has to be in place first.
    if (!useTimeZone(zone))
        QSKIP("time zone not installed");
    const auto parsed = parseDateCell(text);
    // Comparing presence first means that the lines after the return dereference two optionals
    // known to hold a value.
    QCOMPARE(parsed.has_value(), date.has_value());
    if (!date)
        return;
    // The first instant of that day where it is read, which is 01:00 on a day whose
    // midnight the clocks skipped.
    QCOMPARE(parsed->date(), *date);
    QCOMPARE(*parsed, date->startOfDay());
    // Two QDateTime values are equal when they name the same instant, even if one is in UTC, so
    // the local time spec needs its own check.
    QCOMPARE(parsed->timeSpec(), Qt::LocalTime);
}

void TestInvoiceRows::number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalNumber>("number");
    QTest::newRow("decimal") << "1500.5" << OptionalNumber(1500.5);
    QTest::newRow("signs") << "-3" << OptionalNumber(-3);
    QTest::newRow("plus") << "+3" << OptionalNumber(3);
    QTest::newRow("exponent") << "1.5E-2" << OptionalNumber(0.015);
    // Spaces are accepted only as thousands separators: one to three digits first, then groups of
    // exactly three. The failing rows below each break one part of that.
    QTest::newRow("space groups") << "1 234.56" << OptionalNumber(1234.56);
    // U+00A0 and U+202F are the no-break spaces that French number formats put between groups, so
    // they have to count like a plain space.
    QTest::newRow("no-break groups") << QString("1") + QChar(0xA0) + "234" + QChar(0x202F) + "567.5"
                                     << OptionalNumber(1234567.5);
    QTest::newRow("group of two") << "12 34" << OptionalNumber();
    QTest::newRow("leading group of four") << "1234 567" << OptionalNumber();
    QTest::newRow("double space") << "1  234" << OptionalNumber();
    QTest::newRow("leading point") << ".5" << OptionalNumber();
    QTest::newRow("trailing point") << "5." << OptionalNumber();
    QTest::newRow("empty") << "" << OptionalNumber();
    // The C library's strtod accepts "inf", "nan" and "0x10", so a parser that merely handed the
    // text over would let them through.
    QTest::newRow("infinity") << "inf" << OptionalNumber();
    QTest::newRow("nan") << "nan" << OptionalNumber();
    // A double ends near 1.8e308. The value is rejected rather than turned into infinity, which
    // would spread into later sums.
    QTest::newRow("overflow") << "1e999" << OptionalNumber();
    QTest::newRow("hexadecimal") << "0x10" << OptionalNumber();
    QTest::newRow("surrounding space") << " 1" << OptionalNumber();
    QTest::newRow("two points") << "1.2.3" << OptionalNumber();
    // U+0661 is a digit to Unicode-aware checks such as QChar::isDigit, but only ASCII digits are
    // accepted.
    QTest::newRow("Arabic-Indic digits") << QString(QChar(0x0661)) << OptionalNumber();
}

void TestInvoiceRows::number()
{
    QFETCH(QString, text);
    QFETCH(OptionalNumber, number);
    QCOMPARE(parseImportedNumber(text), number);
}

void TestInvoiceRows::rows_data()
{
    QTest::addColumn<CellTable>("table");
    QTest::addColumn<QStringList>("invoices");

    // Puts the header in front of the given rows, as the parser takes the first row for column
    // names.
    const auto table = [](std::initializer_list<QStringList> rows) {
        CellTable t{tiimeHeader};
        for (const QStringList& r : rows)
            t.append(r);
        return t;
    };
    // The TTC cell is empty, so the total is the HT amount plus 20 percent: 1500.5 * 1.2 = 1800.6.
    QTest::newRow("decimal comma, default TTC")
        << table({row("01/05/2024", "1500,5")}) << QStringList{"F-1|Dupont|2024-05-01|1500.5|1800.6|unpaid"};
    QTest::newRow("grouped thousands") << table({row("01/05/2024", "1 234,56", {}, {}, "1 481,47")})
                                       << QStringList{"F-1|Dupont|2024-05-01|1234.56|1481.47|unpaid"};
    // Text that is no number counts like an empty cell: 100 * 1.2 = 120, and the invoice is kept.
    QTest::newRow("unreadable TTC falls back") << table({row("01/05/2024", "100", {}, {}, "n/a")})
                                               << QStringList{"F-1|Dupont|2024-05-01|100|120|unpaid"};
    // The amounts 1 to 4 tell the rows apart, and just the fourth survives. "DRAFT copy" shows
    // that the status is searched for the word without regard to case, not compared whole.
    QTest::newRow("drafts and cancelled are left out")
        << table({row("01/05/2024", "1", "Brouillon"), row("01/05/2024", "2", "Annulée"),
                  row("01/05/2024", "3", "DRAFT copy"), row("01/05/2024", "4", "Envoyée")})
        << QStringList{"F-1|Dupont|2024-05-01|4|4.8|unpaid"};
    // Either sign is enough: a paid status without a transaction, or a transaction beside a
    // neutral or empty status.
    QTest::newRow("paid statuses")
        << table({row("01/05/2024", "1", "Payée"), row("01/05/2024", "2", "Encaissée"),
                  row("01/05/2024", "3", "Envoyée", "VIR 123"), row("01/05/2024", "4", "", "CB")})
        << QStringList{"F-1|Dupont|2024-05-01|1|1.2|paid", "F-1|Dupont|2024-05-01|2|2.4|paid",
                       "F-1|Dupont|2024-05-01|3|3.6|paid", "F-1|Dupont|2024-05-01|4|4.8|paid"};
    // "Impayée" contains "payée" and "Unpaid" contains "paid", so the unpaid words have to be
    // tested before the paid ones. "Non payée" with a transaction stays unpaid for the same reason
    // of order.
    QTest::newRow("unpaid statuses win over the transaction")
        << table({row("01/05/2024", "1", "Impayée"), row("01/05/2024", "2", "Non payée", "VIR"),
                  row("01/05/2024", "3", "À payer"), row("01/05/2024", "4", "Unpaid")})
        << QStringList{"F-1|Dupont|2024-05-01|1|1.2|unpaid", "F-1|Dupont|2024-05-01|2|2.4|unpaid",
                       "F-1|Dupont|2024-05-01|3|3.6|unpaid", "F-1|Dupont|2024-05-01|4|4.8|unpaid"};
    // In turn: no date, a day that does not exist, two decimal commas, a group of two digits, a
    // client made of spaces, and a row of one cell. The last needs columns past the end of a short
    // row to be read as empty.
    QTest::newRow("rows without date, amount or client are skipped")
        << table({row("", "1"), row("31/02/2024", "1"), row("01/05/2024", "1 000 000,0,0"),
                  row("01/05/2024", "12 34"), row("01/05/2024", "1", {}, {}, {}, "  "), {"01/05/2024"}})
        << QStringList{};
    // The limit applies to both amounts and to their size without sign. 9000000000000 is below it,
    // but its default total of 1.08e13 is not, so that row goes; the TTC of -1e13 drops the
    // fourth. The last row stays just under in both and is kept, shown rounded.
    QTest::newRow("amounts of 10^13 or more are skipped")
        << table({row("01/05/2024", "1e307"), row("01/05/2024", "10000000000000"),
                  row("01/05/2024", "9000000000000"), row("01/05/2024", "1", {}, {}, "-1e13"),
                  row("01/05/2024", "9999999999999", {}, {}, "9999999999999")})
        << QStringList{"F-1|Dupont|2024-05-01|1e+13|1e+13|unpaid"};
    QTest::newRow("header only") << table({}) << QStringList{};
}

void TestInvoiceRows::rows()
{
    QFETCH(CellTable, table);
    QFETCH(QStringList, invoices);
    QCOMPARE(summary(parseTiimeInvoices(table)), invoices);
}

void TestInvoiceRows::headers_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("invoice"); // number|title|client|ht, or empty

    // Columns are found by their header text, since the order here differs from the usual one and
    // the names are shorter. The status and transaction columns may be missing.
    QTest::newRow("short headers") << QStringList{"Numéro", "Objet", "Client", "Date", "HT"}
                                   << QStringList{"7", "Régie", "Nord", "02/03/2024", "10"}
                                   << QStringList{"7", "Régie", "Nord", "10"};
    // A TTC column does not stand in for the HT amount, so without HT no row gives an invoice.
    QTest::newRow("no amount column") << QStringList{"Date", "Client", "Montant TTC"}
                                      << QStringList{"02/03/2024", "Nord", "12"} << QStringList{};
    QTest::newRow("no client column") << QStringList{"Date", "HT"} << QStringList{"02/03/2024", "10"}
                                      << QStringList{};
}

void TestInvoiceRows::headers()
{
    QFETCH(QStringList, header);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, invoice);
    const QList<TiimeInvoice> invoices = parseTiimeInvoices({header, cells});
    // An empty expectation means that the table has to give no invoice at all.
    if (invoice.isEmpty()) {
        QVERIFY(invoices.isEmpty());
        return;
    }
    QCOMPARE(invoices.size(), 1);
    const TiimeInvoice& i = invoices.first();
    QCOMPARE((QStringList{i.number, i.title, i.client, QString::number(i.ht)}), invoice);
}

// The identifier is number, client and the seconds since 1970 of the local start of day, with one
// decimal. It changes with the zone in which the same table is read, so anything comparing
// identifiers depends on that zone.
void TestInvoiceRows::identifierFollowsTimeZone()
{
    const CellTable table{tiimeHeader, row("01/05/2024", "10", {}, {}, {}, "Dupont", "F-12"),
                          row("01/05/2024", "10", {}, {}, {}, "Dupont", "")};
    if (!useTimeZone("UTC"))
        QSKIP("UTC not installed");
    const QList<TiimeInvoice> utc = parseTiimeInvoices(table);
    QCOMPARE(utc.first().id, QString("F-12|Dupont|1714521600.0"));
    // An empty number does not drop the row; it leaves the first part of the identifier empty.
    QCOMPARE(utc.last().id, QString("|Dupont|1714521600.0"));
    if (!useTimeZone("Europe/Paris"))
        QSKIP("Europe/Paris not installed");
    // Paris is two hours ahead of UTC in May, so its midnight comes 7200 seconds earlier:
    // 1714521600 - 7200 = 1714514400.
    QCOMPARE(parseTiimeInvoices(table).first().id, QString("F-12|Dupont|1714514400.0"));
    // Midnight on 1 January 1970 in Paris is an hour before the epoch, which checks that negative
    // seconds are written properly.
    const CellTable old{tiimeHeader, row("01/01/1970", "10")};
    QCOMPARE(parseTiimeInvoices(old).first().id, QString("F-1|Dupont|-3600.0"));
}

// One export read from the workbooks of four programs and from LibreOffice's text
// exports (dates "15/03/24", decimal commas, Windows-1252) gives the same invoices.
void TestInvoiceRows::sameInvoicesFromEveryFile()
{
    const QStringList expected{"F-2024-031|Atelier Nord|2024-03-15|1500.5|1800.6|paid",
                               "F-2024-032|Studio « Été »|2024-04-02|980|1176|unpaid",
                               "F-2024-033|L'Œil du Sud|2024-04-20|2250.75|2700.9|paid"};
    for (const QByteArray& zone : testTimeZones()) {
        // A missing zone is passed over with continue, because QSKIP would leave the function and
        // drop the zones after it.
        if (!useTimeZone(zone))
            continue;
        for (const QString& name : {"libreoffice-invoices.xlsx", "libreoffice-invoices-semicolon.csv",
                                    "libreoffice-invoices-comma.csv", "libreoffice-invoices-semicolon-cp1252.csv",
                                    "openpyxl-invoices.xlsx", "exceljs-invoices.xlsx", "sheetjs-shared-invoices.xlsx"}) {
            QFile file(QStringLiteral(KORVANEL_TEST_DATA "/") + name);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            // Just the bytes are handed over, without the file name, so workbook or text,
            // separator and encoding all have to be recognised from the content.
            const QList<TiimeInvoice> invoices = parseTiimeInvoices(readTable(file.readAll()));
            QCOMPARE(summary(invoices), expected);
            QCOMPARE(invoices.first().title, QString("Tournage 12 au 14/03"));
            // The start of day is computed again for each zone, so it has to agree with the zone
            // in which the file was just parsed.
            QCOMPARE(invoices.first().date, QDate(2024, 3, 15).startOfDay());
        }
    }
}

QTEST_GUILESS_MAIN(TestInvoiceRows)
#include "TestInvoiceRows.moc"
