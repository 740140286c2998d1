#include "support/Clients.h"
#include "TablePrinting.h"
#include "import/ClientRows.h"

#include "PlainMerge.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

QList<Client> clients(const QStringList& names)
{
    QList<Client> list;
    for (const QString& name : names)
        list.append(makeClient(name));
    return list;
}

// Keeps the list order, so comparing names also checks where a merged or added client stands.
QStringList names(const QList<Client>& list)
{
    QStringList out;
    for (const Client& c : list)
        out.append(c.name);
    return out;
}

// name|email|phone|notes per client, to compare what the parser read.
QStringList fields(const QList<Client>& list)
{
    QStringList out;
    // Empty fields keep their bars: a client with only a name reads "Solo|||".
    for (const Client& c : list)
        out.append(QStringList{c.name, c.email, c.phone, c.notes}.join(u'|'));
    return out;
}

// One "old>new" text per rename, in the order the merge reports them.
QStringList renames(const ClientMerge& merge)
{
    QStringList out;
    for (const ClientRename& r : merge.renames)
        out.append(r.oldName + u'>' + r.newName);
    return out;
}

void compareMerges(const ClientMerge& actual, const ClientMerge& expected)
{
    QCOMPARE(actual.clients, expected.clients);
    QCOMPARE((QList<int>{actual.added, actual.updated, actual.unchanged}),
             (QList<int>{expected.added, expected.updated, expected.unchanged}));
    QCOMPARE(renames(actual), renames(expected));
}

// Names of a few pieces drawn from `pieces`: many share beginnings, and some end
// inside a character (a consonant before its vowel sign, a letter before its accent).
QList<Client> drawnClients(QRandomGenerator& random, const QStringList& pieces, int count)
{
    QList<Client> list;
    for (int i = 0; i < count; ++i) {
        QString name;
        for (int n = 1 + random.bounded(7); n > 0; --n)
            name += pieces[random.bounded(int(pieces.size()))];
        list.append(makeClient(name, random.bounded(2) ? QString() : name + "@x.fr"));
    }
    return list;
}

} // namespace

class TestClientRows : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parsedClientsAreNew();
    void sameClientsFromEveryFile();
    void merge_data();
    void merge();
    void mergeAgreesWithThePlainRule_data();
    void mergeAgreesWithThePlainRule();
    void mergeOfVeryLongNames_data();
    void mergeOfVeryLongNames();
    void mergeKeepsIdentityRateAndLogo();
};

void TestClientRows::parse_data()
{
    // Column names and types must agree with the QFETCH lines in parse().
    QTest::addColumn<CellTable>("table");
    QTest::addColumn<QStringList>("clients");

    // The heading is recognised in spite of its accent and trailing space, and " ACME " loses its
    // outer spaces.
    QTest::newRow("raison sociale, e-mail, telephone")
        << CellTable{{"Raison sociale", "E-mail", "Téléphone "}, {" ACME ", "a@acme.fr", "01 02"}}
        << QStringList{"ACME|a@acme.fr|01 02|"};
    QTest::newRow("nom du client and ville give notes")
        << CellTable{{"Ville", "Nom du client"}, {"Lyon", "Studio"}} << QStringList{"Studio|||Lyon"};
    // Notes join only the parts that are filled: A has both and gets the " · " separator, C has
    // just a city and gets none, B stays empty.
    QTest::newRow("registration number and city")
        << CellTable{{"Nom", "SIREN", "Ville"}, {"A", "123 456 789", "Lyon"}, {"B", "", ""}, {"C", "", "Nantes"}}
        << QStringList{"A|||SIREN/SIRET 123 456 789 · Lyon", "B|||", "C|||Nantes"};
    // No cell of the first row is a known heading, so that row is data too. The other columns are
    // ignored, even where a cell is plainly an e-mail address.
    QTest::newRow("headerless list: every row, column 0, nothing else")
        << CellTable{{"Atelier Nord", "contact@nord.fr", "Lyon"}, {"Studio Sud", "s@sud.fr", "Nice"}}
        << QStringList{"Atelier Nord|||", "Studio Sud|||"};
    // The name is in column 1. The first data row has only spaces there and the second ends before
    // it; both are dropped, and only "Réel" stays.
    QTest::newRow("blank and missing names are skipped")
        << CellTable{{"Email", "Client"}, {"x@y.fr", "  "}, {"z@y.fr"}, {"", "Réel"}} << QStringList{"Réel|||"};
    // Parsing leaves repeated names alone; it is the merge that brings them together.
    QTest::newRow("duplicate names are kept") << CellTable{{"Client"}, {"A"}, {"A"}} << QStringList{"A|||", "A|||"};
    QTest::newRow("short row gives empty fields")
        << CellTable{{"Nom", "Mail", "Tel"}, {"Solo"}} << QStringList{"Solo|||"};
    // A recognised heading row is never a client itself, unlike the first row of a headerless
    // list.
    QTest::newRow("header only") << CellTable{{"Nom", "Email"}} << QStringList{};
    QTest::newRow("empty table") << CellTable{} << QStringList{};
}

