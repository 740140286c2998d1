#include "SyncFixture.h"

#include "calsync/CalendarSyncBaseline.h"
#include "calsync/CalendarSyncDecision.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(CalendarSyncDecision)

namespace {

// An ordinary day with no clock change. These constants are plain dates without a time zone, so
// they may be built before initTestCase sets Paris time.
const QDate day(2025, 6, 12);
// Paris: clocks go forward at 02:00 on 30 March 2025 and back at 03:00 on 26 October.
const QDate springForward(2025, 3, 30);
const QDate fallBack(2025, 10, 26);

// The leading line break puts the payload on its own line whatever text precedes it, which lets
// rows chain two payloads. Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
QString payloadLine(const QByteArray& json)
{
    return u"\nPayload: "_s + QString::fromLatin1(json.toBase64());
}

// Rows derive variants by replacing text in this string, and QByteArray::replace changes every
// occurrence. Keep fragments such as 600, true and Option unique here, or a row will alter more
// than it means to. Its 120 bytes are a multiple of three, so its Base64 form has no padding.
const QByteArray fullJson =
    R"({"status":"Option","provider":"Studio","location":"Paris","hasHours":true,"startMinute":600,"endMinute":720,"notes":"n"})";

} // namespace

class TestSyncValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useParisTime(); }

    void equality_data()
    {
        QTest::addColumn<CalendarSyncValue>("a");
        QTest::addColumn<CalendarSyncValue>("b");
        QTest::addColumn<bool>("equal");
        // Both spell the same text, one with U+00E9 and the other with a plain e followed by
        // U+0301. If they compared unequal, a mere change of accent encoding would look like an
        // edit.
        const CalendarSyncValue composed = syncValue(Availability::available, u"Société Générale"_s);
        const CalendarSyncValue decomposed = syncValue(Availability::available, u"Socie\u0301te\u0301 Ge\u0301ne\u0301rale"_s);
        QTest::newRow("canonical equivalence") << composed << decomposed << true;
        QTest::newRow("no trimming") << composed << syncValue(Availability::available, u"Société Générale "_s) << false;
        QTest::newRow("no case folding") << composed << syncValue(Availability::available, u"société générale"_s) << false;
        QTest::newRow("absent vs set status") << syncValue(std::nullopt) << syncValue(Availability::available) << false;
        // The empty value ends at 1080, so the two differ by one minute although neither has
        // hours. The minutes are compared whatever the hours flag says.
        QTest::newRow("minutes count without hours")
            << CalendarSyncValue::empty() << [] { auto v = CalendarSyncValue::empty(); v.endMinute = 1079; return v; }()
            << false;
    }
    void equality()
    {
        QFETCH(CalendarSyncValue, a);
        QFETCH(CalendarSyncValue, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
    }

    void jsonReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<std::optional<Availability>>("status");
        QTest::newRow("complete") << fullJson << true << std::optional(Availability::tentative);
        QTest::newRow("keys in another order, extra key")
            << R"({"notes":"","x":1,"endMinute":1080,"startMinute":540,"hasHours":false,"location":"","provider":"","status":"Indisponible"})"_ba
            << true << std::optional(Availability::unavailable);
        // A missing or null status is a legitimate state and reads as no status, whereas an
        // unknown or non-text status makes the whole value unreadable.
        QTest::newRow("status missing")
            << R"({"provider":"","location":"","hasHours":false,"startMinute":540,"endMinute":1080,"notes":""})"_ba << true
            << std::optional<Availability>();
        QTest::newRow("status null")
            << R"({"status":null,"provider":"","location":"","hasHours":false,"startMinute":540,"endMinute":1080,"notes":""})"_ba
            << true << std::optional<Availability>();
        QTest::newRow("older tentative text")
            << QByteArray(fullJson).replace("Option", "À confirmer") << true << std::optional(Availability::tentative);
        // JSON has no separate integer type: 600.0 is a whole number and is accepted, while 600.5
        // below is refused rather than rounded.
        QTest::newRow("whole number written with a fraction")
            << QByteArray(fullJson).replace("600", "600.0") << true << std::optional(Availability::tentative);
        QTest::newRow("unknown status") << QByteArray(fullJson).replace("Option", "Peut-être") << false
                                        << std::optional<Availability>();
        QTest::newRow("status not a text") << QByteArray(fullJson).replace("\"Option\"", "2") << false
                                           << std::optional<Availability>();
        QTest::newRow("notes missing") << QByteArray(fullJson).replace(",\"notes\":\"n\"", "") << false
                                       << std::optional<Availability>();
        QTest::newRow("minute as text") << QByteArray(fullJson).replace("600", "\"600\"") << false
                                        << std::optional<Availability>();
        QTest::newRow("minute with a fraction") << QByteArray(fullJson).replace("600", "600.5") << false
                                                << std::optional<Availability>();
        // 4294967296 is 2^32, a whole number that does not fit a 32-bit int. A bare narrowing
        // would turn it into 0, a believable minute, so the range matters too.
        QTest::newRow("minute too large") << QByteArray(fullJson).replace("600", "4294967296") << false
                                          << std::optional<Availability>();
        QTest::newRow("flag as number") << QByteArray(fullJson).replace("true", "1") << false
                                        << std::optional<Availability>();
        QTest::newRow("provider null") << QByteArray(fullJson).replace("\"Studio\"", "null") << false
                                       << std::optional<Availability>();
        QTest::newRow("array") << "[1,2]"_ba << false << std::optional<Availability>();
    }
    void jsonReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(std::optional<Availability>, status);
        const QJsonDocument document = QJsonDocument::fromJson(json);
        // Proves that the text itself parses, so a refusal further down comes from
        // CalendarSyncValue::fromJson and not from the JSON parser.
        QVERIFY(!document.isNull());
        const auto value =
            CalendarSyncValue::fromJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
        QCOMPARE(value.has_value(), readable);
        if (value)
            QCOMPARE(value->status, status);
    }

    void jsonRoundTrip()
    {
        const CalendarSyncValue v = timed(syncValue(Availability::tentative, u"Canal+"_s, u"Lyon"_s, u"a\nb"_s), 600, 735);
        QCOMPARE(CalendarSyncValue::fromJson(v.toJson()), std::optional(v));
        // An absent status is written by leaving the key out, not as null.
        QVERIFY(!CalendarSyncValue::empty().toJson().contains(u"status"_s));
        QCOMPARE(CalendarSyncValue::fromJson(CalendarSyncValue::empty().toJson()), std::optional(CalendarSyncValue::empty()));
    }

    void baselinesDecodeEntryByEntry()
    {
        const CalendarSyncBaseline kept{syncValue(Availability::available), syncValue(std::nullopt, u"x"_s)};
        CalendarSyncBaselines table{{u"A|cal|2025-06-12"_s, kept}, {u"A|cal|2025-06-13"_s, kept}};
        QJsonObject object = QJsonDocument::fromJson(encodeBaselines(table)).object();
        QCOMPARE(object.size(), 2);
        // The remote half is valid, so the entry must fall because of its local half alone. A
        // baseline needs both halves to tell which side changed.
        object.insert(u"bad status"_s, QJsonObject{{u"local"_s, QJsonObject{{u"status"_s, u"Peut-être"_s}}},
                                                  {u"remote"_s, kept.remote.toJson()}});
        object.insert(u"no remote"_s, QJsonObject{{u"local"_s, kept.local.toJson()}});
        object.insert(u"not an object"_s, 3);
        // The three damaged entries are dropped and the two good ones survive. Losing the whole
        // table instead would make days that differ on both sides count as conflicts.
        const CalendarSyncBaselines read = decodeBaselines(QJsonDocument(object).toJson());
        QCOMPARE(read, table);
        QVERIFY(decodeBaselines("not json").isEmpty());
        QVERIFY(decodeBaselines("[]").isEmpty());
    }

    void localValue_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("withStatus");
        QTest::addColumn<bool>("withDetails");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<CalendarSyncValue>("expected");
        QTest::newRow("nothing") << day << false << false << QTime() << QTime() << CalendarSyncValue::empty();
        // Details that hold only the default hours amount to an untouched day: 09:00 and 18:00 are
        // the 540 and 1080 of the empty value.
        QTest::newRow("default details") << day << false << true << QTime(9, 0) << QTime(18, 0)
                                         << CalendarSyncValue::empty();
        // 10:30 is 630 and 12:15 is 735. The minutes are carried over even though the hours flag
        // is not set, and equality compares them.
        QTest::newRow("times kept without hours")
            << day << true << true << QTime(10, 30) << QTime(12, 15)
            << [] { auto v = syncValue(Availability::available); v.startMinute = 630; v.endMinute = 735; return v; }();
        QTest::newRow("status only") << day << true << false << QTime() << QTime() << syncValue(Availability::available);
        // Minutes come from the clock face, not from the time elapsed since midnight. On this day
        // 09:00 is eight elapsed hours after midnight, which would give 480 instead of 540; on the
        // autumn day it is ten hours, which would give 600.
        QTest::newRow("spring forward day keeps 09:00")
            << springForward << true << true << QTime(9, 0) << QTime(18, 0) << syncValue(Availability::available);
        QTest::newRow("fall back day keeps 09:00")
            << fallBack << true << true << QTime(9, 0) << QTime(18, 0) << syncValue(Availability::available);
    }
    void localValue()
    {
        QFETCH(QDate, date);
        QFETCH(bool, withStatus);
        QFETCH(bool, withDetails);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(CalendarSyncValue, expected);
        Person p = person(u"Lou"_s);
        // Status and details sit in separate tables under the same date key. The details table is
        // optional and does not exist until emplace creates it.
        if (withStatus)
            p.days.insert(dateKey(date), Availability::available);
        if (withDetails) {
            DayDetails d = defaultDayDetails(date);
            d.start = atTimeOfDay(date, start);
            d.end = atTimeOfDay(date, end);
            p.details.emplace();
            p.details->insert(dateKey(date), d);
        }
        QCOMPARE(::localValue(p, date), expected);
        QCOMPARE(::localValue(p, at(date, 15)), expected);
    }

    void applyEmptyValue_data()
    {
        QTest::addColumn<bool>("withDetails");
        QTest::addColumn<bool>("withPay");
        QTest::addColumn<bool>("detailsKept");
        QTest::newRow("no details") << false << false << false;
        QTest::newRow("details without pay fields") << true << false << false;
        // Pay fields are not part of the synchronised value, so clearing the day must not delete
        // them along with the entry.
        QTest::newRow("details with pay fields") << true << true << true;
    }
    void applyEmptyValue()
    {
        QFETCH(bool, withDetails);
        QFETCH(bool, withPay);
        QFETCH(bool, detailsKept);
        Person p = person(u"Lou"_s);
        const QString key = dateKey(day);
        p.days.insert(key, Availability::unavailable);
        if (withDetails) {
            DayDetails d = defaultDayDetails(day);
            d.provider = u"Studio"_s;
            d.hasHours = true;
            d.start = at(day, 7);
            d.notes = u"tôt"_s;
            if (withPay) {
                d.amount = 450.5;
                d.intermittent = true;
                d.payStatus = PayStatus::invoiced;
            }
            p.details.emplace();
            p.details->insert(key, d);
        }
        CalendarSyncValue::empty().apply(p, day);
        QVERIFY(!p.days.contains(key));
        QVERIFY(p.details.has_value()); // the table exists after any apply
        QCOMPARE(p.details->contains(key), detailsKept);
        if (detailsKept) {
            // Provider, notes, hours flag and the 07:00 start are back to their defaults, and only
            // the three pay fields remain.
            DayDetails expected = defaultDayDetails(day);
            expected.amount = 450.5;
            expected.intermittent = true;
            expected.payStatus = PayStatus::invoiced;
            QCOMPARE(p.details->value(key), expected);
        }
    }

    void applyValue_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("startMinute");
        QTest::addColumn<int>("endMinute");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::newRow("working hours") << day << 600 << 990 << QTime(10, 0) << QTime(16, 30);
        // 1320 is 22:00 and 120 is 02:00. The end keeps the same date instead of moving to the
        // next one, which the date checks in applyValue confirm.
        QTest::newRow("end before start stays on the day") << day << 1320 << 120 << QTime(22, 0) << QTime(2, 0);
        QTest::newRow("spring forward") << springForward << 540 << 1080 << QTime(9, 0) << QTime(18, 0);
        QTest::newRow("fall back") << fallBack << 540 << 1080 << QTime(9, 0) << QTime(18, 0);
        // 150 means 02:30, which does not exist on this date because clocks jump from 02:00 to
        // 03:00. The start becomes 03:00, the first moment after the gap, not 03:30.
        QTest::newRow("inside the gap") << springForward << 150 << 600 << QTime(3, 0) << QTime(10, 0);
        // 02:30 happens twice on this date. The row fixes only the clock reading, not which of the
        // two moments is chosen.
        QTest::newRow("repeated hour") << fallBack << 150 << 200 << QTime(2, 30) << QTime(3, 20);
    }
    void applyValue()
    {
        QFETCH(QDate, date);
        QFETCH(int, startMinute);
        QFETCH(int, endMinute);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        Person p = person(u"Lou"_s);
        QVERIFY(!p.details);
        const CalendarSyncValue v = timed(syncValue(Availability::tentative, u"Arte"_s, u"Nantes"_s, u"x"_s),
                                          startMinute, endMinute);
        v.apply(p, at(date, 13)); // any instant of the day
        const QString key = dateKey(date);
        QCOMPARE(p.days.value(key), Availability::tentative);
        QVERIFY(p.details);
        const DayDetails d = p.details->value(key);
        QCOMPARE(d.provider, u"Arte"_s);
        QCOMPARE(d.location, u"Nantes"_s);
        QCOMPARE(d.notes, u"x"_s);
        QVERIFY(d.hasHours);
        QCOMPARE(d.start.date(), date);
        QCOMPARE(d.start.time(), start);
        QCOMPARE(d.end.date(), date);
        QCOMPARE(d.end.time(), end);
        QVERIFY(!d.amount && !d.intermittent && !d.payStatus);
        // Skips the row inside the gap, where 150 was moved to 03:00 and would read back as 180.
        // In the other rows the value must return exactly as it went in.
        if (start.isValid() && QTime(startMinute / 60, startMinute % 60) == start)
            QCOMPARE(::localValue(p, date), v); // and back, unchanged
    }

    void applyKeepsPayFields()
    {
        Person p = person(u"Lou"_s);
        DayDetails d = defaultDayDetails(day);
        d.provider = u"old"_s;
        d.amount = 300;
        d.payStatus = PayStatus::paid;
        p.details.emplace();
        p.details->insert(dateKey(day), d);
        // Overwrites an existing entry: the provider is replaced, while amount and pay status
        // outlive the write. The start is 09:00 because this value carries the default minutes.
        syncValue(Availability::available, u"new"_s).apply(p, day);
        const DayDetails after = p.details->value(dateKey(day));
        QCOMPARE(after.provider, u"new"_s);
        QCOMPARE(after.amount, std::optional(300.0));
        QCOMPARE(after.payStatus, std::optional(PayStatus::paid));
        QCOMPARE(after.start, at(day, 9));
    }

    // Equal sides need nothing, whatever the baseline says. Without a baseline, an empty side
    // receives the other, and two different filled sides conflict. With a baseline, each side is
    // compared with its own half: a change on one side travels to the other, and changes on both
    // conflict.
    void decide_data()
    {
        QTest::addColumn<CalendarSyncValue>("local");
        QTest::addColumn<CalendarSyncValue>("remote");
        QTest::addColumn<bool>("withBaseline");
        QTest::addColumn<CalendarSyncValue>("baseLocal");
        QTest::addColumn<CalendarSyncValue>("baseRemote");
        QTest::addColumn<CalendarSyncDecision>("decision");
        const CalendarSyncValue none = CalendarSyncValue::empty();
        const CalendarSyncValue a = syncValue(Availability::available);
        const CalendarSyncValue b = syncValue(Availability::unavailable, u"Réunion"_s);
        const CalendarSyncValue c = syncValue(Availability::tentative);
        using D = CalendarSyncDecision;
        QTest::newRow("equal, no baseline") << a << a << false << none << none << D::unchanged;
        QTest::newRow("equal whatever the baseline") << a << a << true << b << c << D::unchanged;
        QTest::newRow("first run, planning only") << a << none << false << none << none << D::upload;
        QTest::newRow("first run, calendar only") << none << b << false << none << none << D::download;
        QTest::newRow("first run, both set") << a << b << false << none << none << D::conflict;
        // The sides differ from each other, but neither has moved since the baseline, so there is
        // nothing to do. One shared value could not express this, hence the separate local and
        // remote halves.
        QTest::newRow("both still at baseline") << a << b << true << a << b << D::unchanged;
        QTest::newRow("planning changed") << c << b << true << a << b << D::upload;
        QTest::newRow("calendar changed") << a << c << true << a << b << D::download;
        QTest::newRow("both changed") << c << none << true << a << b << D::conflict;
        // Without a baseline the same pair would be a download, as in the calendar-only row above,
        // and would bring back the day just cleared. The baseline shows that the planning is the
        // side that changed.
        QTest::newRow("cleared in planning") << none << b << true << b << b << D::upload;
        QTest::newRow("cleared in calendar") << b << none << true << b << b << D::download;
    }
    void decide()
    {
        QFETCH(CalendarSyncValue, local);
        QFETCH(CalendarSyncValue, remote);
        QFETCH(bool, withBaseline);
        QFETCH(CalendarSyncValue, baseLocal);
        QFETCH(CalendarSyncValue, baseRemote);
        QFETCH(CalendarSyncDecision, decision);
        const auto baseline = withBaseline ? std::optional(CalendarSyncBaseline{baseLocal, baseRemote}) : std::nullopt;
        QCOMPARE(::decide(local, remote, baseline), decision);
    }

    void eventTitle_data()
    {
        QTest::addColumn<CalendarSyncValue>("value");
        QTest::addColumn<QString>("title");
        QTest::newRow("tentative with provider") << syncValue(Availability::tentative, u"Canal+"_s)
                                                 << u"Option · Lou Marin · Canal+"_s;
        QTest::newRow("no provider") << syncValue(Availability::available) << u"Disponible · Lou Marin"_s;
        // Only an empty provider is left out together with its separator. Blanks are kept
        // untrimmed, in line with the equality test.
        QTest::newRow("spaces are a provider") << syncValue(Availability::unavailable, u"  "_s)
                                               << u"Indisponible · Lou Marin ·   "_s;
        QTest::newRow("no status") << syncValue(std::nullopt, u"Arte"_s) << u"Non renseigné · Lou Marin · Arte"_s;
    }
    void eventTitle()
    {
        QFETCH(CalendarSyncValue, value);
        QFETCH(QString, title);
        QCOMPARE(::eventTitle(value, person(u"Lou Marin"_s)), title);
    }

    void eventNotes()
    {
        Person p = person(u"Lou"_s);
        p.id = QUuid(u"{0f8e6a52-3b1c-4d2e-9a7b-5c6d7e8f9a0b}"_s);
        const CalendarSyncValue v = syncValue(Availability::available, u"Arte"_s, QString(), u"Appeler Jo"_s);
        // The layout is user text, blank line, marker with person and day, then the payload line.
        // The id given in lower case appears in upper case without braces, and the marker helpers
        // must use the same form for a text search to find it.
        const QString notes = ::eventNotes(v, p.id, day);
        const QString json = QString::fromUtf8(QJsonDocument(v.toJson()).toJson(QJsonDocument::Compact).toBase64());
        QCOMPARE(notes, u"Appeler Jo\n\n[KorvanelCalendar:0F8E6A52-3B1C-4D2E-9A7B-5C6D7E8F9A0B:2025-06-12]\nPayload: "_s + json);
        QCOMPARE(userNotes(notes), u"Appeler Jo"_s);
        QCOMPARE(notesPayload(notes), std::optional(v));
        QVERIFY(notes.contains(dayMarker(p.id, day)));
        QVERIFY(notes.contains(collaboratorMarker(p.id)));
        QVERIFY(!notes.contains(dayMarker(p.id, day.addDays(1))));

        // The blank line is written even when there is no user text, and userNotes must still
        // return an empty string, not a stray line break.
        const QString bare = ::eventNotes(CalendarSyncValue::empty(), p.id, day);
        QVERIFY(bare.startsWith(u"\n\n[KorvanelCalendar:"_s));
        QCOMPARE(userNotes(bare), QString());
        QCOMPARE(userNotes(u"sans marqueur"_s), u"sans marqueur"_s);
    }

    void payloadStrictness_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("readable");
        const QString good = payloadLine(fullJson);
        QTest::newRow("as written") << u"user"_s + good << true;
        QTest::newRow("trailing spaces and CR") << u"user"_s + good + u"  \r"_s << true;
        QTest::newRow("a line added below") << u"user"_s + good + u"\nVu par Jo"_s << true;
        // Only the last payload line counts. The next row shows that a bad last line is not
        // rescued by a good earlier one.
        QTest::newRow("last payload line wins") << payloadLine("{}") + good << true;
        QTest::newRow("earlier good line, bad last") << good + payloadLine("{}") << false;
        // With no Payload line, the whole text is tried as Base64.
        QTest::newRow("no payload line") << QString::fromLatin1(fullJson.toBase64()) << true;
        const QByteArray padded = QByteArray(fullJson).replace("\"n\"", "\"nn\"");
        // 121 bytes leave one over after groups of three, so the encoding ends in two padding
        // signs. The next two rows depend on this, and the check keeps it true if fullJson is
        // edited.
        QVERIFY(padded.toBase64().endsWith('='));
        QTest::newRow("padded") << payloadLine(padded) << true;
        QTest::newRow("padding missing") << u"\nPayload: "_s + QString::fromLatin1(padded.toBase64()).remove(u'=') << false;
        QTest::newRow("character outside the alphabet")
            << u"\nPayload: "_s + QString::fromLatin1(fullJson.toBase64()).insert(8, u'*') << false;
        QTest::newRow("space inside") << u"\nPayload: "_s + QString::fromLatin1(fullJson.toBase64()).insert(8, u' ') << false;
        // Four characters keep the length a multiple of four, so a length check alone would not
        // notice them. They must not be skipped silently either, as a lenient Base64 decoder would
        // do.
        QTest::newRow("accented letter inside")
            << u"\nPayload: "_s + QString::fromLatin1(fullJson.toBase64()).insert(8, u"éééé"_s) << false;
        QTest::newRow("not JSON") << payloadLine("hello") << false;
        QTest::newRow("JSON lacking notes") << payloadLine(QByteArray(fullJson).replace(",\"notes\":\"n\"", "")) << false;
        QTest::newRow("unknown status") << payloadLine(QByteArray(fullJson).replace("Option", "Bientôt")) << false;
        QTest::newRow("fractional minute") << payloadLine(QByteArray(fullJson).replace("600", "600.25")) << false;
        QTest::newRow("empty") << QString() << false;
        // Notes of 50,000 characters, as the synchronisation writes them, read back.
        const QByteArray long50k = QJsonDocument(syncValue(Availability::available, QString(), QString(),
                                                           QString(50000, u'x')).toJson())
                                       .toJson(QJsonDocument::Compact);
        // 50,000 characters take at least 66,667 Base64 characters, more than 65,536, so the row
        // would fail if reading were capped at 64 KiB.
        QVERIFY(long50k.toBase64().size() > 64 * 1024);
        QTest::newRow("notes of 50,000 characters") << payloadLine(long50k) << true;
        // Base64 grows data by a third, so these characters alone encode to about maxPayloadSize,
        // and the surrounding JSON pushes the result over it.
        const QByteArray big = QJsonDocument(syncValue(Availability::available, QString(), QString(),
                                                       QString(maxPayloadSize * 3 / 4, u'x')).toJson())
                                   .toJson(QJsonDocument::Compact);
        QVERIFY(big.toBase64().size() > maxPayloadSize);
        QTest::newRow("over the cap") << payloadLine(big) << false;
    }
    void payloadStrictness()
    {
        QFETCH(QString, notes);
        QFETCH(bool, readable);
        QCOMPARE(notesPayload(notes).has_value(), readable);
    }

    void writtenTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("written");
        QTest::newRow("as written") << u"Option · Lou · Canal+"_s << u"Canal+"_s << true;
        QTest::newRow("provider holding the separator") << u"Option · Lou · A · B"_s << u"A · B"_s << true;
        QTest::newRow("older tentative label") << u"À confirmer · Lou · Canal+"_s << u"Canal+"_s << true;
        QTest::newRow("another status label") << u"Indisponible · Lou · Canal+"_s << u"Canal+"_s << true;
        QTest::newRow("collaborator renamed") << u"Option · Louise Martin · Canal+"_s << u"Canal+"_s << true;
        QTest::newRow("renamed, no provider") << u"Option · Louise"_s << QString() << true;
        QTest::newRow("decomposed accents") << u"Option · Lou · Socie\u0301te\u0301"_s << u"Société"_s << true;
        QTest::newRow("retitled") << u"Tournage"_s << u"Canal+"_s << false;
        QTest::newRow("provider changed in the title") << u"Option · Lou · Arte"_s << u"Canal+"_s << false;
        QTest::newRow("provider added in the title") << u"Option · Lou · Arte"_s << QString() << false;
        QTest::newRow("label only") << u"Option · "_s << u"Canal+"_s << false;
        QTest::newRow("provider's trailing blank lost") << u"Option · Lou · Canal+"_s << u"Canal+ "_s << true;
        QTest::newRow("provider of blanks lost") << u"Option · Lou ·"_s << u"  "_s << true;
        QTest::newRow("renamed, provider's trailing tab lost") << u"Option · Louise · Canal+"_s << u"Canal+\t"_s
                                                               << true;
        QTest::newRow("blank inside the provider changed") << u"Option · Lou · Canal +"_s << u"Canal+"_s << false;
    }
    // Retitled own events: the app's status label and the collaborator's name, current or
    // former, never stay in the provider.
    void providerOfRetitledEvent_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("provider");
        QTest::newRow("current name") << u"Disponible · Lou · ACME (confirmé)"_s << u"ACME (confirmé)"_s;
        QTest::newRow("former name") << u"Disponible · Lou Marin · ACME (confirmé)"_s << u"ACME (confirmé)"_s;
        QTest::newRow("former name, older label") << u"À confirmer · Lou Marin · Arte · B"_s << u"Arte · B"_s;
        QTest::newRow("former name alone") << u"Indisponible · Lou Marin"_s << QString();
        QTest::newRow("a title of the user's") << u"Tournage Arte"_s << u"Tournage Arte"_s;
        QTest::newRow("middle dot elsewhere") << u"Réunion · ACME"_s << u"Réunion · ACME"_s;
    }
    void providerOfRetitledEvent()
    {
        QFETCH(QString, title);
        QFETCH(QString, provider);
        QCOMPARE(providerOfTitle(title, person(u"Lou"_s)), provider);
    }

    // Whatever stands outside the marker line and the payload line is the user's.
    void userPartAroundTheMarker_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("user");
        const QString marker = u"\n\n[KorvanelCalendar:0F8E6A52-3B1C-4D2E-9A7B-5C6D7E8F9A0B:2025-06-12]"_s;
        const QString payload = u"Payload: eyJhIjoxfQ=="_s;
        QTest::newRow("as written") << u"Loges"_s + marker + u"\n"_s + payload << u"Loges"_s;
        QTest::newRow("nothing of the user's") << marker + u"\n"_s + payload << QString();
        QTest::newRow("line after the payload") << u"Loges"_s + marker + u"\n"_s + payload + u"\nAppeler Jo"_s
                                                << u"Loges\nAppeler Jo"_s;
        QTest::newRow("line after the payload only") << marker + u"\n"_s + payload + u"\nAppeler Jo"_s
                                                     << u"Appeler Jo"_s;
        QTest::newRow("lines before the payload") << u"Loges"_s + marker + u"\nQuai 3\nVoie B\n"_s + payload
                                                  << u"Loges\nQuai 3\nVoie B"_s;
        QTest::newRow("both") << marker + u"\nQuai 3\n"_s + payload + u"\nAppeler Jo\n"_s
                              << u"Quai 3\nAppeler Jo\n"_s;
        QTest::newRow("typed on the marker line") << u"Loges"_s + marker + u" vu\n"_s + payload << u"Loges\n vu"_s;
        QTest::newRow("payload line gone") << u"Loges"_s + marker + u"\nQuai 3"_s << u"Loges\nQuai 3"_s;
        QTest::newRow("marker line last") << u"Loges"_s + marker << u"Loges"_s;
        QTest::newRow("typed after the last marker line") << u"Loges"_s + marker + u"ok"_s << u"Loges\nok"_s;
    }
    void userPartAroundTheMarker()
    {
        QFETCH(QString, notes);
        QFETCH(QString, user);
        QCOMPARE(userNotes(notes), user);
    }

    void writtenTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, provider);
        QFETCH(bool, written);
        QCOMPARE(isWrittenTitle(title, syncValue(Availability::tentative, provider), person(u"Lou"_s)), written);
    }
};

QTEST_GUILESS_MAIN(TestSyncValues)
#include "TestSyncValues.moc"
