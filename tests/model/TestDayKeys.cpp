/*
 * Checks how instants and calendar days turn into yyyy-MM-dd keys and back, and with them the
 * default day details, the availability lookup and a person's initials. The tests depend on the
 * time zone of the process, which init() puts back to Paris before each test function and data
 * row, so a case that switches zone does not affect the next. Instants that must not move with the
 * zone come from utc(); the others are local times, built once the zone is set. Many cases sit on
 * clock changes, where a day is not 24 hours long.
 */
#include "model/DayKeys.h"
#include "model/Person.h"

#include <QtTest>

#include <ctime>

namespace {

// Switches the local zone of the whole process. Setting TZ alone may not be enough, because the C
// library can keep the zone it has already read; tzset() makes it read the variable again.
void useTimeZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Names one fixed moment whatever zone is in force, so it can be used in the _data functions,
// which QtTest runs before init().
QDateTime utc(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

} // namespace

class TestDayKeys : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each row of a data-driven test too, so the rows that set another
    // zone start from Paris like the rest.
    void init() { useTimeZone("Europe/Paris"); }
    void keyFollowsTheTimeZone_data();
    void keyFollowsTheTimeZone();
    void keyDigits_data();
    void keyDigits();
    void keysAndBack_data();
    void keysAndBack();
    void rejectedKeys_data();
    void rejectedKeys();
    void clockChangeNights();
    void missingMidnight();
    void wallClockTimesOnClockChangeDays();
    void monthDays();
    void periods();
    void defaultDetails();
    void availabilityOn();
    void initials_data();
    void initials();
};

// The row names give the local time of the same instant in the zone. Helsinki and Tokyo are
// already past midnight, so their key is the next day's.
void TestDayKeys::keyFollowsTheTimeZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("key");
    // 22:30 UTC on 7 March 2025.
    QTest::newRow("Paris, 23:30") << QByteArray("Europe/Paris") << QStringLiteral("2025-03-07");
    QTest::newRow("Helsinki, 00:30") << QByteArray("Europe/Helsinki") << QStringLiteral("2025-03-08");
    QTest::newRow("New York, 17:30") << QByteArray("America/New_York") << QStringLiteral("2025-03-07");
    QTest::newRow("Tokyo, 07:30") << QByteArray("Asia/Tokyo") << QStringLiteral("2025-03-08");
}

void TestDayKeys::keyFollowsTheTimeZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, key);
    // The zone must be set before dateKey() runs, as the key is taken from the local calendar day
    // and not from the UTC one.
    useTimeZone(zone.constData());
    QCOMPARE(dateKey(utc(2025, 3, 7, 22, 30)), key);
}

void TestDayKeys::keyDigits_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("key");
    QTest::newRow("ordinary") << QDate(2025, 3, 7) << QStringLiteral("2025-03-07");
    QTest::newRow("end of year") << QDate(1999, 12, 31) << QStringLiteral("1999-12-31");
    // Years are padded to four digits, so 812 becomes 0812.
    QTest::newRow("three-digit year") << QDate(812, 1, 5) << QStringLiteral("0812-01-05");
    QTest::newRow("year 1") << QDate(1, 10, 1) << QStringLiteral("0001-10-01");
    // The sign of the year is dropped: -44 gives the same digits as 44 would, so such a key does
    // not lead back to its day.
    QTest::newRow("before the common era") << QDate(-44, 3, 15) << QStringLiteral("0044-03-15");
    // Four digits are a minimum and not a limit; a longer year is written in full. 10000 is
    // divisible by 400, so it has a 29 February.
    QTest::newRow("five-digit year") << QDate(10000, 2, 29) << QStringLiteral("10000-02-29");
    // An invalid date gives an empty key instead of zeros or a made-up day.
    QTest::newRow("invalid") << QDate() << QString();
}

