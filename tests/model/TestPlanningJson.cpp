/*
 * Exercises Archive in both directions: planning documents built as raw JSON are read with
 * fromJson(), and archives built in memory are written with toJson() and read back. The reading
 * table decides which departures from the usual form are accepted and which are refused with an
 * error. Further tests cover optional members, instants, numbers, base64 and the equality
 * operators that the round trip relies on. The helpers assemble documents as bytes so that a case
 * can hold JSON that a proper writer would not produce.
 */
#include "model/Archive.h"
#include "model/DayKeys.h"
#include "model/JsonReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>

namespace {

// Written in upper case, the form toJson() gives, so that tests can compare it with the output
// directly. Some cases reuse it for other records, where only its form matters.
const QByteArray personId = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// A complete planning document with one person; the parts a case changes are
// given as raw JSON.
QByteArray documentWith(const QByteArray& personMembers, const QByteArray& rootMembers = {})
{
    // "days" is left out although it is required, so that a case can omit it. Each caller that
    // wants a readable person passes at least "days":{}.
    QByteArray person = "{\"id\":\"" + personId + "\",\"name\":\"Léa\",\"role\":\"Cadreuse\",\"email\":\"\","
                        "\"phone\":\"\"";
    if (!personMembers.isEmpty())
        person += "," + personMembers;
    person += "}";
    // The empty missions array has a fixed spelling, which the crew case finds and replaces with a
    // mission of its own.
    QByteArray root = "{\"people\":[" + person + "],\"missions\":[]";
    if (!rootMembers.isEmpty())
        root += "," + rootMembers;
    return root + "}";
}

// The closing brace is missing on purpose: detailWith() adds it after the extra members. The two
// instants are 32400 seconds, or nine hours, apart.
const QByteArray detail = "{\"provider\":\"Studio A\",\"location\":\"\",\"hasHours\":false,"
                          "\"start\":762861600,\"end\":762894000,\"notes\":\"\"";

QByteArray detailWith(const QByteArray& extra)
{
    // Extra members come last, so one that repeats a name from the base text, such as
    // "provider":null, is the later of the two.
    return detail + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

QJsonObject rootOf(const QByteArray& bytes)
{
    // Bytes that do not parse give an empty object, so the lookups made on it fail the test
    // instead of crashing it.
    return QJsonDocument::fromJson(bytes).object();
}

} // namespace

class TestPlanningJson : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reading_data();
    void reading();
    void optionalsKeepTheirForm();
    void widenedForms();
    void base64IsStrict_data();
    void base64IsStrict();
    void roundTrip();
    void readsOtherWriters();
    void nonFiniteAmountsFailTheWrite_data();
    void nonFiniteAmountsFailTheWrite();
    void equality();
};

void TestPlanningJson::initTestCase()
{
    // Set once for the whole class, as no test here changes the zone. The default day details are
    // local times and depend on it.
    qputenv("TZ", "Europe/Paris");
    tzset();
}

