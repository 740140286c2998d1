#include "ui/AmountField.h"
#include "ui/MoneyText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <optional>

using Amount = std::optional<double>;
// Lets an Amount travel in a QVariant, as it does in the test tables and in the signal arguments
// recorded by QSignalSpy.
Q_DECLARE_METATYPE(Amount)

class TestAmounts : public QObject
{
    Q_OBJECT

private slots:
    void readsTypedAmounts_data();
    void readsTypedAmounts();
    void shortestText_data();
    void shortestText();
    void shownText_data();
    void shownText();
    void fieldCommitsOnlyEdits();
    void fieldRestoresRefusedText();
    void money_data();
    void money();
    void growth_data();
    void growth();
};

namespace {

// Both spaces look like ordinary ones on screen. In the French texts the narrow one groups digits
// and the other stands before "€" and "%".
const QString nnbsp = QStringLiteral("\u202F");
const QString nbsp = QStringLiteral("\u00A0");

// Keys typed one by one, "€" included (QTest::keyClicks knows ASCII only).
void typeKeys(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

} // namespace

void TestAmounts::readsTypedAmounts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<Amount>("value");
    struct Row { const char* name; const char* locale; QString typed; bool readable; Amount value; };
    const Row rows[] = {
        {"fr comma", "fr_FR", QStringLiteral("450,50"), true, 450.5},
        {"fr keypad point", "fr_FR", QStringLiteral("450.50"), true, 450.5},
        {"fr short point", "fr_FR", QStringLiteral("1.5"), true, 1.5},
        {"fr typed space", "fr_FR", QStringLiteral("1 234,5"), true, 1234.5},
        {"fr no-break space", "fr_FR", QStringLiteral("1") + nbsp + QStringLiteral("234,5"), true, 1234.5},
        {"fr narrow space", "fr_FR", QStringLiteral("1") + nnbsp + QStringLiteral("234,5"), true, 1234.5},
        {"fr English grouping", "fr_FR", QStringLiteral("1,234.5"), false, {}},
        {"fr letters", "fr_FR", QStringLiteral("abc"), false, {}},
        {"fr negative", "fr_FR", QStringLiteral("-5"), true, -5},
        {"fr overflow", "fr_FR", QStringLiteral("1e999"), false, {}},
        {"fr infinity", "fr_FR", QStringLiteral("inf"), false, {}},
        {"fr not a number", "fr_FR", QStringLiteral("nan"), false, {}},
        {"fr forty digits", "fr_FR", QString(40, QLatin1Char('9')), false, {}},
        {"fr just below the limit", "fr_FR", QStringLiteral("999999999999"), true, 999999999999.0},
        {"fr the limit", "fr_FR", QStringLiteral("1000000000000"), false, {}},
        {"fr empty", "fr_FR", QStringLiteral("  "), true, {}},
        {"fr zero", "fr_FR", QStringLiteral("0"), true, 0.0},
        {"en point", "en_US", QStringLiteral("450.50"), true, 450.5},
        {"en comma is no decimal", "en_US", QStringLiteral("450,50"), false, {}},
        {"en grouping", "en_US", QStringLiteral("1,234.5"), true, 1234.5},
        {"en space grouping", "en_US", QStringLiteral("1 234,5"), false, {}},
        {"en letters", "en_US", QStringLiteral("abc"), false, {}},
        {"en negative", "en_US", QStringLiteral("-5"), true, -5},
        {"en overflow", "en_US", QStringLiteral("1e999"), false, {}},
        {"de point groups", "de_DE", QStringLiteral("1.234,5"), true, 1234.5},
        {"de point is no decimal", "de_DE", QStringLiteral("450.50"), false, {}},
        {"fr euro after", "fr_FR", QStringLiteral("300 €"), true, 300.0},
        {"fr euro after, no space", "fr_FR", QStringLiteral("300€"), true, 300.0},
        {"fr euro before", "fr_FR", QStringLiteral("€ 300"), true, 300.0},
        {"fr EUR after", "fr_FR", QStringLiteral("300 EUR"), true, 300.0},
        {"fr eur before", "fr_FR", QStringLiteral("eur300"), true, 300.0},
        {"fr grouped cents and euro", "fr_FR", QStringLiteral("1 234,50 €"), true, 1234.5},
        {"fr as shown", "fr_FR", QStringLiteral("-1") + nnbsp + QStringLiteral("234,50") + nbsp + QStringLiteral("€"),
         true, -1234.5},
        {"fr euro alone", "fr_FR", QStringLiteral("€"), false, {}},
        {"fr two euros", "fr_FR", QStringLiteral("€300€"), false, {}},
        {"fr dollars", "fr_FR", QStringLiteral("300 $"), false, {}},
        {"fr euro inside", "fr_FR", QStringLiteral("3€00"), false, {}},
        {"en euro before", "en_US", QStringLiteral("€1,234.50"), true, 1234.5},
        {"en as shown negative", "en_US", QStringLiteral("-€1,234.50"), true, -1234.5},
        {"en EUR after", "en_US", QStringLiteral("450.5 EUR"), true, 450.5},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.locale) << row.typed << row.readable << row.value;
    }
}

