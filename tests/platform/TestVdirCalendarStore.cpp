/*
 * Checks the store that keeps calendars as folders of .ics files, by writing real files through
 * VdirFixture and comparing what the store returns or leaves on disk. A typical test makes a
 * calendar folder, fills it, grants access, fetches with events(), stages changes with saveEvent()
 * or removeEvent(), and calls commit(). Access comes first because the store shows nothing without
 * it, and staged changes reach the files only at commit. Expected times are Paris wall-clock
 * times, set up once in initTestCase.
 */
#include "VdirFixture.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <unistd.h>

namespace {

// The id is the calendar folder's path below the root. Event identifiers begin with it too,
// followed by a slash and the file name.
const QString calId = QStringLiteral("google/planning");

// Gives a time in the system zone, so its meaning depends on useParisTime having run. Without hour
// and minute it is midnight, which suits all-day events and the bounds of a period.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The content lines of an iCalendar text, unfolded.
QStringList lines(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Folds are undone before the remaining line breaks are converted, because they are recognised
    // by their CRLF. For example "SUMMARY:Reu\r\n nion" becomes "SUMMARY:Reunion"; in the other
    // order it would stay split in two lines.
    text.replace(QLatin1String("\r\n "), QString());
    text.replace(QLatin1String("\r\n\t"), QString());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Compares unfolded lines, so a long value comes back whole. The size of the result also serves to
// count components, as with BEGIN:VEVENT.
QStringList linesStartingWith(const QByteArray &bytes, const QString &prefix)
{
    QStringList result;
    for (const QString &line : lines(bytes)) {
        if (line.startsWith(prefix))
            result.append(line);
    }
    return result;
}

// Without QDir::Hidden, names that begin with a dot are left out, so this counts finished event
// files only.
QStringList icsFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
}

// Lists hidden entries as well, so that a temporary file left behind by a commit shows up in the
// count.
QStringList allEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Always in the calId calendar; tests that need another one overwrite calendarId afterwards.
CalendarEvent timedEvent(const QString &title, const QDateTime &start, const QDateTime &end)
{
    return makeEvent(calId, title, start, end);
}

// A failed fetch and an empty period both give an empty list here, with a warning in the log for
// the failure. Tests that must tell the two apart call store.events() themselves.
QList<CalendarEvent> fetch(VdirCalendarStore &store, const QDateTime &start, const QDateTime &end,
                           const QStringList &ids = {calId})
{
    QString error;
    const auto events = store.events(start, end, ids, &error);
    if (!events)
        qWarning("fetch failed: %s", qPrintable(error));
    return events.value_or(QList<CalendarEvent>());
}

// The events of March and April 2025 in a calendar holding this one file.
QList<CalendarEvent> readFile(const QByteArray &bytes)
{
    // An unreadable file would give an empty list, so callers check the size before they use
    // first().
    VdirFixture fx;
    fx.write(fx.makeCalendar(calId) + QStringLiteral("/e.ics"), bytes);
    VdirCalendarStore store(fx.root());
    VdirFixture::grant(store);
    return fetch(store, local(2025, 3, 1), local(2025, 5, 1));
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills a table first, and the
// test of the same name then runs once per row, reading its values with QFETCH. Each test builds
// its own fixture, so calendar files do not pass from one to another.
class TestVdirCalendarStore : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the tables are built, which matters because their rows already call local().
    // With Paris time, 08:00 UTC on 10 March is expected as 09:00.
    void initTestCase() { useParisTime(); }

    // The name shown is the trimmed content of displayname, or the last part of the folder's path
    // when there is none or it is blank. The third field is the parent folder, or "calendars" for
    // a folder directly under the root. The folder google itself is not listed, as it only holds
    // other folders.
    void calendarsOfTheFolder()
    {
        VdirFixture fx;
        fx.makeCalendar(QStringLiteral("google/planning"), QStringLiteral("Planning équipe\n"));
        const QString travail = fx.makeCalendar(QStringLiteral("google/travail"));
        fx.write(travail + QStringLiteral("/a.ics"), VdirFixture::ics({"UID:a", "DTSTART:20250301T090000Z"}));
        fx.makeCalendar(QStringLiteral("google/vide")); // a new, empty calendar still counts
        // Within this test the name hides the local() date helper.
        const QString local = fx.makeCalendar(QStringLiteral("local"));
        fx.write(local + QStringLiteral("/b.ics"), VdirFixture::ics({"UID:b", "DTSTART:20250301T090000Z"}));
        fx.makeCalendar(QStringLiteral("sansnom"), QString()); // empty displayname: the folder's name
        // Spaces and a line break only: this must count as no name at all.
        fx.write(fx.root() + QStringLiteral("/sansnom/displayname"), "  \n");

        VdirCalendarStore store(fx.root());
        QVERIFY(store.calendars().isEmpty()); // nothing before access is allowed
        VdirFixture::grant(store);
        const QList<CalendarInfo> expected{
            {QStringLiteral("google/planning"), QStringLiteral("Planning équipe"), QStringLiteral("google"), true},
            {QStringLiteral("google/travail"), QStringLiteral("travail"), QStringLiteral("google"), true},
            {QStringLiteral("google/vide"), QStringLiteral("vide"), QStringLiteral("google"), true},
            {QStringLiteral("local"), QStringLiteral("local"), QStringLiteral("calendars"), true},
            {QStringLiteral("sansnom"), QStringLiteral("sansnom"), QStringLiteral("calendars"), true},
        };
        // Lists are compared in order, so this also fixes the sorting by id.
        QCOMPARE(store.calendars(), expected);
    }

    void readOnlyCalendarIsNotWritable()
    {
        if (geteuid() == 0)
            QSKIP("the superuser may write into any folder");
        VdirFixture fx;
        const QString folder = fx.makeCalendar(QStringLiteral("abonnements/feries"), QStringLiteral("Jours fériés"));
        fx.write(folder + QStringLiteral("/x.ics"), VdirFixture::ics({"UID:x", "DTSTART;VALUE=DATE:20250501"}));
        // The folder can still be listed and entered, but no file can be created in it. That is
        // what must turn writable off while the calendar stays visible.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);
        const QList<CalendarInfo> calendars = store.calendars();
        QCOMPARE(calendars.size(), 1);
        QVERIFY(!calendars.first().writable);
        CalendarEvent e = timedEvent(QStringLiteral("x"), local(2025, 5, 2, 9), local(2025, 5, 2, 10));
        e.calendarId = QStringLiteral("abonnements/feries");
        QString error;
        // The refusal comes when the change is staged, before any commit, and the message uses the
        // display name and not the folder's.
        QVERIFY(!store.saveEvent(e, &error));
        QVERIFY(error.contains(QStringLiteral("Jours fériés")));
        // Write permission is given back because deleting the files in a folder requires it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Each row pairs a kind of root with the user's answer. A yes alone does not grant access: if
    // the root is missing or is a plain file, the status still ends as Denied.
    void access_data()
    {
        QTest::addColumn<QString>("rootKind"); // folder, missing, file
        QTest::addColumn<int>("answer");       // -1: no question set, 0: no, 1: yes
        QTest::addColumn<CalendarAccessStatus>("status");
        QTest::addColumn<bool>("granted");

        QTest::newRow("allowed") << "folder" << 1 << CalendarAccessStatus::FullAccess << true;
        QTest::newRow("refused") << "folder" << 0 << CalendarAccessStatus::Denied << false;
        QTest::newRow("nobody asked") << "folder" << -1 << CalendarAccessStatus::NotDetermined << false;
        QTest::newRow("allowed, no calendars folder") << "missing" << 1 << CalendarAccessStatus::Denied << false;
        QTest::newRow("allowed, root is a file") << "file" << 1 << CalendarAccessStatus::Denied << false;
    }

    void access()
    {
        QFETCH(QString, rootKind);
        QFETCH(int, answer);
        QFETCH(CalendarAccessStatus, status);
        QFETCH(bool, granted);

        VdirFixture fx;
        QString root = fx.root();
        if (rootKind == QLatin1String("missing"))
            root = fx.path() + QStringLiteral("/nowhere");
        if (rootKind == QLatin1String("file")) {
            root = fx.path() + QStringLiteral("/plain-file");
            fx.write(root, "x");
        }
        VdirCalendarStore store(root);
        QCOMPARE(store.accessStatus(), CalendarAccessStatus::NotDetermined);
        QString question;
        // With -1 no question is installed, so the store has nobody to ask and must stay at
        // NotDetermined.
        if (answer >= 0)
            store.setAccessQuestion([&](const QString &text) {
                question = text;
                return answer == 1;
            });
        // An optional tells "not called yet" from "called with false". The error starts as "unset"
        // so that finding it empty later proves the callback did pass an empty text, even for a
        // refusal.
        std::optional<bool> result;
        QString error = QStringLiteral("unset");
        store.requestAccess([&](bool ok, const QString &e) {
            result = ok;
            error = e;
        });
        // The callback must not run inside requestAccess; it arrives through the event loop, which
        // QTRY_VERIFY keeps running while it waits.
        QVERIFY(!result);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, granted);
        QCOMPARE(error, QString());
        QCOMPARE(store.accessStatus(), status);
        if (answer >= 0)
            QVERIFY(question.contains(QDir::toNativeSeparators(root)));

        // The answer outlives the program; nothing is remembered when nobody was asked.
        VdirCalendarStore later(root);
        // This store never calls requestAccess, so its status can only come from what the first
        // one saved for this root.
        QCOMPARE(later.accessStatus(), status);
        if (status != CalendarAccessStatus::FullAccess) {
            QVERIFY(later.calendars().isEmpty());
            // Without access the fetch has to fail and not return an empty list, which would look
            // like a free day. The error was empty after the request, so any text in it now comes
            // from this call.
            QVERIFY(!later.events(local(2025, 3, 1), local(2025, 3, 2), {}, &error));
            QVERIFY(!error.isEmpty());
        }
    }

    void accessAfterRefusalAndRootPreference()
    {
        VdirFixture fx;
        // The store below is built without a root and must take it from this setting.
        QSettings().setValue(QStringLiteral("calendar.root"), fx.root());
        VdirCalendarStore store;
        QCOMPARE(store.root(), fx.root());
        int asked = 0;
        bool allow = false;
        store.setAccessQuestion([&](const QString &) {
            ++asked;
            return allow;
        });
        // Waits for the callback and turns it into a plain return value. A refusal and a callback
        // that never comes both give false.
        const auto request = [&] {
            std::optional<bool> result;
            store.requestAccess([&](bool ok, const QString &) { result = ok; });
            (void)QTest::qWaitFor([&] { return result.has_value(); });
            return result.value_or(false);
        };
        QVERIFY(!request());
        QCOMPARE(store.accessStatus(), CalendarAccessStatus::Denied);
        allow = true;
        QVERIFY(request()); // the user changed their mind
        QVERIFY(request()); // and is not asked again
        // Three requests, two questions: the first was refused, the second asked again and was
        // allowed, and the third was answered from the stored yes. A refusal is therefore not
        // final, whereas a yes is.
        QCOMPARE(asked, 2);
        QVERIFY(store.accessDeniedMessage().startsWith(QStringLiteral("Accès refusé. ")));
        QVERIFY(store.accessDeniedMessage().contains(fx.root()));
    }

    // The busy status property carries four values where TRANSP has only two, so Tentative is
    // written as OPAQUE plus TENTATIVE. The rows also show how times are stored: wall-clock time
    // with a zone for timed events, bare dates for all-day ones.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<EventAvailability>("availability");
        QTest::addColumn<QStringList>("expectedLines");

        QTest::newRow("timed, busy")
            << false << local(2025, 3, 10, 9) << local(2025, 3, 10, 17, 30) << EventAvailability::Busy
            << QStringList{"DTSTART;TZID=Europe/Paris:20250310T090000", "DTEND;TZID=Europe/Paris:20250310T173000",
                           "TRANSP:OPAQUE", "X-MICROSOFT-CDO-BUSYSTATUS:BUSY"};
        // Paris clocks go from 02:00 to 03:00 on this day. The file must still say 09:00, as the
        // zone name and not a fixed offset carries the change.
        QTest::newRow("timed, tentative, spring clock change")
            << false << local(2025, 3, 30, 9) << local(2025, 3, 30, 17) << EventAvailability::Tentative
            << QStringList{"DTSTART;TZID=Europe/Paris:20250330T090000", "DTEND;TZID=Europe/Paris:20250330T170000",
                           "TRANSP:OPAQUE", "X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE"};
        // Clocks go back early on 26 October, so this event starts after the change and ends on
        // the next day. Both dates must be written, not just the times.
        QTest::newRow("timed, autumn clock change, overnight")
            << false << local(2025, 10, 26, 22) << local(2025, 10, 27, 2) << EventAvailability::Unavailable
            << QStringList{"DTSTART;TZID=Europe/Paris:20251026T220000", "DTEND;TZID=Europe/Paris:20251027T020000",
                           "X-MICROSOFT-CDO-BUSYSTATUS:OOF"};
        // DTEND is exclusive for dates: an event that fills 30 March alone ends on the 31st.
        QTest::newRow("all day, free")
            << true << local(2025, 3, 30) << local(2025, 3, 31) << EventAvailability::Free
            << QStringList{"DTSTART;VALUE=DATE:20250330", "DTEND;VALUE=DATE:20250331", "TRANSP:TRANSPARENT",
                           "X-MICROSOFT-CDO-BUSYSTATUS:FREE"};
    }