void TestPlanningJson::reading_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("reads");
    // Part of the expected message. Rows with QString() here only ask that there is some message.
    QTest::addColumn<QString>("errorContains");

    QTest::newRow("minimal") << documentWith("\"days\":{}") << true << QString();
    // A second spelling of the tentative availability, accepted on reading.
    // optionalsKeepTheirForm() shows that it is written back as "Option".
    QTest::newRow("À confirmer") << documentWith("\"days\":{\"2025-03-07\":\"À confirmer\"}") << true << QString();
    // The status ends in a plain e followed by a combining accent, and must match the same word
    // spelt with a single accented letter.
    QTest::newRow("decomposed stored text")
        << documentWith("\"days\":{}, \"details\":{\"2025-03-07\":" + detailWith("\"payStatus\":\"Paye\xCC\x81\"") + "}")
        << true << QString();
    QTest::newRow("lower-case uuid")
        << QByteArray(documentWith("\"days\":{}")).replace(personId, personId.toLower()) << true << QString();
    // For an optional member, null means the same as absent, both in a day's details and at the
    // root.
    QTest::newRow("null optional members")
        << documentWith("\"photo\":null,\"days\":{},\"details\":{\"2025-03-07\":"
                        + detailWith("\"amount\":null,\"intermittent\":null,\"payStatus\":null") + "}",
                        "\"clients\":null,\"invoices\":null")
        << true << QString();
    QTest::newRow("unknown members") << documentWith("\"days\":{},\"colour\":\"red\"", "\"version\":3") << true
                                     << QString();
    // Keys of "days" are not checked as dates while reading, so a key that names no day does not
    // make the document unreadable.
    QTest::newRow("any text as a day key") << documentWith("\"days\":{\"demain\":\"Option\"}") << true << QString();
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + documentWith("\"days\":{}") << true << QString();
    // The first value would be refused by itself, as the "unknown pay status" row shows, so the
    // row passes only if the earlier value is ignored.
    QTest::newRow("repeated member keeps the last")
        << documentWith("\"days\":{},\"details\":{\"2025-03-07\":"
                        + detailWith("\"payStatus\":\"Réglé\",\"payStatus\":\"Payé\"") + "}")
        << true << QString();
    // 24 digits do not fit a 64-bit integer, but the value is well within the range of a double.
    QTest::newRow("integer beyond 64 bits")
        << documentWith("\"days\":{},\"details\":{\"2025-03-07\":"
                        + detailWith("\"amount\":123456789012345678901234") + "}")
        << true << QString();
    // The two halves are in the wrong order and form no pair. They sit in an unknown member, and
    // still must not stop the reading.
    QTest::newRow("lone surrogate escape") << documentWith("\"days\":{},\"colour\":\"\\udc00\\ud800\"") << true
                                           << QString();

    // The message repeats the refused text as it stands, with its trailing space.
    QTest::newRow("availability with a space") << documentWith("\"days\":{\"2025-03-07\":\"Disponible \"}") << false
                                               << QStringLiteral("Disponibilité inconnue : Disponible ");
    QTest::newRow("availability in lower case") << documentWith("\"days\":{\"2025-03-07\":\"disponible\"}") << false
                                                << QStringLiteral("Disponibilité inconnue : disponible");
    QTest::newRow("availability not a text") << documentWith("\"days\":{\"2025-03-07\":1}") << false << QString();
    QTest::newRow("missing days") << documentWith(QByteArray()) << false << QStringLiteral("days");
    // The quoted value is swapped for null, leaving the member present. A required member refuses
    // null as it refuses absence.
    QTest::newRow("null required provider")
        << documentWith("\"days\":{},\"details\":{\"2025-03-07\":"
                        + QByteArray(detailWith({})).replace("\"Studio A\"", "null") + "}")
        << false << QStringLiteral("provider");
    QTest::newRow("unknown pay status")
        << documentWith("\"days\":{},\"details\":{\"2025-03-07\":" + detailWith("\"payStatus\":\"Réglé\"") + "}")
        << false << QString();
    QTest::newRow("missing missions") << QByteArray("{\"people\":[]}") << false << QStringLiteral("missions");
    // The other members of the invoice are there, so the error has to name "paid".
    QTest::newRow("invoice without paid")
        << documentWith("\"days\":{}", "\"invoices\":[{\"id\":\"F1\",\"number\":\"F1\",\"date\":0,\"title\":\"\","
                                       "\"client\":\"A\",\"ht\":1,\"ttc\":1.2}]")
        << false << QStringLiteral("paid");
    QTest::newRow("unknown expense kind")
        << documentWith("\"days\":{}", "\"expenses\":[{\"id\":\"" + personId
                                           + "\",\"name\":\"Loyer\",\"amount\":800,\"kind\":\"rent\"}]")
        << false << QString();
    // A year must be a whole number; 2024.5 is refused and not rounded.
    QTest::newRow("year with a fraction")
        << documentWith("\"days\":{}", "\"revenueHistory\":[{\"id\":\"" + personId
                                           + "\",\"year\":2024.5,\"ht\":1,\"ttc\":1.2}]")
        << false << QStringLiteral("year");
    // QUuid has looser readings of its own, but the document's ids must have their hyphens.
    QTest::newRow("uuid without hyphens")
        << QByteArray(documentWith("\"days\":{}")).replace(personId, QByteArray(personId).replace("-", ""))
        << false << QStringLiteral("id");
    QTest::newRow("invalid base64") << documentWith("\"photo\":\"not base64!\",\"days\":{}") << false
                                    << QStringLiteral("photo");
    // Three characters hold the bits of two bytes, yet the group has to be filled up to four with
    // "=".
    QTest::newRow("base64 without padding") << documentWith("\"photo\":\"QUI\",\"days\":{}") << false
                                            << QStringLiteral("photo");
    QTest::newRow("amount as text")
        << documentWith("\"days\":{},\"details\":{\"2025-03-07\":" + detailWith("\"amount\":\"12\"") + "}")
        << false << QStringLiteral("amount");
    // Replaces the empty missions array with one mission whose crew holds a text that is no id.
    // The error names the list, not the element.
    QTest::newRow("crew of non-ids") << documentWith("\"days\":{}", QByteArray())
                                            .replace("\"missions\":[]",
                                                     "\"missions\":[{\"id\":\"" + personId
                                                         + "\",\"title\":\"T\",\"location\":\"\",\"start\":0,"
                                                           "\"end\":0,\"crew\":[\"x\"],\"notes\":\"\"}]")
                                     << false << QStringLiteral("crew");
    // The base text already has a valid provider. The null that follows replaces it, and a
    // required member cannot be null.
    QTest::newRow("repeated member, the last null")
        << documentWith("\"days\":{},\"details\":{\"2025-03-07\":" + detailWith("\"provider\":null") + "}")
        << false << QStringLiteral("provider");
    // 0xC3 opens a two-byte sequence, and 0x28 cannot continue it. The whole document is refused,
    // even though the member holding these bytes is unknown.
    QTest::newRow("invalid UTF-8") << documentWith("\"days\":{},\"colour\":\"\xC3\x28\"") << false
                                   << QStringLiteral("UTF-8");
    // 5000 nested arrays must end in an error, even inside a member whose content is otherwise
    // ignored.
    QTest::newRow("nested too deep")
        << documentWith("\"days\":{},\"colour\":" + QByteArray(5000, '[') + QByteArray(5000, ']')) << false
        << QString();
    // The largest double is about 1.8e308, so 1e400 has no finite value. This is the limit that
    // the 24-digit integer above stays under.
    QTest::newRow("number beyond doubles")
        << documentWith("\"days\":{},\"details\":{\"2025-03-07\":" + detailWith("\"amount\":1e400") + "}")
        << false << QString();
    QTest::newRow("top level array") << QByteArray("[]") << false << QString();
    QTest::newRow("not json") << QByteArray("{\"people\":[") << false << QString();
    QTest::newRow("empty file") << QByteArray() << false << QString();
}

