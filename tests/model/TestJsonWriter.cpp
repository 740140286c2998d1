/*
 * Compares the text produced by JsonWriter with output obtained another way: Qt's own base64,
 * literals written by hand, and plain numbers for instants. Each test builds a fresh writer, feeds
 * it values and reads bytes() at the end. The instant test also sets the process time zone, since
 * it builds its moments from local times.
 */
#include "model/JsonWriter.h"

#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void base64MatchesQt_data();
    void base64MatchesQt();
    void strings_data();
    void strings();
    void localInstantsAcrossClockChanges_data();
    void localInstantsAcrossClockChanges();
};

void TestJsonWriter::base64MatchesQt_data()
{
    QTest::addColumn<int>("length");
    // Lengths 0 to 14 meet each remainder modulo 3 several times, and so the endings with no, one
    // and two padding signs.
    for (int length = 0; length <= 14; ++length)
        QTest::addRow("%d bytes", length) << length;
}

void TestJsonWriter::base64MatchesQt()
{
    QFETCH(int, length);
    QByteArray data;
    // The cast wraps modulo 256, giving 247, 210, 173 and so on, with bytes both above and below
    // 127.
    for (int i = 0; i < length; ++i)
        data.append(char(0xF7 - 37 * i));
    JsonWriter writer;
    writer.base64(data);
    QCOMPARE(writer.bytes(), '"' + data.toBase64() + '"');
}

void TestJsonWriter::strings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("empty") << QString() << QByteArray(R"("")");
    QTest::newRow("long plain ASCII") << u"abcdefghijklmnopq ~\x7f"_s << QByteArray("\"abcdefghijklmnopq ~\x7f\"");
    QTest::newRow("quote and backslash past eight")
        << u"abcdefgh\"ijklmno\\p"_s << QByteArray(R"("abcdefgh\"ijklmno\\p")");
    QTest::newRow("controls")
        << u"abcdefghi\x01\n\r\t\b\f\x1f"_s << QByteArray(R"("abcdefghi\u0001\n\r\t\b\f\u001F")");
    // The expected literal is split before "complet" because its c is a hex digit and would be
    // read as part of the \xA0 escape.
    QTest::newRow("accents after eight") << u"Tournage, pr\u00E9voir \u00AB\u00A0complet\u00A0\u00BB"_s
                                         << QByteArray("\"Tournage, pr\xC3\xA9voir \xC2\xAB\xC2\xA0" "complet\xC2\xA0\xC2\xBB\"");
    // A proper pair becomes one four-byte UTF-8 sequence, while a lone half is replaced by U+FFFD.
    QTest::newRow("surrogate pair and lone surrogates")
        << u"abcdefgh\U0001F600x"_s + QChar(0xD800) + u'y' + QChar(0xDC00)
        << QByteArray("\"abcdefgh\xF0\x9F\x98\x80x\xEF\xBF\xBDy\xEF\xBF\xBD\"");
}

void TestJsonWriter::strings()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    JsonWriter writer;
    // Writing the text twice also checks the comma between elements.
    writer.beginArray();
    writer.value(text);
    writer.value(text);
    writer.endArray();
    QCOMPARE(writer.bytes(), '[' + json + ',' + json + ']');
}

void TestJsonWriter::localInstantsAcrossClockChanges_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("first");

    // In each row the clocks change on the third of the five days tested, so ordinary days
    // surround it.
    QTest::newRow("spring forward at 02:00") << QByteArray("Europe/Paris") << QDate(2025, 3, 28);
    QTest::newRow("fall back at 03:00") << QByteArray("Europe/Paris") << QDate(2025, 10, 24);
    QTest::newRow("spring forward at midnight") << QByteArray("America/Havana") << QDate(2024, 3, 8);
    QTest::newRow("fall back at 01:00 to midnight") << QByteArray("America/Havana") << QDate(2024, 11, 1);
}

// Instants written through the per-day shortcut read the same as converted one by one.
void TestJsonWriter::localInstantsAcrossClockChanges()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, first);
    qputenv("TZ", zone);
    tzset();

    constexpr qint64 referenceDateMSecs = 978307200000LL;
    JsonWriter writer;
    JsonWriter expected;
    writer.beginArray();
    expected.beginArray();
    for (int day = 0; day < 5; ++day) {
        for (int minutes = 0; minutes < 24 * 60; minutes += 30) {
            const QDateTime instant(first.addDays(day), QTime(0, 0).addSecs(minutes * 60));
            // A half hour skipped by the clock change may give an invalid QDateTime. It is left
            // out of both arrays, which keeps them parallel.
            if (!instant.isValid())
                continue;
            writer.value(instant);
            // The expected form is a plain number of seconds from the reference date, with no
            // per-day step involved.
            expected.value(double(instant.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0);
        }
    }
    writer.endArray();
    expected.endArray();

    QVERIFY(!writer.failed());
    QCOMPARE(writer.bytes(), expected.bytes());
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "TestJsonWriter.moc"
