#include "app/FormatsLocale.h"

#include <QDate>
#include <QTest>

// Dates and numbers in French on a machine without a locale; the user's own
// locale wherever there is one.
class TestFormatsLocale : public QObject
{
    Q_OBJECT

private slots:
    void theSystemLocaleIsKeptUnlessItIsC_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("used");
        QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("fr_FR");
        QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8") << QStringLiteral("fr_FR");
        QTest::newRow("POSIX") << QStringLiteral("POSIX") << QStringLiteral("fr_FR");
        QTest::newRow("French of France") << QStringLiteral("fr_FR") << QStringLiteral("fr_FR");
        QTest::newRow("French of Belgium") << QStringLiteral("fr_BE") << QStringLiteral("fr_BE");
        QTest::newRow("English") << QStringLiteral("en_US") << QStringLiteral("en_US");
        QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("de_DE");
    }

    void theSystemLocaleIsKeptUnlessItIsC()
    {
        QFETCH(QString, system);
        QFETCH(QString, used);
        QCOMPARE(formatsLocale(QLocale(system)).name(), used);
    }

    // The tests run under LC_ALL=C.UTF-8, a machine without a locale.
    void monthTitlesAreFrenchWithoutASystemLocale()
    {
        QCOMPARE(QLocale::system().language(), QLocale::C);
        useFormatsLocale();
        QCOMPARE(QLocale().toString(QDate(2027, 1, 4), QStringLiteral("MMMM yyyy")), QStringLiteral("janvier 2027"));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1\u202f234,50"));
    }
};

QTEST_MAIN(TestFormatsLocale)
#include "TestFormatsLocale.moc"