void TestPlanningJson::reading()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, reads);
    QFETCH(QString, errorContains);
    QString error;
    // A refused document gives no archive at all, so a caller cannot pick up a half-read planning.
    const auto archive = Archive::fromJson(document, &error);
    QCOMPARE(archive.has_value(), reads);
    if (reads) {
        QVERIFY(error.isEmpty());
        // Each row that reads has one person with the same id. Comparing QUuid values and not text
        // lets the lower-case row pass as well.
        QCOMPARE(archive->people.size(), 1);
        QCOMPARE(archive->people.first().id, QUuid::fromString(QLatin1StringView(personId)));
    } else {
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(errorContains), qPrintable(error));
    }
}

void TestPlanningJson::optionalsKeepTheirForm()
{
    // Absent and empty details, "À confirmer", a lower-case id, null optionals and
    // unknown members, read and written back once.
    const QByteArray lowerId = personId.toLower();
    // Person A has no details, B has an empty object, and C has one day with a null status, so
    // that the three forms can be told apart after reading and after writing.
    QByteArray document = "{\"people\":["
                          "{\"id\":\"" + lowerId + "\",\"name\":\"A\",\"role\":\"\",\"email\":\"\",\"phone\":\"\","
                          "\"days\":{\"2025-03-07\":\"À confirmer\"},\"extra\":1},"
                          "{\"id\":\"" + personId + "\",\"name\":\"B\",\"role\":\"\",\"email\":\"\",\"phone\":\"\","
                          "\"days\":{},\"details\":{}},"
                          "{\"id\":\"" + personId + "\",\"name\":\"C\",\"role\":\"\",\"email\":\"\",\"phone\":\"\","
                          "\"days\":{},\"details\":{\"2025-03-07\":" + detailWith("\"payStatus\":null") + "}}"
                          "],\"missions\":[]}";
    const auto archive = Archive::fromJson(document);
    QVERIFY(archive);
    QCOMPARE(archive->people.at(0).days.value("2025-03-07"), Availability::tentative);
    QVERIFY(!archive->people.at(0).details);
    // Absent details leave the optional unset, while an empty object sets it to an empty map. The
    // difference must survive, or a round trip would alter the document.
    QVERIFY(archive->people.at(1).details && archive->people.at(1).details->isEmpty());
    // value() returns a temporary; binding it to a const reference keeps it alive to the end of
    // the function.
    const DayDetails& day = archive->people.at(2).details->value("2025-03-07");
    QVERIFY(!day.payStatus && !day.amount && !day.intermittent);
    QVERIFY(!archive->clients && !archive->revenueHistory && !archive->expenses && !archive->invoices);

    const auto written = archive->toJson();
    QVERIFY(written);
    // The output is compact, with no line breaks and no space after a colon.
    QVERIFY(!written->contains('\n') && !written->contains(": "));
    const QJsonArray people = rootOf(*written).value("people").toArray();
    QCOMPARE(people.at(0).toObject().value("id").toString(), QString::fromLatin1(personId));
    // Reading maps both spellings to one availability, so the original "À confirmer" is not kept.
    QCOMPARE(people.at(0).toObject().value("days").toObject().value("2025-03-07").toString(), QStringLiteral("Option"));
    // Unknown members are accepted but not carried over: reading and saving again drops them.
    QVERIFY(!people.at(0).toObject().contains("extra"));
    QVERIFY(!people.at(0).toObject().contains("details"));
    QVERIFY(people.at(1).toObject().value("details").toObject().isEmpty());
    // Needed besides the line above, because a missing member would also look like an empty object
    // there.
    QVERIFY(people.at(1).toObject().contains("details"));
    const QJsonObject writtenDay = people.at(2).toObject().value("details").toObject().value("2025-03-07").toObject();
    // The null status is written as nothing at all, like the two members that were absent from the
    // start.
    QVERIFY(!writtenDay.contains("payStatus") && !writtenDay.contains("amount") && !writtenDay.contains("intermittent"));
    QVERIFY(writtenDay.contains("start") && writtenDay.contains("end"));
}

