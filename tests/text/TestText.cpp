#include "text/Folding.h"
#include "text/NameKey.h"
#include "text/NameSort.h"
#include "text/Unicode.h"
#include "text/WordSplitting.h"

#include <QtTest>

namespace {

// The tag identifies an element independently of its name, so a sort's result can be checked even
// when names are identical or differ just in their encoding.
struct Named
{
    QString name;
    int tag = 0;
};

QList<int> tagsOf(const QList<Named>& list)
{
    QList<int> tags;
    for (const Named& n : list)
        tags.append(n.tag);
    return tags;
}

// Five UTF-16 units shown as three characters: each accent is a separate U+0301 after its letter.
// The escapes keep the sequence visible and distinct from the precomposed "Été".
const QString decomposedEte = QStringLiteral("E\u0301te\u0301");
// Devanagari "ki": a consonant and a spacing vowel sign, one character on screen.
const QString devanagariKi = QStringLiteral("\u0915\u093F");

} // namespace

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void canonicalEquivalence();
    void longTextsNormalisedAsAWhole_data();
    void longTextsNormalisedAsAWhole();
    void folding_data();
    void folding();
    void foldingOfEveryLatinCharacter();
    void nameKeys_data();
    void nameKeys();
    void namesMatch_data();
    void namesMatch();
    void splitting_data();
    void splitting();
    void charactersAreGraphemes();
    void charactersCutAsTheSegmenterCuts_data();
    void charactersCutAsTheSegmenterCuts();
    void peopleInScalarOrder();
    void clientsInLocaleOrder();
};

// Composed and decomposed spellings count as equal, while a missing accent or a change of case
// still makes two texts different.
void TestText::canonicalEquivalence()
{
    QVERIFY(textEquals(QStringLiteral("Été"), decomposedEte));
    QCOMPARE(nfc(decomposedEte), QStringLiteral("Été"));
    QVERIFY(!textEquals(QStringLiteral("Été"), QStringLiteral("Ete")));
    QVERIFY(!textEquals(QStringLiteral("a"), QStringLiteral("A")));
}

void TestText::longTextsNormalisedAsAWhole_data()
{
    QTest::addColumn<QString>("unit");
    QTest::newRow("accent after its letter") << QString("e") + QChar(0x301);
    QTest::newRow("marks reordered") << QString("a") + QChar(0x302) + QChar(0x323);
    QTest::newRow("Hangul syllable from its letters") << QString(QChar(0x1100)) + QChar(0x1161) + QChar(0x11A8);
    QTest::newRow("vowel sign from two") << QString(QChar(0xB15)) + QChar(0xB47) + QChar(0xB3E);
    QTest::newRow("composed letters decomposed") << QString(QChar(0xE9)) + QChar(0x1E69);
}

// Long texts are normalised in pieces; whatever falls at a cut, the result is that
// of the whole text.
void TestText::longTextsNormalisedAsAWhole()
{
    QFETCH(QString, unit);
    for (int shift = 0; shift < 4; ++shift) {
        const QString piece = unit + QString(QChar(0x1F600)) + "b ";
        const QString text = QString("x").repeated(shift) + piece.repeated(900);
        for (const auto form : {QString::NormalizationForm_C, QString::NormalizationForm_D})
            QCOMPARE(normalizedInPieces(text, form), text.normalized(form));
        QCOMPARE(nameKey(text), QString("x").repeated(shift) + nameKey(piece).repeated(900));
    }
}

void TestText::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("accents and case") << QStringLiteral("Société Générale") << QStringLiteral("societe generale");
    QTest::newRow("decomposed") << decomposedEte << QStringLiteral("ete");
    QTest::newRow("cedilla, diaeresis") << QStringLiteral("FRANÇOIS Noël") << QStringLiteral("francois noel");
    QTest::newRow("spaces kept") << QStringLiteral("  Café  ") << QStringLiteral("  cafe  ");
    QTest::newRow("ascii") << QStringLiteral("ABC-12") << QStringLiteral("abc-12");
}

void TestText::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(foldCaseAndDiacritics(text), folded);
    // The trimmed result is derived from the same column: "  cafe  " must come back as "cafe", so
    // one table covers both functions.
    QCOMPARE(foldedTrimmed(text), folded.trimmed());
}

// Each character below U+0300 is folded on its own, the rest through the normaliser:
// a text of all of them, marks and other scripts between, folds as a whole would.
void TestText::foldingOfEveryLatinCharacter()
{
    QString text;
    for (char16_t c = 0x20; c < 0x300; ++c) {
        text += QChar(c);
        if (c % 7 == 0)
            text += QStringLiteral("\u0323\u0301");
        if (c % 11 == 0)
            text += QStringLiteral("\u0915\u093F\uAC00\U0001F600");
    }
    QString stripped;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            stripped += c;
    }
    QCOMPARE(foldCaseAndDiacritics(text), stripped.toCaseFolded().normalized(QString::NormalizationForm_C));
}

