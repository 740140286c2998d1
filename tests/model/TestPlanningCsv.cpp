/*
 * Compares the CSV text that Store makes of a planning with exact expected bytes. Each test fills
 * a store in memory through setPeople() and setMissions(), then asks planningCSV() for some days.
 * The cases fix the byte order mark, the quoting, the line ends, the order of rows and columns,
 * and which label wins for a day.
 */
#include "model/DayKeys.h"
#include "model/Store.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPlanningCsv : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void table_data();
    void table();
    void missionOverridesAvailability();
    void instantsCountByCalendarDay();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPlanningCsv::init()
{
    qputenv("TZ", "Europe/Paris");
    tzset();
    // Every test and row gets its own empty directory, so no store finds a planning left by
    // another. Replacing the pointer deletes the previous directory.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestPlanningCsv::table_data()
{
    QTest::addColumn<int>("people");
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<QByteArray>("expected");

    const QDate d7(2025, 3, 7), d8(2025, 3, 8), d9(2025, 3, 9);
    // Without people the header row remains, with no line end after it.
    QTest::newRow("no people") << 0 << QList<QDate>{d7, d8}
                               << QByteArray("\xEF\xBB\xBF\"Nom\";\"M\xC3\xA9tier\";\"2025-03-07\";\"2025-03-08\"");
    // Quotes inside a field are doubled, while a semicolon or a line break stays as it is between
    // the quotes. Rows are separated by CRLF, so Bob's bare line feed is part of his name.
    QTest::newRow("no days") << 2 << QList<QDate>{}
                             << QByteArray("\xEF\xBB\xBF\"Nom\";\"M\xC3\xA9tier\"\r\n"
                                           "\"L\xC3\xA9" "a \"\"Lulu\"\" Martin\";\"Cadreuse; chef\"\r\n"
                                           "\"Bob\nBis\";\"\"");
    // Columns follow the list given, unsorted and with 7 March twice.
    QTest::newRow("store order, days as given")
        << 2 << QList<QDate>{d9, d7, d8, d7}
        << QByteArray("\xEF\xBB\xBF\"Nom\";\"M\xC3\xA9tier\";\"2025-03-09\";\"2025-03-07\";\"2025-03-08\";\"2025-03-07\"\r\n"
                      "\"L\xC3\xA9" "a \"\"Lulu\"\" Martin\";\"Cadreuse; chef\";\"Indisponible\";\"Disponible\";"
                      "\"Option\";\"Disponible\"\r\n"
                      "\"Bob\nBis\";\"\";\"Non renseign\xC3\xA9\";\"Non renseign\xC3\xA9\";\"Non renseign\xC3\xA9\";"
                      "\"Non renseign\xC3\xA9\"");
}

void TestPlanningCsv::table()
{
    QFETCH(int, people);
    QFETCH(QList<QDate>, days);
    QFETCH(QByteArray, expected);
    Store store(m_dir->path());
    QList<Person> team;
    Person lea;
    lea.name = QStringLiteral("Léa \"Lulu\" Martin");
    lea.role = QStringLiteral("Cadreuse; chef");
    lea.days = {{"2025-03-07", Availability::available}, {"2025-03-08", Availability::tentative},
                {"2025-03-09", Availability::unavailable}};
    Person bob;
    bob.name = QStringLiteral("Bob\nBis");
    team << lea << bob;
    // mid(0, 0) gives an empty team for the first row, and mid(0, 2) gives both people.
    store.setPeople(team.mid(0, people));
    QCOMPARE(store.planningCSV(days).toUtf8(), expected);
}

void TestPlanningCsv::missionOverridesAvailability()
{
    Store store(m_dir->path());
    Person ana;
    ana.name = QStringLiteral("Ana");
    ana.role = QStringLiteral("Régie");
    ana.days = {{"2025-03-07", Availability::unavailable}, {"2025-03-08", Availability::available}};
    Mission mission;
    mission.crew = {ana.id};
    // The mission runs from the afternoon of the 6th to the morning of the 7th, and both days
    // count in full. It fills the 6th, which has no entry, and replaces "Indisponible" on the 7th;
    // the 8th keeps its own availability.
    mission.start = QDateTime(QDate(2025, 3, 6), QTime(14, 0));
    mission.end = QDateTime(QDate(2025, 3, 7), QTime(10, 0));
    store.setPeople({ana});
    store.setMissions({mission});
    QCOMPARE(store.planningCSV(QList<QDate>{QDate(2025, 3, 6), QDate(2025, 3, 7), QDate(2025, 3, 8)}).toUtf8(),
             QByteArray("\xEF\xBB\xBF\"Nom\";\"M\xC3\xA9tier\";\"2025-03-06\";\"2025-03-07\";\"2025-03-08\"\r\n"
                        "\"Ana\";\"R\xC3\xA9gie\";\"En mission\";\"En mission\";\"Disponible\""));
    // Setting people and missions and exporting them must not write the planning file.
    QVERIFY(!QFile::exists(store.url()));
}

void TestPlanningCsv::instantsCountByCalendarDay()
{
    Store store(m_dir->path());
    Person ana;
    ana.name = QStringLiteral("Ana");
    ana.days = {{"2025-03-30", Availability::tentative}};
    store.setPeople({ana});
    // The list holds the starts of 29 and 30 March, the second being the day the clocks change in
    // Paris. Each instant must find the entry stored under its local day.
    const QList<QDateTime> days = daysBetween(QDateTime(QDate(2025, 3, 29), QTime(12, 0)),
                                              QDateTime(QDate(2025, 3, 30), QTime(23, 0)));
    QCOMPARE(store.planningCSV(days).toUtf8(),
             QByteArray("\xEF\xBB\xBF\"Nom\";\"M\xC3\xA9tier\";\"2025-03-29\";\"2025-03-30\"\r\n"
                        "\"Ana\";\"\";\"Non renseign\xC3\xA9\";\"Option\""));
}

QTEST_GUILESS_MAIN(TestPlanningCsv)
#include "TestPlanningCsv.moc"