void TestPlanningJson::widenedForms()
{
    // Valid JSON beyond the parser's own range: the nearest double, and U+FFFD
    // for a lone surrogate (what the writer makes of one).
    const auto archive = Archive::fromJson(documentWith(
        "\"days\":{},\"details\":{\"2025-03-07\":"
        + QByteArray(detailWith("\"amount\":-123456789012345678901234")).replace("\"notes\":\"\"", "\"notes\":\"a\\ud800b\"")
        + "}"));
    QVERIFY(archive);
    const DayDetails day = archive->people.first().details->value("2025-03-07");
    // The exact integer cannot be held by a double; the reader has to give the same nearest value
    // as the compiler gives for this literal, sign included.
    QCOMPARE(day.amount, std::optional(-123456789012345678901234.0));
    QCOMPARE(day.notes, QStringLiteral("a\uFFFDb"));
    // A neighbouring member must come through unchanged when the document holds such forms.
    QCOMPARE(day.provider, QStringLiteral("Studio A"));
}

void TestPlanningJson::base64IsStrict_data()
{
    QTest::addColumn<QByteArray>("text");
    // Besides valid texts, these cover misplaced, missing and surplus padding, white space, the
    // URL-safe alphabet and bytes outside ASCII. Each text also serves as its row's name.
    for (const char* text : {"", "QQ==", "QR==", "QUI=", "QUJD", "QUJDQQ==", "AAA=", "AA==", "+/+/", "Q===", "====",
                             "QQ=A", "QQ==QQ==", "QQ=", "QQ", "Q", "QUJD\n", " QUJD", "QU JD", "QUJD-_==", "=QQQ",
                             "Q=QQ", "QQ===", "QUJDRA=", "QUJD\xC3\xA9=="})
        QTest::newRow(text) << QByteArray(text);
    // The explicit length keeps the NUL byte, which would otherwise end the text after two
    // characters.
    QTest::newRow("NUL inside") << QByteArray("QQ\0=", 4);
    // 3001 is one more than a multiple of 3, so the encoded text has 4004 characters and ends in
    // two padding signs.
    QByteArray bytes(3001, Qt::Uninitialized);
    // 131 is odd, so any 256 successive bytes take each of the 256 values once.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 131 + 7);
    QTest::newRow("long") << bytes.toBase64();
    // The bad character is far from both ends, so checking only the start and the padding would
    // miss it.
    QTest::newRow("long with a stray byte") << bytes.toBase64().replace(2000, 1, "*");
}