void TestClientRows::parse()
{
    QFETCH(CellTable, table);
    QFETCH(QStringList, clients);
    const QList<Client> parsed = parseClients(table);
    QCOMPARE(fields(parsed), clients);
    for (const Client& c : parsed) {
        // fields() does not show these three, so they are checked apart: the parser must leave
        // them unset.
        QVERIFY(!c.dailyRate && !c.logo && !c.tiimeName);
    }
}

void TestClientRows::parsedClientsAreNew()
{
    // Two rows with the same name still get an id each, and neither is null.
    const QList<Client> parsed = parseClients({{"Nom"}, {"A"}, {"A"}});
    QCOMPARE(parsed.size(), 2);
    QVERIFY(!parsed[0].id.isNull());
    QVERIFY(parsed[0].id != parsed[1].id);
}

// The same list exported by LibreOffice as a workbook, as ";" and "," text and in
// Windows-1252 gives the same clients.
void TestClientRows::sameClientsFromEveryFile()
{
    const QStringList files{"libreoffice-clients.xlsx",      "libreoffice-clients-semicolon.csv",
                            "libreoffice-clients-comma.csv", "libreoffice-clients-semicolon-cp1252.csv",
                            "openpyxl-clients.xlsx",         "exceljs-clients.xlsx",
                            "sheetjs-nosst-clients.xlsx"};
    // The names and notes hold what a text export has to quote: a semicolon, a comma, double
    // quotes and a line break inside a cell. Phone numbers must keep their leading zero, and "Œ"
    // must survive the Windows-1252 file.
    const QStringList expected{
        "Atelier Nord|contact@atelier-nord.fr|04 72 00 00 01|SIREN/SIRET 123456789 · Lyon",
        "Studio « Été »||+33 6 12 34 56 78|Marseille",
        "L'Œil du Sud; Prod|prod@oeil.fr||SIREN/SIRET 98765432100017 · Nîmes",
        "Dupont & Fils|dupont@example.com|01 23 45 67 89|Paris, 11e",
        "Prod \"Lumière\"\nDeuxième ligne|||",
        "Zébulon|z@example.com||",
    };
    for (const QString& name : files) {
        QFile file(QStringLiteral(KORVANEL_TEST_DATA "/") + name);
        // The file name is the failure message, since all files share this one loop.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(fields(parseClients(readTable(file.readAll()))), expected);
    }
}