void TestDayKeys::keyDigits()
{
    QFETCH(QDate, day);
    QFETCH(QString, key);
    QCOMPARE(dateKey(day), key);
}

void TestDayKeys::keysAndBack_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("instant");
    QTest::newRow("Paris, evening") << QByteArray("Europe/Paris") << utc(2025, 3, 7, 22, 30);
    // Clocks jump at 01:00 UTC that night, so this instant is 03:30 local time, just after the
    // gap.
    QTest::newRow("Paris, spring night") << QByteArray("Europe/Paris") << utc(2025, 3, 30, 1, 30);
    // This is 02:30 local time, the first of the two that occur that night.
    QTest::newRow("Paris, autumn night") << QByteArray("Europe/Paris") << utc(2025, 10, 26, 0, 30);
    // Sydney is 11 hours ahead, so this is 01:00 on 29 February there.
    QTest::newRow("Sydney, leap day") << QByteArray("Australia/Sydney") << utc(2024, 2, 28, 14, 0);
    // New York is 5 hours behind, so this is 23:59 on 31 December 2024 and the key has the earlier
    // year.
    QTest::newRow("New York, year end") << QByteArray("America/New_York") << utc(2025, 1, 1, 4, 59);
}

void TestDayKeys::keysAndBack()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, instant);
    useTimeZone(zone.constData());
    const QString key = dateKey(instant);
    const auto start = dateFromKey(key);
    QVERIFY(start);
    // The way back loses the time of day: the key leads to the start of the local day, which must
    // itself give the same key again.
    QCOMPARE(*start, instant.toLocalTime().date().startOfDay());
    QCOMPARE(dateKey(*start), key);
    QCOMPARE(dayFromKey(key), instant.toLocalTime().date());
}

// Keys must have exactly the padded form and name a real day. The last row uses Arabic-Indic
// digits, which Unicode classes as digits but a key may not contain.
void TestDayKeys::rejectedKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << QString();
    QTest::newRow("30 February") << QStringLiteral("2025-02-30");
    QTest::newRow("29 February of a common year") << QStringLiteral("2025-02-29");
    QTest::newRow("month 13") << QStringLiteral("2025-13-01");
    QTest::newRow("short fields") << QStringLiteral("2025-3-7");
    QTest::newRow("two-digit year") << QStringLiteral("25-03-07");
    QTest::newRow("trailing space") << QStringLiteral("2025-03-07 ");
    QTest::newRow("slashes") << QStringLiteral("2025/03/07");
    QTest::newRow("letters") << QStringLiteral("abcd-ef-gh");
    QTest::newRow("other digits") << QStringLiteral("٢٠٢٥-03-07");
}

void TestDayKeys::rejectedKeys()
{
    QFETCH(QString, key);
    QVERIFY(!dateFromKey(key));
    QVERIFY(!dayFromKey(key));
}

void TestDayKeys::clockChangeNights()
{
    for (const auto& [from, to] : {std::pair{QDate(2025, 3, 29), QDate(2025, 4, 1)},
                                   std::pair{QDate(2025, 10, 25), QDate(2025, 10, 28)}}) {
        // The end has an earlier time of day than the start, yet its day still counts: 29 March
        // 15:00 to 1 April 08:00 gives 29, 30 and 31 March and 1 April.
        const QList<QDateTime> days = daysBetween(QDateTime(from, QTime(15, 0)), QDateTime(to, QTime(8, 0)));
        QCOMPARE(days.size(), 4);
        for (int i = 0; i < days.size(); ++i) {
            QCOMPARE(days.at(i).date(), from.addDays(i));
            QCOMPARE(days.at(i).time(), QTime(0, 0));
            QCOMPARE(dateKey(days.at(i)), dateKey(from.addDays(i)));
        }
        // The clock-change day itself is 23 or 25 hours long.
        const qint64 changeDay = days.at(1).secsTo(days.at(2));
        // Steps of a fixed 86400 seconds would fail here and leave the later days at 23:00 or
        // 01:00 instead of midnight.
        QVERIFY(changeDay == 23 * 3600 || changeDay == 25 * 3600);
    }
}