void TestText::nameKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("accents, spaces") << QStringLiteral(" Société  Générale\n") << QStringLiteral("societegenerale");
    QTest::newRow("apostrophe") << QStringLiteral("L'Atelier") << QStringLiteral("latelier");
    QTest::newRow("typographic apostrophe") << QStringLiteral("L’Atelier") << QStringLiteral("latelier");
    QTest::newRow("punctuation only") << QStringLiteral(" --- !? ") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("digits of any script") << QStringLiteral("Studio ٣ B2") << QStringLiteral("studio٣b2");
    QTest::newRow("symbols dropped") << QStringLiteral("A&B €") << QStringLiteral("ab");
    // Folding can leave capitals that lower-casing still changes.
    QTest::newRow("Cherokee folds to capitals") << QStringLiteral("\uAB70\u13A0 \u13F8")
                                                << QStringLiteral("\uAB70\uAB70\u13F8");
    QTest::newRow("micro sign") << QStringLiteral("5 \u00B5M") << QStringLiteral("5\u03BCm");
    QTest::newRow("circled and squared letters kept")
        << QStringLiteral("\u24B6 \U0001F131\U0001F172 !") << QStringLiteral("\u24D0\U0001F131\U0001F172");
}

void TestText::nameKeys()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(nameKey(name), key);
}

// Names are compared by key. Equal keys match at any length above zero; otherwise the shorter key
// must begin the longer one and have at least three characters. So "abc" matches "abcproductions",
// but "ab" does not match "abprod". Empty keys match nothing, not even each other.
void TestText::namesMatch_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("match");
    QTest::newRow("folded equal") << QStringLiteral("Société Générale") << QStringLiteral("societe generale") << true;
    QTest::newRow("prefix of 3") << QStringLiteral("ABC") << QStringLiteral("ABC Productions") << true;
    QTest::newRow("prefix of 2") << QStringLiteral("AB") << QStringLiteral("AB Prod") << false;
    QTest::newRow("equal keys of 2") << QStringLiteral("AB") << QStringLiteral("a.b") << true;
    QTest::newRow("empty") << QString() << QString() << false;
    QTest::newRow("empty against name") << QString() << QStringLiteral("ABC") << false;
    QTest::newRow("punctuation only") << QStringLiteral("...") << QStringLiteral("...") << false;
    QTest::newRow("apostrophe") << QStringLiteral("L'Atelier") << QStringLiteral("latelier") << true;
    QTest::newRow("not a prefix") << QStringLiteral("Atelier Nord") << QStringLiteral("Atelier Sud") << false;
    QTest::newRow("inner part is no prefix") << QStringLiteral("Prod") << QStringLiteral("ABC Prod") << false;
}

void TestText::namesMatch()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, match);
    QCOMPARE(clientNamesMatch(a, b), match);
    // Matching must not depend on which name is given first, so each row is checked both ways
    // round.
    QCOMPARE(clientNamesMatch(b, a), match);
}

void TestText::splitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("apostrophe and hyphen") << QStringLiteral("L'Atelier-2 Prod")
                                           << QStringList{"L", "Atelier", "2", "Prod"} << QStringList{"2"};
    QTest::newRow("nothing") << QStringLiteral("---") << QStringList{} << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{} << QStringList{};
    QTest::newRow("invoice title") << QStringLiteral("Facture 12-15 mars 2024")
                                   << QStringList{"Facture", "12", "15", "mars", "2024"}
                                   << QStringList{"12", "15", "2024"};
    QTest::newRow("accented word") << QStringLiteral("Été 2") << QStringList{QStringLiteral("Été"), "2"}
                                   << QStringList{"2"};
    // A combining accent is neither a letter nor a digit by itself, but it must not cut the word
    // in two.
    QTest::newRow("decomposed accents stay in the word")
        << (decomposedEte + QStringLiteral(" 2")) << QStringList{decomposedEte, "2"} << QStringList{"2"};
    QTest::newRow("many pieces") << QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12")
                                 << QString("1 2 3 4 5 6 7 8 9 10 11 12").split(' ')
                                 << QString("1 2 3 4 5 6 7 8 9 10 11 12").split(' ');
    // The numeral 一 has a numeric value but sits inside a word. Splitting into words keeps 第一回
    // whole, while splitting into numbers takes 一 out of it.
    QTest::newRow("ideographic numerals")
        << QStringLiteral("第一回 3") << QStringList{QStringLiteral("第一回"), "3"}
        << QStringList{QStringLiteral("一"), "3"};
    QTest::newRow("arabic-indic digits") << QStringLiteral("du ١٢ au 3") << QStringList{"du", "١٢", "au", "3"}
                                         << QStringList{"١٢", "3"};
}

void TestText::splitting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QStringList, numbers);
    QCOMPARE(splitOnNonAlphanumerics(text), words);
    QCOMPARE(splitOnNonDigits(text), numbers);
}