void TestClientRows::merge_data()
{
    QTest::addColumn<QList<Client>>("existing");
    QTest::addColumn<QList<Client>>("imported");
    QTest::addColumn<bool>("addNew");
    // Names after the merge, in order: a matched client stays in its place under the imported
    // spelling, an added one goes to the end.
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<QList<int>>("counts"); // added, updated, unchanged
    QTest::addColumn<QStringList>("renames");

    // Case is ignored when matching but not when comparing names, so this is an update with a
    // rename, not an unchanged client.
    QTest::newRow("case differs: renamed") << clients({"ACME"}) << clients({"Acme"}) << true << QStringList{"Acme"}
                                           << QList<int>{0, 1, 0} << QStringList{"ACME>Acme"};
    QTest::newRow("same name: unchanged") << clients({"Acme"}) << clients({"Acme"}) << true << QStringList{"Acme"}
                                          << QList<int>{0, 0, 1} << QStringList{};
    // "Prod" is the start of "Productions Martin" and its four characters are enough. In the next
    // row "Pr" has two, so "Prod" is added as another client.
    QTest::newRow("prefix of 4 matches") << clients({"Prod"}) << clients({"Productions Martin"}) << true
                                         << QStringList{"Productions Martin"} << QList<int>{0, 1, 0}
                                         << QStringList{"Prod>Productions Martin"};
    QTest::newRow("prefix of 2 does not") << clients({"Pr"}) << clients({"Prod"}) << true << QStringList{"Pr", "Prod"}
                                          << QList<int>{1, 0, 0} << QStringList{};
    // Both stored names begin "Agence Nord Est". The longer one is taken and "Agence" is left
    // untouched.
    QTest::newRow("longest key wins") << clients({"Agence", "Agence Nord"}) << clients({"Agence Nord Est"}) << true
                                      << QStringList{"Agence", "Agence Nord Est"} << QList<int>{0, 1, 0}
                                      << QStringList{"Agence Nord>Agence Nord Est"};
    // Here the imported name is the shorter side, so a prefix works in both directions. Both
    // stored keys have the same length, so list order decides.
    QTest::newRow("tie goes to the first")
        << clients({"Studio A", "Studio-B"}) << clients({"Studio"}) << true << QStringList{"Studio", "Studio-B"}
        << QList<int>{0, 1, 0} << QStringList{"Studio A>Studio"};
    // Hyphen and space do not count, so "atelier-nord" equals "Atelier Nord". It wins although
    // "Atelier Nord Sud" is longer and comes first.
    QTest::newRow("exact key beats a longer prefix")
        << clients({"Atelier Nord Sud", "atelier-nord"}) << clients({"Atelier Nord"}) << true
        << QStringList{"Atelier Nord Sud", "Atelier Nord"} << QList<int>{0, 1, 0}
        << QStringList{"atelier-nord>Atelier Nord"};
    // The first "Neuf" is added and the second finds it, so two rows give one client, counted once
    // as added and once as unchanged.
    QTest::newRow("same name twice in one file") << QList<Client>{} << clients({"Neuf", "Neuf"}) << true
                                                 << QStringList{"Neuf"} << QList<int>{1, 0, 1} << QStringList{};
    // One client can be counted twice: "Prod" is added, then the next row matches it by prefix and
    // renames it.
    QTest::newRow("added client renamed by a later row")
        << QList<Client>{} << clients({"Prod", "Productions Martin"}) << true << QStringList{"Productions Martin"}
        << QList<int>{1, 1, 0} << QStringList{"Prod>Productions Martin"};
    // "Autre" matches nothing and may not be added, so it appears in no count: two imported rows,
    // a total of one.
    QTest::newRow("without additions nothing unmatched counts")
        << clients({"Acme"}) << clients({"Autre", "ACME"}) << false << QStringList{"ACME"} << QList<int>{0, 1, 0}
        << QStringList{"Acme>ACME"};
    // Neither name has a letter or digit, so both keys are empty. Treating them as equal would
    // merge two unrelated clients; the imported one is added instead.
    QTest::newRow("empty keys never match") << clients({"—"}) << clients({"***"}) << true << QStringList{"—", "***"}
                                            << QList<int>{1, 0, 0} << QStringList{};
    // "abcक" does not begin "abcकि": the vowel sign belongs to the last character.
    QTest::newRow("a prefix ends between whole characters")
        << clients({QString("abc") + QChar(0x915)}) << clients({QString("abc") + QChar(0x915) + QChar(0x93F)}) << true
        << QStringList{QString("abc") + QChar(0x915), QString("abc") + QChar(0x915) + QChar(0x93F)}
        << QList<int>{1, 0, 0} << QStringList{};
    // The shorter key ends after the vowel sign, so the "x" starts a new character and the prefix
    // holds. The stored client takes the shorter imported name.
    QTest::newRow("a key beginning a longer one whole still matches")
        << clients({QString("abc") + QChar(0x915) + QChar(0x93F) + "x"})
        << clients({QString("abc") + QChar(0x915) + QChar(0x93F)}) << true
        << QStringList{QString("abc") + QChar(0x915) + QChar(0x93F)} << QList<int>{0, 1, 0}
        << QStringList{QString("abc") + QChar(0x915) + QChar(0x93F) + "x>abc" + QChar(0x915) + QChar(0x93F)};
    // Each row is matched against the list as the previous row left it. The one client goes
    // through three names, giving three updates and three renames.
    QTest::newRow("a renamed client is found by its new name")
        << clients({"Atelier"}) << clients({"Atelier Nord", "Atelier Nord Est", "atelier"}) << true
        << QStringList{"atelier"} << QList<int>{0, 3, 0}
        << QStringList{"Atelier>Atelier Nord", "Atelier Nord>Atelier Nord Est", "Atelier Nord Est>atelier"};
    // "e" with U+0301 and the single character U+00E9 count as the same name. The stored form
    // stays and no rename is reported.
    QTest::newRow("composed and decomposed names are one text")
        << clients({QString("Cafe") + QChar(0x301)}) << clients({QString("Caf") + QChar(0xE9)}) << true
        << QStringList{QString("Cafe") + QChar(0x301)} << QList<int>{0, 0, 1} << QStringList{};
}