void TestDayKeys::missingMidnight()
{
    // São Paulo moved its clocks from 00:00 to 01:00 on 4 November 2018.
    useTimeZone("America/Sao_Paulo");
    const QDate day(2018, 11, 4);
    const auto fromKey = dateFromKey(QStringLiteral("2018-11-04"));
    QVERIFY(fromKey && fromKey->isValid());
    // With no midnight on that day, its start is the first time that exists. The lines below
    // expect the month list and the period list to use this same instant, so that days from either
    // source compare equal.
    QCOMPARE(fromKey->time(), QTime(1, 0));
    QCOMPARE(dateKey(*fromKey), QStringLiteral("2018-11-04"));
    QCOMPARE(daysOfMonth(*fromKey).at(3), *fromKey);
    QCOMPARE(daysBetween(QDateTime(QDate(2018, 11, 3), QTime(12, 0)), QDateTime(day, QTime(12, 0))).last(), *fromKey);
    QCOMPARE(defaultDayDetails(*fromKey).start, QDateTime(day, QTime(9, 0)));
}

void TestDayKeys::wallClockTimesOnClockChangeDays()
{
    // Paris goes from 02:00 to 03:00 at 01:00 UTC on this day, hence the 01:00 UTC expected below
    // for the missing 02:30.
    const QDate spring(2025, 3, 30);
    // Summer time, two hours ahead of UTC, ends here at 01:00 UTC. The first 02:30 is therefore
    // 00:30 UTC; the second would be 01:30 UTC.
    const QDate autumn(2025, 10, 26);
    // 09:00 stays 09:00 whatever the length of the day.
    for (const QDate& day : {spring, autumn}) {
        const DayDetails details = defaultDayDetails(QDateTime(day, QTime(15, 0)));
        QCOMPARE(details.start.toLocalTime().time(), QTime(9, 0));
        QCOMPARE(details.end.toLocalTime().time(), QTime(18, 0));
        // Both changes happen before 09:00, so the working day keeps its nine real hours.
        QCOMPARE(details.start.secsTo(details.end), 9 * 3600);
    }
    // 02:30 does not exist in spring: the next existing time is 03:00.
    QCOMPARE(atTimeOfDay(spring, QTime(2, 30)), utc(2025, 3, 30, 1, 0));
    // 02:30 happens twice in autumn: the first one is still on summer time.
    QCOMPARE(atTimeOfDay(autumn, QTime(2, 30)), utc(2025, 10, 26, 0, 30));
}