void TestAmounts::readsTypedAmounts()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, readable);
    QFETCH(Amount, value);
    const AmountReading reading = readAmount(typed, QLocale(locale));
    QCOMPARE(reading.readable, readable);
    QCOMPARE(reading.value, value);
    QCOMPARE(reading.refusal.isEmpty(), readable);
    QCOMPARE(parseAmount(typed, 42.0, QLocale(locale)), readable ? value : Amount(42.0));
}

void TestAmounts::shortestText_data()
{
    QTest::addColumn<Amount>("amount");
    QTest::newRow("none") << Amount();
    QTest::newRow("cents") << Amount(12345.67);
    QTest::newRow("third") << Amount(100.0 / 3);
    // In binary this sum is 0.30000000000000004, so a text rounded to "0,3" would not read back to
    // the same number.
    QTest::newRow("sum") << Amount(0.1 + 0.2);
    QTest::newRow("negative") << Amount(-1250.5);
}

// Whatever is shown reads back to exactly the stored amount.
void TestAmounts::shortestText()
{
    QFETCH(Amount, amount);
    for (const char* name : {"fr_FR", "en_US", "de_DE"}) {
        const QLocale locale(QString::fromLatin1(name));
        const QString text = amountText(amount, locale);
        QCOMPARE(text.isEmpty(), !amount.has_value());
        // Comparing optionals uses plain ==, so the round trip must be exact; QCOMPARE on two bare
        // doubles would allow a small difference.
        QCOMPARE(readAmount(text, locale).value, amount);
    }
    QCOMPARE(amountText(12345.67, QLocale(QStringLiteral("fr_FR"))), QStringLiteral("12") + nnbsp + "345,67");
}

void TestAmounts::shownText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fr cents ending in 0") << "fr_FR" << 450.5 << QStringLiteral("450,50");
    QTest::newRow("fr whole") << "fr_FR" << 450.0 << QStringLiteral("450");
    QTest::newRow("fr three decimals") << "fr_FR" << 12345.678 << QStringLiteral("12") + nnbsp + "345,678";
    QTest::newRow("fr negative cents ending in 0") << "fr_FR" << -612.5 << QStringLiteral("-612,50");
    QTest::newRow("fr tenth") << "fr_FR" << 0.1 << QStringLiteral("0,10");
    QTest::newRow("en cents ending in 0") << "en_US" << 450.5 << QStringLiteral("450.50");
    QTest::newRow("en whole") << "en_US" << 450.0 << QStringLiteral("450");
    QTest::newRow("en three decimals") << "en_US" << 12345.678 << QStringLiteral("12,345.678");
}

// What the field shows for a stored amount, as money is written.
void TestAmounts::shownText()
{
    QFETCH(QString, locale);
    QFETCH(double, amount);
    QFETCH(QString, shown);
    QCOMPARE(amountText(amount, QLocale(locale)), shown);
    QLocale::setDefault(QLocale(locale));
    AmountField field;
    field.setAmount(amount);
    QCOMPARE(field.text(), shown);
    QLocale::setDefault(QLocale::c());
}