void TestText::charactersAreGraphemes()
{
    QCOMPARE(graphemeCount(decomposedEte), 3);
    QCOMPARE(firstGrapheme(decomposedEte), QStringLiteral("E\u0301"));
    QCOMPARE(graphemeCount(devanagariKi), 1);
    // Three UTF-16 units but two characters: too short for a prefix match.
    const QString shortKey = devanagariKi + QStringLiteral("\u0915");
    QCOMPARE(shortKey.size(), 3);
    QVERIFY(!clientNamesMatch(shortKey, shortKey + QStringLiteral("\u092A")));
    // One more consonant makes three characters, which is enough for the prefix rule.
    QVERIFY(clientNamesMatch(shortKey + QStringLiteral("\u0915"), shortKey + QStringLiteral("\u0915\u092A")));
    // Its units begin the longer key, but its last character is not the longer
    // key's third one (that one carries a vowel sign).
    const QString ka3 = QStringLiteral("\u0915\u0915\u0915");
    QVERIFY(!clientNamesMatch(ka3, ka3 + QStringLiteral("\u093F")));
    QVERIFY(!clientNamesMatch(ka3 + QStringLiteral("\u093F"), ka3));
    // Here the vowel sign attaches to the added U+092A, so the first three characters of the
    // longer key are still the three of the shorter one.
    QVERIFY(clientNamesMatch(ka3, ka3 + QStringLiteral("\u092A\u093F")));
}

void TestText::charactersCutAsTheSegmenterCuts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII and Latin letters") << QStringLiteral("Caf\u00E9 d\u2019Orsay, \u0153uvre \u01C4");
    QTest::newRow("CR LF is one") << QStringLiteral("a\r\nb\n\rc\r");
    QTest::newRow("accents after ASCII") << QStringLiteral("e\u0301te\u0301 a\u0308\u0323b");
    QTest::newRow("vowel sign after ASCII") << QStringLiteral("k\u093Fx\u0915\u093F");
    QTest::newRow("prefixed number sign before digits") << QStringLiteral("a\u0600123 \u06DDx");
    QTest::newRow("joiners and emoji") << QStringLiteral("x\u200Dy \U0001F468\u200D\U0001F469 \u00A9\u200D\U0001F600");
    QTest::newRow("flags after ASCII") << QStringLiteral("FR\U0001F1EB\U0001F1F7\U0001F1EB: ok");
    QTest::newRow("Hangul letters") << QStringLiteral("a\u1100\u1161\u11A8b\uAC00\u11A8");
    QTest::newRow("lone surrogates") << QString("a") + QChar(0xD800) + "b" + QChar(0xDC00);
}

// Cutting runs below U+0300 by hand gives the segmenter's characters.
void TestText::charactersCutAsTheSegmenterCuts()
{
    QFETCH(QString, text);
    QStringList cut;
    forEachGrapheme(text, [&cut](QStringView character) { cut.append(character.toString()); });
    QCOMPARE(cut, graphemes(text));
    QCOMPARE(graphemeCount(text), graphemes(text).size());
}

void TestText::peopleInScalarOrder()
{
    const QList<Named> people{
        {QStringLiteral("bob"), 1},    {QStringLiteral("Émile"), 2}, {QStringLiteral("Alice"), 3},
        {QStringLiteral("Zoé"), 4},    {QStringLiteral("Alice"), 5}, {QStringLiteral("E\u0301mile"), 6},
        {QStringLiteral("\U0001F600"), 7}, {QStringLiteral("\uFB01"), 8},
    };
    // U+1F600 is stored as a surrogate pair starting with 0xD83D, which is below 0xFB01. Comparing
    // UTF-16 units would put tag 7 before tag 8; comparing whole code points puts it after.
    const QList<Named> sorted = sortPeopleByName(people);
    // Capitals before lower case, accented capitals after "z"; canonically equal
    // names keep their order; a character beyond U+FFFF after U+FB01.
    QCOMPARE(tagsOf(sorted), (QList<int>{3, 5, 4, 1, 2, 6, 8, 7}));
    // The sort returns a new list and must leave its argument in the original order.
    QCOMPARE(people.first().tag, 1);
}

void TestText::clientsInLocaleOrder()
{
    // The sort receives no locale, so the process-wide default is pinned here rather than left to
    // the machine's settings.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QList<Named> clients{
        {QStringLiteral("fort"), 1}, {QStringLiteral("éclair"), 2}, {QStringLiteral("Beta"), 3},
        {QStringLiteral("beta"), 4}, {QStringLiteral("Alpha"), 5},
    };
    // In French order "éclair" falls between "beta" and "fort"; by code point it would come last.
    // "Beta" and "beta" appear in their input order.
    QCOMPARE(tagsOf(sortClientsByName(clients)), (QList<int>{5, 3, 4, 2, 1}));
}

QTEST_GUILESS_MAIN(TestText)
#include "TestText.moc"