void TestDayKeys::monthDays()
{
    // Any moment of the month selects the whole month; the 23:59 must not carry over into the days
    // returned.
    const QList<QDateTime> february = daysOfMonth(QDateTime(QDate(2024, 2, 17), QTime(23, 59)));
    QCOMPARE(february.size(), 29);
    QCOMPARE(february.first(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    QCOMPARE(february.last(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    QCOMPARE(daysOfMonth(QDate(2025, 2, 1)).size(), 28);
    QCOMPARE(daysOfMonth(QDate(2025, 3, 31)).size(), 31);
    QCOMPARE(daysOfMonth(QDate(2025, 3, 31)).last(), QDate(2025, 3, 31));
    // An invalid date has no month, and gives an empty list.
    QVERIFY(daysOfMonth(QDate()).isEmpty());
}

void TestDayKeys::periods()
{
    const QDateTime morning(QDate(2025, 3, 7), QTime(8, 0));
    const QDateTime evening(QDate(2025, 3, 7), QTime(22, 0));
    QCOMPARE(daysBetween(morning, evening), QList<QDateTime>{QDate(2025, 3, 7).startOfDay()});
    // Bounds in the wrong order within one day still give that day, because days are compared and
    // not times.
    QCOMPARE(daysBetween(evening, morning), QList<QDateTime>{QDate(2025, 3, 7).startOfDay()});
    // Both ends are included, so seven days later makes eight entries.
    QCOMPARE(daysBetween(morning, morning.addDays(7)).size(), 8);
    // Here the start is on a later day than the end, and the period is empty.
    QVERIFY(daysBetween(morning.addDays(1), evening).isEmpty());
    QCOMPARE(daysBetween(QDate(2024, 12, 30), QDate(2025, 1, 2)),
             (QList<QDate>{QDate(2024, 12, 30), QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2025, 1, 2)}));
}

void TestDayKeys::defaultDetails()
{
    // The 15:00 passed in only selects the day; the hours come out as 09:00 to 18:00.
    const DayDetails details = defaultDayDetails(QDateTime(QDate(2025, 6, 3), QTime(15, 0)));
    QCOMPARE(details.start, QDateTime(QDate(2025, 6, 3), QTime(9, 0)));
    QCOMPARE(details.end, QDateTime(QDate(2025, 6, 3), QTime(18, 0)));
    QVERIFY(!details.hasHours);
    QVERIFY(details.provider.isEmpty() && details.location.isEmpty() && details.notes.isEmpty());
    // The optional members stay unset, which is different from zero, false or a first status.
    QVERIFY(!details.amount && !details.intermittent && !details.payStatus);
}

void TestDayKeys::availabilityOn()
{
    Person person;
    person.days.insert(QStringLiteral("2025-03-07"), Availability::tentative);
    // Details are given for the 8th without an availability, to check that they do not stand in
    // for one.
    person.details = QMap<QString, DayDetails>{{QStringLiteral("2025-03-08"), defaultDayDetails(QDate(2025, 3, 8))}};
    QCOMPARE(person.availabilityOn(QDateTime(QDate(2025, 3, 7), QTime(23, 30))), Availability::tentative);
    QCOMPARE(person.availabilityOn(QDate(2025, 3, 7)), Availability::tentative);
    QVERIFY(!person.availabilityOn(QDate(2025, 3, 8)));
    // The same instant is the next day one time zone further east.
    const QDateTime late = utc(2025, 3, 7, 22, 30);
    // 22:30 UTC is 23:30 on the 7th in Paris but 00:30 on the 8th in Helsinki, where the person
    // has no entry.
    useTimeZone("Europe/Helsinki");
    QVERIFY(!person.availabilityOn(late));
}

void TestDayKeys::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    QTest::newRow("two words") << QStringLiteral("Léa Martin") << QStringLiteral("LM");
    // Only the first two words count.
    QTest::newRow("three words") << QStringLiteral("Jean Paul Sartre") << QStringLiteral("JP");
    QTest::newRow("one word") << QStringLiteral("Zoé") << QStringLiteral("Z");
    // Letters keep the case they have in the name.
    QTest::newRow("lower case") << QStringLiteral("élise durand") << QStringLiteral("éd");
    // A hyphen does not start a new word, so Luc gives no initial.
    QTest::newRow("hyphenated first name") << QStringLiteral("Jean-Luc Picard") << QStringLiteral("JP");
    QTest::newRow("extra spaces") << QStringLiteral("  Ana   Lima ") << QStringLiteral("AL");
    QTest::newRow("tab is no separator") << QStringLiteral("Ana\tLima") << QStringLiteral("A");
    // The letter and its combining accent are one character to the reader, and must be taken
    // together.
    QTest::newRow("decomposed accent") << QStringLiteral("E\u0301mile Zola") << QStringLiteral("E\u0301Z");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("spaces only") << QStringLiteral("   ") << QString();
}

void TestDayKeys::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    Person person;
    person.name = name;
    QCOMPARE(person.initials(), initials);
}

QTEST_GUILESS_MAIN(TestDayKeys)
#include "TestDayKeys.moc"