void TestAmounts::fieldCommitsOnlyEdits()
{
    // Set before the field is built, because a widget without a parent takes the default locale
    // when it is constructed.
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    AmountField field;
    field.show();
    QSignalSpy committed(&field, &AmountField::amountCommitted);
    field.setAmount(12345.67);
    QCOMPARE(field.text(), QStringLiteral("12") + nnbsp + "345,67");
    field.setFocus();
    // Emitting the signal directly makes the check independent of window focus. Neither setAmount
    // nor leaving the field counts as an edit.
    emit field.editingFinished(); // leaving without typing
    QCOMPARE(committed.count(), 0);

    // With everything selected, the first key replaces the old text instead of adding to it.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("450.5"));
    QCOMPARE(field.isRefused(), false);
    // The typed amount is available before Return commits it.
    QCOMPARE(field.typedAmount(), Amount(450.5));
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(committed.count(), 1);
    QCOMPARE(committed.at(0).at(0).value<Amount>(), Amount(450.5));
    QCOMPARE(field.amount(), Amount(450.5));

    field.selectAll();
    // Clearing the field is a real edit: it commits an empty Amount, not zero, and is told apart
    // from leaving without typing.
    QTest::keyClick(&field, Qt::Key_Delete); // an edit that leaves it empty
    field.commit();
    QCOMPARE(committed.count(), 2);
    QCOMPARE(committed.at(1).at(0).value<Amount>(), Amount());
    // The default locale is shared by the whole process, so it is set back to C for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

void TestAmounts::fieldRestoresRefusedText()
{
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    AmountField field;
    field.show();
    QSignalSpy committed(&field, &AmountField::amountCommitted);
    field.setAmount(300);
    const QColor plain = field.palette().color(QPalette::Text);
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("12a"));
    // Every key is kept on screen, and the field says it can't be read, and why.
    QCOMPARE(field.text(), QStringLiteral("12a"));
    QVERIFY(field.isRefused());
    QVERIFY(field.palette().color(QPalette::Text) != plain);
    const QString why = QStringLiteral(
        "Ce texte n’est pas un montant : tapez un nombre comme 450,50, avec ou sans « € ». Il ne sera pas enregistré.");
    QCOMPARE(field.toolTip(), why);
    QCOMPARE(field.accessibleDescription(), why);
    QCOMPARE(field.typedAmount(), Amount(300));
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(committed.count(), 0);
    QCOMPARE(field.text(), QStringLiteral("300"));
    QVERIFY(!field.isRefused());
    QCOMPARE(field.palette().color(QPalette::Text), plain);
    QCOMPARE(field.toolTip(), QString());
    QCOMPARE(field.accessibleDescription(), QString());

    // The reason follows the text: a readable edit takes it away, a huge one says so.
    field.selectAll();
    typeKeys(&field, QStringLiteral("300 €"));
    QVERIFY(!field.isRefused());
    QCOMPARE(field.toolTip(), QString());
    QTest::keyClicks(&field, QStringLiteral("x"));
    QCOMPARE(field.toolTip(), why);
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("5000000000000"));
    QCOMPARE(
        field.toolTip(),
        QStringLiteral("Ce montant est trop grand : il doit rester sous mille milliards. Il ne sera pas enregistré."));
    QCOMPARE(field.accessibleDescription(), field.toolTip());
    field.selectAll();
    typeKeys(&field, QStringLiteral("1 234,50 €"));
    field.commit();
    QCOMPARE(committed.count(), 1);
    QCOMPARE(field.amount(), Amount(1234.5));
    QCOMPARE(field.toolTip(), QString());
    QLocale::setDefault(QLocale::c());
}

// Amounts are rounded to two decimals before the sign is decided: -0.004 becomes "0,00" without a
// minus, and so does -0.0 in English. The locale decides the separators and the side of the euro
// sign; in English the minus goes before it.
void TestAmounts::money_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("shown");
    const QString euro = nbsp + QStringLiteral("€");
    QTest::newRow("fr negative") << "fr_FR" << -5.0 << QStringLiteral("-5,00") + euro;
    QTest::newRow("fr grouped negative") << "fr_FR" << -1234.5 << QStringLiteral("-1") + nnbsp + "234,50" + euro;
    QTest::newRow("fr grouped") << "fr_FR" << 1234.5 << QStringLiteral("1") + nnbsp + "234,50" + euro;
    QTest::newRow("fr cents") << "fr_FR" << 12345.67 << QStringLiteral("12") + nnbsp + "345,67" + euro;
    QTest::newRow("fr tiny negative") << "fr_FR" << -0.004 << QStringLiteral("0,00") + euro;
    QTest::newRow("fr float noise") << "fr_FR" << -1e-17 << QStringLiteral("0,00") + euro;
    QTest::newRow("fr sum") << "fr_FR" << 0.1 + 0.2 << QStringLiteral("0,30") + euro;
    QTest::newRow("en negative") << "en_US" << -1234.5 << QStringLiteral("-€1,234.50");
    QTest::newRow("en zero") << "en_US" << -0.0 << QStringLiteral("€0.00");
    // The yen has no decimals; euros keep two wherever they are shown.
    QTest::newRow("ja cents") << "ja_JP" << 1234.5 << QStringLiteral("€1,234.50");
}

void TestAmounts::money()
{
    QFETCH(QString, locale);
    QFETCH(double, amount);
    QFETCH(QString, shown);
    QCOMPARE(moneyText(amount, QLocale(locale)), shown);
}

// The ratio is multiplied by 100 and shown with two decimals and a sign: -0.125 gives "-12,50".
// Zero takes a plus, and so does -0.00001, since -0.001 percent rounds to zero.
void TestAmounts::growth_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fr fall") << "fr_FR" << -0.125 << QStringLiteral("-12,50") + nbsp + "%";
    QTest::newRow("fr none") << "fr_FR" << 0.0 << QStringLiteral("+0,00") + nbsp + "%";
    QTest::newRow("fr rounds to none") << "fr_FR" << -0.00001 << QStringLiteral("+0,00") + nbsp + "%";
    QTest::newRow("fr rise") << "fr_FR" << 0.5 << QStringLiteral("+50,00") + nbsp + "%";
    QTest::newRow("en fall") << "en_US" << -0.125 << QStringLiteral("-12.50%");
}

void TestAmounts::growth()
{
    QFETCH(QString, locale);
    QFETCH(double, ratio);
    QFETCH(QString, shown);
    QCOMPARE(growthPercentText(ratio, QLocale(locale)), shown);
}

// The field tests show a widget and send it keys, so they need the full GUI application that this
// main creates.
QTEST_MAIN(TestAmounts)
#include "TestAmounts.moc"