    void roundTrip()
    {
        QFETCH(bool, allDay);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(EventAvailability, availability);
        QFETCH(QStringList, expectedLines);

        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId, QStringLiteral("Planning"));
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);

        CalendarEvent e = store.newEvent();
        e.calendarId = calId;
        // The comma, semicolon, line breaks and non-ASCII letters of these texts have to be
        // escaped or encoded in the file. The comparison at the end shows whether they come back
        // unchanged.
        e.title = QStringLiteral("Disponible · Zoé, l’équipe ; test");
        e.location = QStringLiteral("Paris, 3ᵉ");
        e.notes = QStringLiteral("Première ligne\nseconde ligne\n\n[KorvanelCalendar:ABC:2025-03-10]\nPayload: e30=");
        e.allDay = allDay;
        e.start = start;
        e.end = end;
        e.availability = availability;
        QString error;
        // Saving fills in the identifier of the event passed to it, here before any file exists.
        // The caller can therefore keep it without fetching the event again.
        QVERIFY2(store.saveEvent(e, &error), qPrintable(error));
        QVERIFY(!e.identifier.isEmpty());
        QVERIFY(icsFiles(folder).isEmpty()); // staged only
        QVERIFY2(store.commit(&error), qPrintable(error));

        const QStringList files = icsFiles(folder);
        QCOMPARE(files.size(), 1);
        static const QRegularExpression uuidName(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                                "[0-9a-f]{12}\\.ics$"));
        // New files are named with a lower-case UUID and never after the title, whose characters
        // may not suit a file name.
        QVERIFY2(uuidName.match(files.first()).hasMatch(), qPrintable(files.first()));
        QCOMPARE(e.identifier, calId + QLatin1Char('/') + files.first());
        const QByteArray bytes = fileBytes(folder + QLatin1Char('/') + files.first());
        const QStringList content = lines(bytes);
        for (const QString &line : expectedLines)
            QVERIFY2(content.contains(line), qPrintable(line + QStringLiteral(" missing in\n") + content.join('\n')));
        // The UID is the file name without its four last characters, ".ics".
        QCOMPARE(linesStartingWith(bytes, QStringLiteral("UID:")),
                 QStringList{QStringLiteral("UID:") + files.first().chopped(4)});
        // Start and end both refer to Europe/Paris, yet the zone is to be described once. All-day
        // events hold dates without a zone and are not checked for it.
        if (!allDay)
            QCOMPARE(linesStartingWith(bytes, QStringLiteral("BEGIN:VTIMEZONE")).size(), 1);
        QVERIFY(allEntries(folder).size() == 2); // the event and displayname: no temporary file left

        // A second store, as the next run of the program would be.
        VdirCalendarStore again(fx.root());
        // A day more on either side keeps the event well inside the period, away from its bounds.
        const QList<CalendarEvent> read = fetch(again, start.addDays(-1), end.addDays(1));
        QCOMPARE(read.size(), 1);
        // Full equality, so the identifier given at save time must be the one a fresh read
        // produces.
        QCOMPARE(read.first(), e);
        // QDateTime equality compares instants, which may match in different zones. The clock time
        // is checked on its own to make sure the event comes back in local time.
        QCOMPARE(read.first().start.time(), start.time());
    }

    // The busy status wins over TRANSP whenever its value is known; otherwise TRANSP decides, and
    // with neither the event is busy. STATUS is read separately and does not touch availability,
    // so a cancelled event still reads as Busy.
    void readingProperties_data()
    {
        QTest::addColumn<QByteArrayList>("eventLines");
        QTest::addColumn<EventAvailability>("availability");
        QTest::addColumn<EventStatus>("status");

        QTest::newRow("nothing said: busy") << QByteArrayList{} << EventAvailability::Busy << EventStatus::None;
        QTest::newRow("transparent") << QByteArrayList{"TRANSP:TRANSPARENT"} << EventAvailability::Free
                                     << EventStatus::None;
        QTest::newRow("opaque") << QByteArrayList{"TRANSP:OPAQUE"} << EventAvailability::Busy << EventStatus::None;
        QTest::newRow("busy status first") << QByteArrayList{"TRANSP:OPAQUE", "X-MICROSOFT-CDO-BUSYSTATUS:FREE"}
                                           << EventAvailability::Free << EventStatus::None;
        QTest::newRow("tentative")
            << QByteArrayList{"TRANSP:TRANSPARENT", "X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE"}
            << EventAvailability::Tentative << EventStatus::None;
        QTest::newRow("out of office") << QByteArrayList{"X-MICROSOFT-CDO-BUSYSTATUS:OOF"}
                                       << EventAvailability::Unavailable << EventStatus::None;
        // WORKINGELSEWHERE is not among the values understood, so TRANSP:TRANSPARENT decides and
        // the event is free.
        QTest::newRow("unknown busy status falls back")
            << QByteArrayList{"X-MICROSOFT-CDO-BUSYSTATUS:WORKINGELSEWHERE", "TRANSP:TRANSPARENT"}
            << EventAvailability::Free << EventStatus::None;
        QTest::newRow("cancelled") << QByteArrayList{"STATUS:CANCELLED"} << EventAvailability::Busy
                                   << EventStatus::Cancelled;
        QTest::newRow("confirmed") << QByteArrayList{"STATUS:CONFIRMED"} << EventAvailability::Busy
                                   << EventStatus::Confirmed;
    }

    void readingProperties()
    {
        QFETCH(QByteArrayList, eventLines);
        QFETCH(EventAvailability, availability);
        QFETCH(EventStatus, status);

        const QList<CalendarEvent> read = readFile(VdirFixture::ics(
            QByteArrayList{"UID:e", "DTSTART:20250310T080000Z", "DTEND:20250310T100000Z"} + eventLines));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().availability, availability);
        QCOMPARE(read.first().status, status);
        // A missing title or location is kept apart from an empty one, whereas missing notes are
        // simply an empty string.
        QCOMPARE(read.first().title, std::nullopt); // no SUMMARY at all
        QCOMPARE(read.first().location, std::nullopt);
        QCOMPARE(read.first().notes, QString());
    }

    // Whatever zone the file uses, the expected values are Paris times. A timed event without an
    // end lasts no time at all, and an all-day one without an end lasts one day.
    void readingTimes_data()
    {
        QTest::addColumn<QByteArray>("before"); // components before the event
        QTest::addColumn<QByteArrayList>("eventLines");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");

        // Paris is one hour ahead of UTC until 30 March, so 08:00Z to 10:00Z reads as 09:00 to
        // 11:00.
        QTest::newRow("UTC") << QByteArray() << QByteArrayList{"DTSTART:20250310T080000Z", "DTEND:20250310T100000Z"}
                             << local(2025, 3, 10, 9) << local(2025, 3, 10, 11) << false;
        // Neither a Z nor a TZID: the time is taken as local and not shifted, here on the very day
        // the clocks change.
        QTest::newRow("floating") << QByteArray()
                                  << QByteArrayList{"DTSTART:20250330T090000", "DTEND:20250330T170000"}
                                  << local(2025, 3, 30, 9) << local(2025, 3, 30, 17) << false;
        // New York has been on summer time since 9 March, four hours behind UTC, while Paris is
        // still on winter time. So 09:00 there is 13:00Z, or 14:00 in Paris, one hour less than
        // the usual six-hour gap.
        QTest::newRow("another zone")
            << QByteArray()
            << QByteArrayList{"DTSTART;TZID=America/New_York:20250310T090000",
                              "DTEND;TZID=America/New_York:20250310T100000"}
            << local(2025, 3, 10, 14) << local(2025, 3, 10, 15) << false;
        // The name is not one a zone database knows, so the offset must come from the VTIMEZONE in
        // the file: 11:00 at +0300 is 08:00Z, or 09:00 in Paris.
        QTest::newRow("zone only known from the file")
            << QByteArray("BEGIN:VTIMEZONE\r\nTZID:Bureau de Moscou\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                          "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n")
            << QByteArrayList{"DTSTART;TZID=Bureau de Moscou:20250310T110000",
                              "DTEND;TZID=Bureau de Moscou:20250310T120000"}
            << local(2025, 3, 10, 9) << local(2025, 3, 10, 10) << false;
        // The end is worked out from the start: 09:00 plus 90 minutes is 10:30.
        QTest::newRow("duration") << QByteArray() << QByteArrayList{"DTSTART:20250310T080000Z", "DURATION:PT90M"}
                                  << local(2025, 3, 10, 9) << local(2025, 3, 10, 10, 30) << false;
        QTest::newRow("no end") << QByteArray() << QByteArrayList{"DTSTART:20250310T080000Z"}
                                << local(2025, 3, 10, 9) << local(2025, 3, 10, 9) << false;
        // The end date is exclusive, so this covers 30 and 31 March and ends at midnight on 1
        // April.
        QTest::newRow("all day") << QByteArray()
                                 << QByteArrayList{"DTSTART;VALUE=DATE:20250330", "DTEND;VALUE=DATE:20250401"}
                                 << local(2025, 3, 30) << local(2025, 4, 1) << true;
        QTest::newRow("all day without end") << QByteArray() << QByteArrayList{"DTSTART;VALUE=DATE:20250330"}
                                             << local(2025, 3, 30) << local(2025, 3, 31) << true;
    }

    void readingTimes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArrayList, eventLines);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);

        const QList<CalendarEvent> read =
            readFile(VdirFixture::ics(QByteArrayList{"UID:e", "SUMMARY:Réunion"} + eventLines, before));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().start, start);
        QCOMPARE(read.first().end, end);
        QCOMPARE(read.first().allDay, allDay);
        QCOMPARE(read.first().recurring, false);
    }

    // Notes come with Unix line breaks, and giving back an unchanged event writes nothing.
    void crlfNotesAndUnchangedSave()
    {
        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId);
        // The doubled backslashes put the characters \r\n themselves into the file, as escaped
        // text and not as real line breaks. Reading must turn each such pair into a single "\n".
        const QByteArray original = VdirFixture::ics(
            {"UID:e", "SUMMARY:Atelier", "DTSTART:20250310T080000Z", "DTEND:20250310T100000Z",
             "DESCRIPTION:ligne 1\\r\\nligne 2\\r\\n\\r\\n[KorvanelCalendar:X:2025-03-10]"});
        fx.write(folder + QStringLiteral("/e.ics"), original);
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);
        QList<CalendarEvent> read = fetch(store, local(2025, 3, 10), local(2025, 3, 11));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().notes, QStringLiteral("ligne 1\nligne 2\n\n[KorvanelCalendar:X:2025-03-10]"));

        QString error;
        QVERIFY2(store.saveEvent(read.first(), &error), qPrintable(error));
        QVERIFY2(store.commit(&error), qPrintable(error));
        // The comparison is byte for byte. Writing the same event out anew could reorder or refold
        // its lines, so an unchanged save must leave the file alone.
        QCOMPARE(fileBytes(folder + QStringLiteral("/e.ics")), original);
    }

    // Editing keeps what this program does not own, and builds no path from a UID.
    void editingKeepsForeignContent()
    {
        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId);
        const QByteArray before =
            "X-WR-CALNAME:Planning\r\n"
            "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\nDTSTART:19701101T020000\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
            "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
        // The UID looks like a path that climbs out of the calendar folder. Attendees, categories,
        // unknown properties and the alarm stand for content that CalendarEvent does not carry but
        // an edit must preserve.
        const QByteArray text = VdirFixture::ics(
            {"UID:../../../evil", "SUMMARY:Ancien titre", "LOCATION:Salle 4",
             "DTSTART;TZID=America/New_York:20250310T090000", "DTEND;TZID=America/New_York:20250310T100000",
             "ATTENDEE;CN=Léa;PARTSTAT=ACCEPTED:mailto:lea@example.org", "CATEGORIES:Travail,Client",
             "X-GOOGLE-CONFERENCE:https://meet.example.org/abc", "X-AUTRE;X-PARAM=1:valeur, avec virgule",
             "SEQUENCE:3", "BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Rappel", "TRIGGER:-PT15M", "END:VALARM"},
            before);
        fx.write(folder + QStringLiteral("/foreign.ics"), text);
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);
        QList<CalendarEvent> read = fetch(store, local(2025, 3, 10), local(2025, 3, 11));
        QCOMPARE(read.size(), 1);
        CalendarEvent e = read.first();
        e.title = QStringLiteral("Nouveau titre");
        e.availability = EventAvailability::Free;
        QString error;
        QVERIFY2(store.saveEvent(e, &error), qPrintable(error));
        QVERIFY2(store.commit(&error), qPrintable(error));

        // The edited event stays in the file it was read from, whatever its UID says.
        QCOMPARE(icsFiles(folder), QStringList{QStringLiteral("foreign.ics")});
        // From google/planning the UID's third step up would leave the root, so the search covers
        // the whole fixture and includes hidden files.
        QDirIterator everything(fx.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (everything.hasNext()) {
            const QString path = everything.next();
            QVERIFY2(!path.contains(QStringLiteral("evil")), qPrintable(path));
        }
        const QByteArray written = fileBytes(folder + QStringLiteral("/foreign.ics"));
        const QStringList content = lines(written);
        // The rule was written as BYMONTH=3;BYDAY=2SU and is expected with its parts swapped: the
        // meaning must survive, not the exact text. The event's times also stay in New York time,
        // since only title and availability were changed.
        for (const char *kept :
             {"X-WR-CALNAME:Planning", "TZID:America/New_York", "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3",
              "UID:../../../evil", "LOCATION:Salle 4", "DTSTART;TZID=America/New_York:20250310T090000",
              "DTEND;TZID=America/New_York:20250310T100000", "ATTENDEE;CN=Léa;PARTSTAT=ACCEPTED:mailto:lea@example.org",
              "X-GOOGLE-CONFERENCE:https://meet.example.org/abc", "X-AUTRE;X-PARAM=1:valeur, avec virgule",
              "SEQUENCE:3", "BEGIN:VALARM", "TRIGGER:-PT15M", "SUMMARY:Nouveau titre", "TRANSP:TRANSPARENT",
              "X-MICROSOFT-CDO-BUSYSTATUS:FREE"})
            QVERIFY2(content.contains(QString::fromUtf8(kept)), kept);
        // One line with two categories and two lines with one each mean the same, so either form
        // passes.
        QVERIFY(content.contains(QStringLiteral("CATEGORIES:Travail,Client"))
                || (content.contains(QStringLiteral("CATEGORIES:Travail"))
                    && content.contains(QStringLiteral("CATEGORIES:Client"))));
        QVERIFY(!content.contains(QStringLiteral("SUMMARY:Ancien titre")));

        const QList<CalendarEvent> again = fetch(store, local(2025, 3, 10), local(2025, 3, 11));
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.first(), e);
    }

    // COUNT=6 covers 28 March to 2 April and includes the day that EXDATE drops, so five daily
    // occurrences remain, the one of 31 March moved to 14:00. The weekly series gives 1, 8, 15 and
    // 22 March, as the UNTIL date still counts.
    void recurringSeries()
    {
        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId);
        // Daily at 09:00 over the spring clock change, one day left out, one moved.
        fx.write(folder + QStringLiteral("/serie.ics"),
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Autre//FR\r\n"
                 "BEGIN:VEVENT\r\nUID:serie\r\nSUMMARY:Point quotidien\r\n"
                 "DTSTART;TZID=Europe/Paris:20250328T090000\r\nDTEND;TZID=Europe/Paris:20250328T093000\r\n"
                 "RRULE:FREQ=DAILY;COUNT=6\r\nEXDATE;TZID=Europe/Paris:20250329T090000\r\nEND:VEVENT\r\n"
                 "BEGIN:VEVENT\r\nUID:serie\r\nSUMMARY:Point déplacé\r\n"
                 "RECURRENCE-ID;TZID=Europe/Paris:20250331T090000\r\n"
                 "DTSTART;TZID=Europe/Paris:20250331T140000\r\nDTEND;TZID=Europe/Paris:20250331T143000\r\n"
                 "END:VEVENT\r\nEND:VCALENDAR\r\n");
        fx.write(folder + QStringLiteral("/hebdo.ics"),
                 VdirFixture::ics({"UID:hebdo", "SUMMARY:Marché", "DTSTART;VALUE=DATE:20250301",
                                   "DTEND;VALUE=DATE:20250302", "RRULE:FREQ=WEEKLY;UNTIL=20250322"}));
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);

        // Puts each event on one line so that a whole fetch can be compared at once. Events not
        // flagged as recurring get " (single)" added, so the expected texts below also check that
        // flag, even for the moved occurrence.
        const auto summary = [](const QList<CalendarEvent> &events) {
            QStringList result;
            for (const CalendarEvent &e : events)
                result.append(e.start.toString(QStringLiteral("MM-dd HH:mm")) + QLatin1Char(' ')
                              + e.end.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + e.title.value_or(QString())
                              + (e.recurring ? QString() : QStringLiteral(" (single)")));
            return result;
        };
        const QList<CalendarEvent> first = fetch(store, local(2025, 3, 1), local(2025, 4, 5));
        QCOMPARE(summary(first),
                 (QStringList{"03-01 00:00 00:00 Marché", "03-08 00:00 00:00 Marché", "03-15 00:00 00:00 Marché",
                              "03-22 00:00 00:00 Marché", "03-28 09:00 09:30 Point quotidien",
                              "03-30 09:00 09:30 Point quotidien", "03-31 14:00 14:30 Point déplacé",
                              "04-01 09:00 09:30 Point quotidien", "04-02 09:00 09:30 Point quotidien"}));
        QStringList ids;
        for (const CalendarEvent &e : first)
            ids.append(e.identifier);
        // Occurrences of one series share a file, yet each needs its own identifier; otherwise
        // removing one could hit another. The second fetch shows that the identifiers stay the
        // same between reads.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        const QList<CalendarEvent> second = fetch(store, local(2025, 3, 1), local(2025, 4, 5));
        QCOMPARE(second, first);

        // One occurrence removed, one changed: each of them only.
        QString error;
        // Indexes follow the sorted list above: four weekly events come first, then 28, 30 and 31
        // March at 4 to 6, 1 April at 7 and 2 April at 8.
        QVERIFY2(store.removeEvent(first[7], &error), qPrintable(error));
        CalendarEvent changed = first[8];
        changed.title = QStringLiteral("Point annulé");
        changed.status = EventStatus::Cancelled;
        QVERIFY2(store.saveEvent(changed, &error), qPrintable(error));
        CalendarEvent moved = first[6];
        moved.start = local(2025, 3, 31, 15);
        moved.end = local(2025, 3, 31, 16);
        QVERIFY2(store.saveEvent(moved, &error), qPrintable(error));
        QVERIFY2(store.commit(&error), qPrintable(error));

        // Starts after the last weekly event of 22 March, so only the daily series is left. A
        // cancelled occurrence is still returned, with its status, whereas the removed one is
        // gone.
        const QList<CalendarEvent> after = fetch(store, local(2025, 3, 25), local(2025, 4, 5));
        QCOMPARE(summary(after),
                 (QStringList{"03-28 09:00 09:30 Point quotidien", "03-30 09:00 09:30 Point quotidien",
                              "03-31 15:00 16:00 Point déplacé", "04-02 09:00 09:30 Point annulé"}));
        QCOMPARE(after[3].status, EventStatus::Cancelled);
        QCOMPARE(after[3].identifier, first[8].identifier);
        // The occurrence has moved a second time and keeps its identifier, which therefore cannot
        // depend on its current start.
        QCOMPARE(after[2].identifier, first[6].identifier);
        const QByteArray written = fileBytes(folder + QStringLiteral("/serie.ics"));
        QCOMPARE(linesStartingWith(written, QStringLiteral("RRULE:")), QStringList{"RRULE:FREQ=DAILY;COUNT=6"});
        // The series itself, the override of 31 March updated in place, and a new one for 2 April.
        // Removing 1 April adds no component, and the rule stays as it was.
        QCOMPARE(linesStartingWith(written, QStringLiteral("BEGIN:VEVENT")).size(), 3);
    }

    void recurrenceBound_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("fails");
        // An event without an end has no length, and one right on the period's start is left out.
        // A day has 1440 minutes from midnight on; without the first, 1439 remain.
        QTest::addColumn<int>("count"); // events without an end, strictly inside the period

        // The bound is on what lies in the period: expansion starts near it.
        QTest::newRow("every minute for years, one day asked")
            << QByteArray("RRULE:FREQ=MINUTELY") << QByteArray("DTSTART:20200101T000000Z") << 1 << false << 1439;
        // Ninety days of minutes come to nearly 130,000 occurrences, which must be refused with an
        // error and not cut short in silence. The count is not used in this row.
        QTest::newRow("every minute over three months")
            << QByteArray("RRULE:FREQ=MINUTELY") << QByteArray("DTSTART:20200101T000000Z") << 90 << true << 0;
        // 367 days of 24 hours are 8808 occurrences, less the one at the start of the period. The
        // spring and autumn changes both fall inside and cancel out.
        QTest::newRow("every hour since 2010") << QByteArray("RRULE:FREQ=HOURLY")
                                               << QByteArray("DTSTART:20100101T000000Z") << 367 << false << 8807;
        QTest::newRow("every day for 25 years") << QByteArray("RRULE:FREQ=DAILY")
                                                << QByteArray("DTSTART:20000101T080000Z") << 1 << false << 1;
        // The fiftieth and last occurrence is at 00:49 on 1 January 2020. A finished series gives
        // no events and no error, even though its rule repeats every minute.
        QTest::newRow("every minute, but ended long ago")
            << QByteArray("RRULE:FREQ=MINUTELY;COUNT=50") << QByteArray("DTSTART:20200101T000000Z") << 1 << false << 0;
        QTest::newRow("every minute until long ago") << QByteArray("RRULE:FREQ=MINUTELY;UNTIL=20200301T000000Z")
                                                     << QByteArray("DTSTART:20200101T000000Z") << 1 << false << 0;
    }

    void recurrenceBound()
    {
        QFETCH(QByteArray, rule);
        QFETCH(QByteArray, start);
        QFETCH(int, days);
        QFETCH(bool, fails);
        QFETCH(int, count);

        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId);
        fx.write(folder + QStringLiteral("/serie.ics"), VdirFixture::ics({"UID:s", "SUMMARY:S", start, rule}));
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);
        QString error;
        const auto events = store.events(local(2025, 3, 10), local(2025, 3, 10).addDays(days), {calId}, &error);
        // A mismatch ends the test here, so in the branch below that reads the size, events does
        // hold a list.
        QCOMPARE(!events, fails);
        if (fails)
            QVERIFY2(error.contains(QStringLiteral("serie.ics")) && error.contains(QStringLiteral("occurrences")),
                     qPrintable(error));
        else
            QCOMPARE(events->size(), count);
    }

    // An unreadable file fails the whole fetch: it must never look like an empty day.
    void unreadableFileFailsTheFetch_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray good = VdirFixture::ics({"UID:b", "SUMMARY:B", "DTSTART:20250310T080000Z"});
        QTest::newRow("half written") << good.left(good.size() / 2);
        // Only the closing line is missing, so the event itself is complete. The file must still
        // count as unreadable, since more may have followed.
        QTest::newRow("cut before the end") << good.left(good.indexOf("END:VCALENDAR"));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not iCalendar") << QByteArray("<html>erreur 502</html>");
        // The last line has no colon and so is not a property.
        QTest::newRow("broken line") << VdirFixture::ics({"UID:b", "DTSTART:20250310T080000Z", "CECI N EST PAS"});
        // The length is given because a plain string would end at the NUL: eight characters for
        // "SUMMARY:", then the NUL and the B make ten.
        QTest::newRow("nul byte") << QByteArray(good).replace("SUMMARY:B", QByteArray("SUMMARY:\0B", 10));
        QTest::newRow("event without start") << VdirFixture::ics({"UID:b", "SUMMARY:B"});
        QTest::newRow("two calendars in one file") << good + good;
    }

    void unreadableFileFailsTheFetch()
    {
        QFETCH(QByteArray, bytes);

        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId);
        // A valid neighbour in the same calendar: the fetch must fail as a whole and not return
        // this event alone.
        fx.write(folder + QStringLiteral("/a.ics"),
                 VdirFixture::ics({"UID:a", "SUMMARY:A", "DTSTART:20250310T080000Z", "DTEND:20250310T090000Z"}));
        fx.write(folder + QStringLiteral("/b.ics"), bytes);
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);
        QString error;
        QVERIFY(!store.events(local(2025, 3, 10), local(2025, 3, 11), {calId}, &error));
        // The message gives the calendar as well as the file, so that the user can find it.
        QVERIFY2(error.contains(QStringLiteral("google/planning/b.ics")), qPrintable(error));
    }

    // Files being written by this program or another one are hidden and not events yet.
    void hiddenFilesAreNotRead()
    {
        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId);
        fx.write(folder + QStringLiteral("/a.ics"),
                 VdirFixture::ics({"UID:a", "SUMMARY:A", "DTSTART:20250310T080000Z", "DTEND:20250310T090000Z"}));
        // Both hidden files are cut short and would fail the fetch if they were read. The first
        // even ends in .ics, so only the leading dot sets it apart.
        fx.write(folder + QStringLiteral("/.b.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEV");
        fx.write(folder + QStringLiteral("/.a.ics.x1y2.tmp"), "BEGIN:VCALENDAR\r\n");
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);
        QString error;
        const auto events = store.events(local(2025, 3, 10), local(2025, 3, 11), {calId}, &error);
        QVERIFY2(events, qPrintable(error));
        QCOMPARE(events->size(), 1);
    }

    void missingCalendarFailsTheFetch()
    {
        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId);
        fx.makeCalendar(QStringLiteral("google/autre"));
        fx.write(folder + QStringLiteral("/a.ics"),
                 VdirFixture::ics({"UID:a", "SUMMARY:A", "DTSTART:20250310T080000Z", "DTEND:20250310T090000Z"}));
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);
        // This fetch works, so the failure below comes from the folder's removal, and the store
        // may not answer from what it read earlier.
        QCOMPARE(fetch(store, local(2025, 3, 10), local(2025, 3, 11)).size(), 1);
        QVERIFY(QDir(folder).removeRecursively());
        QString error;
        QVERIFY(!store.events(local(2025, 3, 10), local(2025, 3, 11), {calId}, &error));
        QVERIFY2(error.contains(calId), qPrintable(error));
        // An id must match a calendar exactly. This one ends like an existing calendar's id and is
        // refused all the same.
        QVERIFY(!store.events(local(2025, 3, 10), local(2025, 3, 11), {QStringLiteral("../google/autre")}, &error));
    }

    // Commit checks every file against what was read before writing any of them.
    void commitIsAllOrNothing()
    {
        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId);
        const QString a = folder + QStringLiteral("/a.ics");
        const QString b = folder + QStringLiteral("/b.ics");
        const QByteArray aBytes =
            VdirFixture::ics({"UID:a", "SUMMARY:A", "DTSTART:20250310T080000Z", "DTEND:20250310T090000Z"});
        fx.write(a, aBytes);
        fx.write(b, VdirFixture::ics({"UID:b", "SUMMARY:B", "DTSTART:20250311T080000Z", "DTEND:20250311T090000Z"}));
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);

        // Stages one change of each kind: A is edited, B removed and C added. It reads the files
        // first, because commit compares them with what was last read. Events come sorted by
        // start, so read[0] is A and read[1] is B.
        const auto stageAll = [&] {
            const QList<CalendarEvent> read = fetch(store, local(2025, 3, 10), local(2025, 3, 12));
            QCOMPARE(read.size(), 2);
            QString error;
            CalendarEvent edited = read[0];
            edited.title = QStringLiteral("A modifié");
            QVERIFY2(store.saveEvent(edited, &error), qPrintable(error));
            QVERIFY2(store.removeEvent(read[1], &error), qPrintable(error));
            CalendarEvent added = timedEvent(QStringLiteral("C"), local(2025, 3, 12, 9), local(2025, 3, 12, 10));
            QVERIFY2(store.saveEvent(added, &error), qPrintable(error));
        };
        stageAll();
        // Another program edits B meanwhile.
        const QByteArray bEdited =
            VdirFixture::ics({"UID:b", "SUMMARY:B par khal", "DTSTART:20250311T080000Z", "DTEND:20250311T090000Z"});
        fx.write(b, bEdited);
        QString error;
        QVERIFY(!store.commit(&error));
        QVERIFY2(error.contains(QStringLiteral("b.ics")), qPrintable(error));
        QCOMPARE(fileBytes(a), aBytes);
        QCOMPARE(fileBytes(b), bEdited);
        // Neither the new event's file nor a temporary one may be left, although only B was in
        // conflict.
        QCOMPARE(allEntries(folder), (QStringList{"a.ics", "b.ics"}));

        // The staged changes outlive the failed commit. Without this call the next commit would
        // try them again.
        store.reset();
        QVERIFY(store.commit(&error)); // nothing left to write
        QCOMPARE(fileBytes(a), aBytes);

        // Reads the files anew, so B's new content is now the known one and the same three changes
        // go through.
        stageAll();
        QVERIFY2(store.commit(&error), qPrintable(error));
        const QStringList files = icsFiles(folder);
        QCOMPARE(files.size(), 2);
        QVERIFY(files.contains(QStringLiteral("a.ics")));
        QVERIFY(!files.contains(QStringLiteral("b.ics")));
        QCOMPARE(allEntries(folder).size(), 2);
        QStringList titles;
        // Ends a day later than the fetch used for staging, so that C on 12 March falls inside the
        // period.
        for (const CalendarEvent &e : fetch(store, local(2025, 3, 10), local(2025, 3, 13)))
            titles.append(*e.title);
        QCOMPARE(titles, (QStringList{"A modifié", "C"}));
    }

    // Each of these changes must be refused when it is staged, so that a bad one cannot make a
    // later commit fail.
    void stagingRefusals()
    {
        VdirFixture fx;
        fx.makeCalendar(calId);
        fx.makeCalendar(QStringLiteral("google/autre"));
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);
        QString error;
        CalendarEvent unknown = timedEvent(QStringLiteral("x"), local(2025, 3, 10, 9), local(2025, 3, 10, 10));
        unknown.calendarId = QStringLiteral("../../etc");
        QVERIFY(!store.saveEvent(unknown, &error));
        CalendarEvent ghost = timedEvent(QStringLiteral("x"), local(2025, 3, 10, 9), local(2025, 3, 10, 10));
        // An identifier means an existing event is being changed, and the store has read none
        // under this name. Both saving and removing it have to fail.
        ghost.identifier = calId + QStringLiteral("/never-read.ics");
        QVERIFY(!store.saveEvent(ghost, &error));
        QVERIFY(!store.removeEvent(ghost, &error));
        CalendarEvent backwards = timedEvent(QStringLiteral("x"), local(2025, 3, 10, 10), local(2025, 3, 10, 9));
        QVERIFY(!store.saveEvent(backwards, &error));

        CalendarEvent made = timedEvent(QStringLiteral("x"), local(2025, 3, 10, 9), local(2025, 3, 10, 10));
        QVERIFY(store.saveEvent(made, &error));
        QVERIFY(store.commit(&error));
        // value(0) gives an empty event if the fetch found nothing, so the comparison below fails
        // cleanly instead of reading past the end of the list.
        CalendarEvent elsewhere = fetch(store, local(2025, 3, 10), local(2025, 3, 11)).value(0);
        QCOMPARE(elsewhere.identifier, made.identifier);
        // The identifier still points into the first calendar. Changing only calendarId does not
        // move an event, even when the target calendar exists.
        elsewhere.calendarId = QStringLiteral("google/autre");
        QVERIFY(!store.saveEvent(elsewhere, &error));
    }
};

// No windows are needed, but the application object is: requestAccess delivers its answer through
// the event loop.
QTEST_GUILESS_MAIN(TestVdirCalendarStore)
#include "TestVdirCalendarStore.moc"