void TestPlanningJson::base64IsStrict()
{
    // The same as Qt's strict decoding of whole padded groups.
    QFETCH(QByteArray, text);
    const auto expected =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    const auto decoded = decodeBase64(text);
    // The length test adds the rule of whole groups: "QQ" must be refused whatever Qt's decoder
    // makes of it.
    QCOMPARE(decoded.has_value(), expected && text.size() % 4 == 0);
    if (decoded)
        QCOMPARE(*decoded, expected.decoded);
}

void TestPlanningJson::roundTrip()
{
    Archive archive;
    Person person;
    // Holds characters that need an escape, a control character and one outside the basic plane,
    // which QString stores as a surrogate pair.
    person.name = QStringLiteral("Zoé \"Z\" \\ Ünal\n\t\u0001 \U0001F3AC");
    person.role = QStringLiteral("Régie");
    // The length is given because the data contains a NUL byte, where the constructor would
    // otherwise stop.
    person.photo = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10);
    person.days.insert("2025-03-07", Availability::available);
    person.days.insert("2025-03-08", Availability::unavailable);
    DayDetails day = defaultDayDetails(QDate(2025, 3, 7));
    day.provider = QStringLiteral("Studio A");
    day.hasHours = true;
    // Instants keep their milliseconds: a quarter of a second must come back exactly.
    day.end = day.end.addMSecs(250);
    day.amount = 333.33;
    day.intermittent = true;
    day.payStatus = PayStatus::paid;
    // The second day lies before 2001, so its instants are negative numbers in the document. It
    // also has details without an entry in "days".
    person.details = QMap<QString, DayDetails>{{"2025-03-07", day}, {"1999-12-31", defaultDayDetails(QDate(1999, 12, 31))}};
    archive.people.append(person);

    Mission mission;
    mission.title = QStringLiteral("Tournage");
    mission.start = QDateTime(QDate(1990, 1, 1), QTime(10, 0));
    mission.end = QDateTime(QDate(2030, 6, 1), QTime(10, 0, 0, 500));
    // The second crew member is no one in the archive. The id must be kept, as reading does not
    // check the crew against the people.
    mission.crew = {person.id, QUuid::createUuid()};
    archive.missions.append(mission);

    Client client;
    client.name = QStringLiteral("Société Générale");
    client.dailyRate = 450.5;
    // 1001 bytes leave a remainder of 2, so this base64 ends in a single padding sign.
    client.logo = QByteArray(1001, '\x7f');
    client.tiimeName = QStringLiteral("SG");
    // The default client checks that unset members stay unset beside a client that has them.
    archive.clients = QList<Client>{client, Client{}};
    // Neither a third of a million nor a tiny negative number may lose digits in the text.
    archive.revenueHistory = QList<YearRevenue>{{QUuid::createUuid(), 2024, 1e6 / 3, -1e-300}};
    archive.expenses = QList<Expense>{{QUuid::createUuid(), QStringLiteral("Loyer"), 800.1, ExpenseKind::charge}};
    // Invoice ids are free text, unlike the UUIDs elsewhere. 0.1 + 0.2 is not the same double as
    // 0.3, so rounding to fewer digits would show up in the comparison.
    archive.invoices = QList<TiimeInvoice>{
        {QStringLiteral("F1|A|0"), QStringLiteral("F1"), QDateTime(QDate(2024, 2, 29), QTime()), QStringLiteral("Jours"),
         QStringLiteral("A"), 0.1 + 0.2, 1e-7, true}};

    QString error;
    const auto bytes = archive.toJson(&error);
    QVERIFY2(bytes, qPrintable(error));
    QCOMPARE(QJsonDocument::fromJson(*bytes).isObject(), true);
    const auto back = Archive::fromJson(*bytes, &error);
    // back is dereferenced below, so a failed reading has to end the test here, with its message.
    QVERIFY2(back, qPrintable(error));

    const Person& p = back->people.first();
    QCOMPARE(p.id, person.id);
    QCOMPARE(p.name, person.name);
    QCOMPARE(p.photo, person.photo);
    QCOMPARE(p.days, person.days);
    QVERIFY(p.details == person.details);
    QCOMPARE(back->missions.first().start, mission.start);
    QCOMPARE(back->missions.first().end, mission.end);
    QCOMPARE(back->missions.first().crew, mission.crew);
    QVERIFY(*back->clients == *archive.clients);
    QVERIFY(*back->revenueHistory == *archive.revenueHistory);
    QVERIFY(*back->expenses == *archive.expenses);
    QVERIFY(*back->invoices == *archive.invoices);
    // Writing what was read gives the same bytes.
    QCOMPARE(*back->toJson(), *bytes);
}