void TestClientRows::merge()
{
    QFETCH(QList<Client>, existing);
    QFETCH(QList<Client>, imported);
    QFETCH(bool, addNew);
    QFETCH(QStringList, result);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, renames);
    const ClientMerge merge = mergeClients(existing, imported, addNew);
    QCOMPARE(names(merge.clients), result);
    QCOMPARE((QList<int>{merge.added, merge.updated, merge.unchanged}), counts);
    QCOMPARE(::renames(merge), renames);
    compareMerges(merge, mergeByScan(existing, imported, addNew));
}

void TestClientRows::mergeAgreesWithThePlainRule_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<quint32>("seed");
    const QStringList latin{"a", "b", "ab", "e", QString("e") + QChar(0x301), " ", "-"};
    const QStringList devanagari{"k", QString(QChar(0x915)), QString(QChar(0x93F)),
                                 QString(QChar(0x915)) + QChar(0x93F)};
    const QStringList cased{"Ab", "AB", "a", "B", QString(QChar(0xE9)), QString(QChar(0xC9)), "'"};
    for (quint32 seed = 1; seed <= 4; ++seed) {
        QTest::addRow("latin %u", seed) << latin << seed;
        QTest::addRow("devanagari %u", seed) << devanagari << seed;
        QTest::addRow("cased %u", seed) << cased << seed;
    }
}

// Names drawn from a few pieces share long beginnings, as the index's walk over
// its sorted keys must get right.
void TestClientRows::mergeAgreesWithThePlainRule()
{
    QFETCH(QStringList, pieces);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const QList<Client> existing = drawnClients(random, pieces, 150);
    const QList<Client> imported = drawnClients(random, pieces, 150);
    for (const bool addNew : {true, false})
        compareMerges(mergeClients(existing, imported, addNew), mergeByScan(existing, imported, addNew));
}

void TestClientRows::mergeOfVeryLongNames_data()
{
    QTest::addColumn<QString>("repeated");
    QTest::newRow("ascii") << QString("Atelier Nord ");
    QTest::newRow("accented") << QString("Caf") + QChar(0xE9) + QString(" d") + QChar(0x2019) + QString("Orsay ");
}

// A stray quote joins a whole file into one name: it is keyed and matched like
// any other, against clients it begins, that begin it, or neither.
void TestClientRows::mergeOfVeryLongNames()
{
    QFETCH(QString, repeated);
    const QString longName = repeated.repeated(20'000);
    const QList<Client> existing = clients({"Atelier", repeated + "X", longName.left(longName.size() / 2), "Studio"});
    const QList<Client> imported = clients({longName, longName + "Est", "Atel"});
    for (const bool addNew : {true, false})
        compareMerges(mergeClients(existing, imported, addNew), mergeByScan(existing, imported, addNew));
}

void TestClientRows::mergeKeepsIdentityRateAndLogo()
{
    // Only the phone is filled, so the import has an e-mail and notes to complete and one field it
    // must leave alone.
    Client stored = makeClient("Atelier", "", "04 00", "");
    stored.dailyRate = 450;
    stored.logo = QByteArray("png");
    stored.tiimeName = "ATELIER SARL";
    const Client incoming = makeClient("Atelier", "a@at.fr", "06 99", "Lyon");

    const ClientMerge merge = mergeClients({stored}, {incoming}, true);
    QCOMPARE(merge.updated, 1);
    const Client& merged = merge.clients.first();
    // The stored id must survive, not the incoming one, or whatever refers to the client by id
    // would lose it.
    QCOMPARE(merged.id, stored.id);
    QCOMPARE(merged.dailyRate, std::optional<double>(450));
    QCOMPARE(merged.logo, std::optional<QByteArray>("png"));
    QCOMPARE(merged.email, QString("a@at.fr"));
    QCOMPARE(merged.phone, QString("04 00")); // a filled field is never overwritten
    QCOMPARE(merged.notes, QString("Lyon"));
    // Matching an imported client clears this name, while the rate and logo above are kept.
    QVERIFY(!merged.tiimeName);

    // Clearing the accounting name alone is a change.
    Client named = makeClient("Solo");
    named.tiimeName = "SOLO";
    // Name and other fields are equal, which would otherwise count as unchanged, as in the "same
    // name" row of merge_data().
    const ClientMerge cleared = mergeClients({named}, {makeClient("Solo")}, true);
    QCOMPARE(cleared.updated, 1);
    QCOMPARE(cleared.unchanged, 0);
}

// Creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestClientRows)
#include "TestClientRows.moc"