void TestPlanningJson::readsOtherWriters()
{
    // Instants are seconds since 2001-01-01 UTC; members in any order, spaces allowed.
    const QByteArray document = R"({ "missions": [ { "notes": "", "crew": [], "end": -86400.5, "start": 0,
        "location": "", "title": "T", "id": "00000000-0000-0000-0000-00000000000a" } ],
        "people": [] })";
    const auto archive = Archive::fromJson(document);
    QVERIFY(archive);
    const Mission& mission = archive->missions.first();
    // Zero is the reference date itself, given in UTC so that the Paris zone does not shift it.
    QCOMPARE(mission.start, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    // One day and half a second before the reference date: 2001-01-01 less a day is 31 December
    // 2000 at 00:00, and half a second earlier is 23:59:59.5 on the 30th.
    QCOMPARE(mission.end, QDateTime(QDate(2000, 12, 30), QTime(23, 59, 59, 500), Qt::UTC));
    // Only people and missions are given, so the optional lists stay unset and are not written.
    const auto written = Archive{archive->people, archive->missions}.toJson();
    // The comma in the expected text shows that the number ends there: a whole value has no
    // decimal part.
    QVERIFY(written->contains("\"start\":0,"));
    QVERIFY(written->contains("\"end\":-86400.5,"));
    // The id was read in lower case and is written in upper case.
    QVERIFY(written->contains("\"id\":\"00000000-0000-0000-0000-00000000000A\""));
}

void TestPlanningJson::nonFiniteAmountsFailTheWrite_data()
{
    // JSON has no notation for these values, so the write has to fail instead of producing a
    // document that could not be read again.
    QTest::addColumn<double>("amount");
    QTest::newRow("nan") << std::nan("");
    QTest::newRow("infinity") << HUGE_VAL;
    QTest::newRow("minus infinity") << -HUGE_VAL;
}

void TestPlanningJson::nonFiniteAmountsFailTheWrite()
{
    QFETCH(double, amount);
    Archive archive;
    archive.expenses = QList<Expense>{{QUuid::createUuid(), QStringLiteral("X"), amount, ExpenseKind::charge}};
    QString error;
    QVERIFY(!archive.toJson(&error));
    QVERIFY(!error.isEmpty());
    // The same archive is written once its amount is finite, which shows that a failed write
    // leaves no trace in it.
    archive.expenses->first().amount = 1;
    QVERIFY(archive.toJson());
}

void TestPlanningJson::equality()
{
    Client a;
    a.name = QStringLiteral("Été");
    a.logo = QByteArray("abc");
    Client b = a;
    // The same name with separate combining accents. Texts that are canonically equivalent count
    // as equal, although their code units differ.
    b.name = QStringLiteral("E\u0301te\u0301");
    QVERIFY(a == b);
    // Same length and one different byte: the content of the logo is compared.
    b.logo = QByteArray("abd");
    QVERIFY(!(a == b));
    b = a;
    // Setting the member to an empty text is not the same as leaving it unset, as it is in a.
    b.tiimeName = QString();
    QVERIFY(!(a == b));

    DayDetails d = defaultDayDetails(QDate(2025, 1, 1));
    // NaN is not equal to itself, so a record holding one differs even from itself. Code that
    // looks for changes by comparing would see one each time.
    d.amount = std::nan("");
    QVERIFY(!(d == d));
    DayDetails e = defaultDayDetails(QDate(2025, 1, 1));
    // Two details built separately for the same day are equal, so the difference found below comes
    // from the status alone.
    QVERIFY(e == defaultDayDetails(QDate(2025, 1, 1)));
    e.payStatus = PayStatus::toInvoice;
    QVERIFY(!(e == defaultDayDetails(QDate(2025, 1, 1))));

    TiimeInvoice i{QStringLiteral("1"), QStringLiteral("F1"), QDateTime::fromSecsSinceEpoch(0), {}, QStringLiteral("A"), 10, 12, false};
    TiimeInvoice j = i;
    j.paid = true;
    QVERIFY(!(i == j));
    // Starting again from i leaves the amount as the one difference.
    j = i;
    j.ht = 11;
    // The ids match and the invoices still differ: equality covers the content, so a changed
    // invoice can be told from the one it replaces.
    QVERIFY(!(i == j) && i.id == j.id);
}

QTEST_GUILESS_MAIN(TestPlanningJson)
#include "TestPlanningJson.moc"
