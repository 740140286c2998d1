// The synchronisation on a vdir folder holding what vdirsyncer fetches from Google:
// empty text properties, X-GOOGLE-* lines, VTIMEZONE blocks, several events in a file,
// own events moved, copied or damaged in the calendar, and changes made during a run.

#include "VdirRig.h"

namespace {

// The VEVENT block of a calendar text, its BEGIN and END lines included.
QStringList eventBlock(const QByteArray& bytes)
{
    // Unfolding first makes a property that spans several physical lines one entry. Only the first
    // event is found: with BEGIN at index 3 and END at 9, mid(3, 7) returns both and what lies
    // between. The text must contain an event.
    const QStringList lines = unfolded(bytes);
    const qsizetype from = lines.indexOf(u"BEGIN:VEVENT"_s);
    const qsizetype to = lines.indexOf(u"END:VEVENT"_s);
    return lines.mid(from, to - from + 1);
}

QByteArray planningBytes(const VdirRig& rig)
{
    return fileBytes(rig.store.url());
}

// What a failed or refused run must leave alone.
struct Untouched {
    // Takes the snapshot on construction, so create it after the last preparation and right before
    // the run. It keeps a reference to the rig and must not outlive it.
    explicit Untouched(const VdirRig& rig)
        : rig(rig),
          files(rig.fileStates()),
          planning(planningBytes(rig)),
          backup(fileBytes(rig.store.backupPath())),
          baselines(QSettings().value(u"calendar.baselines"_s)),
          lastSync(QSettings().value(SyncPreferences::lastSyncKey(rig.id)))
    {
    }
    // A failed QCOMPARE returns from check() only: the test is marked as failed, but its remaining
    // lines still run.
    void check() const
    {
        QCOMPARE(rig.fileStates(), files);
        QCOMPARE(planningBytes(rig), planning);
        QCOMPARE(fileBytes(rig.store.backupPath()), backup);
        QCOMPARE(QSettings().value(u"calendar.baselines"_s), baselines);
        QCOMPARE(QSettings().value(SyncPreferences::lastSyncKey(rig.id)), lastSync);
    }
    const VdirRig& rig;
    QMap<QString, FileState> files;
    QByteArray planning;
    QByteArray backup;
    QVariant baselines;
    QVariant lastSync;
};

// Reads the saved baselines, whose key joins person, calendar and day with bars. The result is
// empty for a day without a baseline, so dereference it only for days a run has recorded.
std::optional<CalendarSyncBaseline> baselineOf(const VdirRig& rig, const QDate& day)
{
    const CalendarSyncBaselines all = SyncPreferences::baselines();
    const auto found = all.constFind(uuidString(rig.id) + u'|' + calId + u'|' + dateKey(day));
    return found == all.cend() ? std::nullopt : std::optional(*found);
}

// The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640 becomes
// 0640. If stat fails, the zeroed structure gives 0, which matches none of the modes tested below.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// The exact summary of a run that moves nothing and finds Tuesday in conflict. The date is spelled
// out, so it depends on the French locale.
const QString conflictOnTuesday = u"0 dates importées · 0 dates envoyées.\nConflits conservés sans modification : "
                                  u"10 juin. Vérifiez ces dates dans les deux agendas."_s;

} // namespace

// Each test builds its own rig, puts files in the folder or days in the planning, and compares the
// summary of rig.run() as well as the resulting files, planning and baselines. Many end with one
// more run that must report zero dates both ways: this shows that the previous run left both sides
// and the baseline in agreement, and that a day does not travel back and forth.
class TestGoogleCalendarFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useParisTime(); }

    // Google's empty DESCRIPTION, LOCATION, SUMMARY, URL, CATEGORIES and X- lines read as
    // empty text, and so does a file with a byte-order mark.
    void googleEventsRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CalendarSyncValue>("value");
        // 10:00 to 12:00 on Tuesday 10 June, with the title as provider. Place and notes stay
        // empty, as the empty properties must not turn into text.
        const CalendarSyncValue shoot = timed(syncValue(Availability::unavailable, u"Tournage"_s), 600, 720);
        const QStringList event = googleEvent(u"a1"_s, u"Tournage"_s, u"20250610T100000"_s, u"20250610T120000"_s);
        QTest::newRow("empty description and place") << googleFile(event) << shoot;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + googleFile(event) << shoot;
        // The list is copied before the replacement because replaceInStrings edits in place and
        // the next row still needs the original title. Without a title the event still blocks its
        // hours; only the provider is empty.
        QTest::newRow("empty title, address and categories")
            << googleFile(QStringList(event).replaceInStrings(u"SUMMARY:Tournage"_s, u"SUMMARY:"_s)
                          + QStringList{u"URL:"_s, u"CATEGORIES:"_s, u"COMMENT:"_s})
            << timed(syncValue(Availability::unavailable), 600, 720);
        // Here the empty DESCRIPTION sits in a nested alarm, a second place where an empty
        // property must not make the file count as broken.
        QTest::newRow("reminder with empty description")
            << googleFile(event + QStringList{u"BEGIN:VALARM"_s, u"ACTION:DISPLAY"_s, u"DESCRIPTION:"_s,
                                              u"TRIGGER:-P0DT0H30M0S"_s, u"END:VALARM"_s})
            << shoot;
    }
    void googleEventsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(CalendarSyncValue, value);
        VdirRig rig;
        writeBytes(rig.path(u"a1@google.com.ics"_s), bytes);
        const auto files = rig.fileStates();
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)), value);
        // The baseline must hold the very value that was read. Any difference would look like a
        // change in the calendar on the next run.
        QCOMPARE(baselineOf(rig, monday.addDays(1))->remote, value);
        QVERIFY(SyncPreferences::lastSync(rig.id));
        QCOMPARE(rig.fileStates(), files); // read, never rewritten
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    // Files that really are broken still fail the run, which then changes nothing.
    void brokenFilesFailTheRun_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good =
            googleFile(googleEvent(u"b1"_s, u"Tournage"_s, u"20250610T100000"_s, u"20250610T120000"_s));
        // The cut falls just before SUMMARY, so the event and the calendar are never closed.
        QTest::newRow("truncated") << good.left(good.indexOf("SUMMARY"));
        QTest::newRow("no event") << joined(QStringList{u"BEGIN:VCALENDAR"_s, u"VERSION:2.0"_s,
                                                        u"PRODID:-//Google Inc//EN"_s}
                                            + parisZone + QStringList{u"END:VCALENDAR"_s});
        // Opens an alarm that has no END of its own, so the following END:VEVENT closes the wrong
        // block. The copy keeps the good text intact for the next row.
        QTest::newRow("unbalanced BEGIN and END")
            << QByteArray(good).replace("TRANSP:OPAQUE", "BEGIN:VALARM\r\nTRANSP:OPAQUE");
        // The time zone parameter stays and only the value is missing, so the line exists but
        // gives no date.
        QTest::newRow("empty start") << QByteArray(good).replace("DTSTART;TZID=Europe/Paris:20250610T100000",
                                                                 "DTSTART;TZID=Europe/Paris:");
    }
    void brokenFilesFailTheRun()
    {
        QFETCH(QByteArray, bytes);
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        // Leaves an upload pending for Monday. The broken file concerns Tuesday, yet it must hold
        // back this write too, since a run that cannot read the whole folder cannot tell what is
        // missing from it.
        rig.plan(monday, syncValue(Availability::tentative, u"Arte"_s));
        writeBytes(rig.path(u"b1@google.com.ics"_s), bytes);
        const Untouched before(rig);
        const QString message = rig.run();
        // Only the start of the message is compared, because the reason after the file name
        // differs between rows.
        QVERIFY2(message.startsWith(u"La synchronisation n’a pas abouti : Le fichier « google/planning/b1@google.com.ics »"_s),
                 qPrintable(message));
        before.check();
    }

    // An own event that went through Google comes back with empty properties; rewriting
    // it leaves no libical error line in the file.
    void rewrittenGoogleCopyHasNoErrorLines()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        QByteArray text = withLine(fileBytes(file), u"LOCATION"_s, u"LOCATION:"_s);
        text = withLine(text, u"X-GOOGLE-CONFERENCE"_s, u"X-GOOGLE-CONFERENCE:"_s);
        text = withLine(text, u"URL"_s, u"URL:"_s);
        writeBytes(file, text);
        // Emptied properties do not count as a change of the day, so nothing is imported and the
        // file stays as it is until the planning changes.
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);

        // A new provider forces the rewrite that the checks below are about.
        rig.plan(monday, syncValue(Availability::unavailable, u"Canal+"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QByteArray written = fileBytes(file);
        // libical records a property it could not parse as an X-LIC-ERROR line, which would then
        // be synchronised along with the event.
        QVERIFY2(!written.contains("X-LIC"), written.constData());
        QCOMPARE(lineStarting(written, u"SUMMARY"_s), u"SUMMARY:Indisponible · Lou Marin · Canal+"_s);
        // A property the planning does not use survives the rewrite, even when empty.
        QCOMPARE(lineStarting(written, u"URL"_s), u"URL:"_s);
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    // Removing one event of a file that holds several shifts nothing: each is found by
    // its UID, and the foreign one stays as written.
    void severalEventsInOneFile()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        rig.plan(monday.addDays(1), syncValue(Availability::tentative, u"M6"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        const QString mondayFile = rig.fileOf(monday);
        const QString tuesdayFile = rig.fileOf(monday.addDays(1));
        // googleEvent returns the property lines only, so the BEGIN and END lines are added here.
        const QStringList foreign =
            QStringList{u"BEGIN:VEVENT"_s}
            + googleEvent(u"f1"_s, u"Réunion"_s, u"20250612T100000"_s, u"20250612T110000"_s)
            + QStringList{u"END:VEVENT"_s};
        const QStringList mondayEvent = eventBlock(fileBytes(mondayFile));
        // Drops the BEGIN and END lines, because googleFile wraps its first argument itself. Its
        // second argument takes complete blocks. The file then holds Monday's event, the meeting
        // and Tuesday's event, in that order.
        const QStringList own = mondayEvent.mid(1, mondayEvent.size() - 2);
        writeBytes(rig.path(u"together.ics"_s),
                   googleFile(own, foreign + eventBlock(fileBytes(tuesdayFile))));
        // The original files must go, or each own event would exist twice with the same UID.
        QVERIFY(QFile::remove(mondayFile));
        QVERIFY(QFile::remove(tuesdayFile));
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s); // the meeting

        // Monday's event comes first in the file, so removing it moves up the two others. Tuesday
        // is changed in the same run: an update that relied on positions could then hit the
        // meeting or miss its target.
        rig.edit([&](Person& p) { p.days.remove(dateKey(monday)); });
        rig.plan(monday.addDays(1), syncValue(Availability::unavailable, u"M6"_s));
        // One removal and one rewrite, both in the same file; a removal counts as a sent date.
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        const QByteArray left = fileBytes(rig.path(u"together.ics"_s));
        const QStringList lines = unfolded(left);
        QCOMPARE(lines.count(u"BEGIN:VEVENT"_s), 2);
        QVERIFY(lines.contains(u"SUMMARY:Réunion"_s));
        QVERIFY(lines.contains(u"UID:f1@google.com"_s));
        QVERIFY(lines.contains(u"SUMMARY:Indisponible · Lou Marin · M6"_s));
        QVERIFY(!left.contains("Arte"));
        QCOMPARE(localValue(rig.lou(), monday.addDays(3)),
                 timed(syncValue(Availability::unavailable, u"Réunion"_s), 600, 660));
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    // A busy event written by another program while a run goes on is imported by the
    // next run, not absorbed into the baselines.
    void changeDuringTheRun()
    {
        VdirRig rig;
        writeBytes(rig.path(u"c1@google.com.ics"_s),
                   googleFile(googleEvent(u"c1"_s, u"Tournage"_s, u"20250610T100000"_s, u"20250610T120000"_s)));
        const QString landing = rig.path(u"c2@google.com.ics"_s);
        // The signal comes when the run stores the imported Tuesday, after it has read the folder,
        // so the new file lands in the middle of the run. The existence check writes it once, even
        // if the signal is emitted again.
        const auto connection = QObject::connect(&rig.store, &Store::peopleChanged, [&] {
            if (!QFile::exists(landing))
                writeBytes(landing, googleFile(googleEvent(u"c2"_s, u"Salon"_s, u"20250612T090000"_s,
                                                           u"20250612T180000"_s)));
        });
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        QObject::disconnect(connection);
        QVERIFY(QFile::exists(landing));
        QCOMPARE(localValue(rig.lou(), monday.addDays(3)), CalendarSyncValue::empty());
        // The baseline records what the run saw, an empty Thursday. Had it taken in the new event,
        // the next run would find the calendar unchanged and would not import the fair.
        QCOMPARE(baselineOf(rig, monday.addDays(3))->remote, CalendarSyncValue::empty());

        // 09:00 to 18:00, in minutes from midnight.
        const CalendarSyncValue fair = timed(syncValue(Availability::unavailable, u"Salon"_s), 540, 1080);
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday.addDays(3)), fair);
        QCOMPARE(baselineOf(rig, monday.addDays(3))->remote, fair);
    }

    // A day the run wrote and someone changed right after keeps its previous baseline:
    // the next run sees the change instead of taking it as in step.
    void changeOverAWrittenDay()
    {
        VdirRig rig;
        const QDate tuesday = monday.addDays(1);
        rig.plan(tuesday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        // A copy of the baseline from the first upload, to be compared after the disturbed run.
        const CalendarSyncBaseline first = *baselineOf(rig, tuesday);
        const QString file = rig.fileOf(tuesday);
        rig.plan(tuesday, syncValue(Availability::tentative, u"Arte"_s));
        // A meeting to import: the record changes and the run saves it.
        writeBytes(rig.path(u"g1@google.com.ics"_s),
                   googleFile(googleEvent(u"g1"_s, u"Réunion"_s, u"20250612T100000"_s, u"20250612T110000"_s)));
        const auto connection = QObject::connect(&rig.store, &Store::peopleChanged, [&] {
            // Runs when the planning is saved, after Tuesday's new status went into the file, and
            // so replaces the title the run has just written.
            writeBytes(file, withLine(fileBytes(file), u"SUMMARY"_s, u"SUMMARY:Repris par la production"_s));
        });
        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
        QObject::disconnect(connection);
        // Moving the baseline on to the tentative value would claim an agreement that no longer
        // exists in the file.
        QCOMPARE(*baselineOf(rig, tuesday), first);
        // Against the kept baseline both sides differ: the planning says tentative and the
        // calendar has another title. That makes it a conflict and not an import or an upload.
        QCOMPARE(rig.run(), conflictOnTuesday);
    }

    // An own event moved, copied or made recurring in the calendar belongs to the day it
    // now starts on; only that day's events are rewritten or removed.
    void ownEventMoved()
    {
        VdirRig rig;
        const QDate tuesday = monday.addDays(1);
        rig.plan(monday, timed(syncValue(Availability::tentative, u"Arte"_s, u"Nantes"_s, u"Loges"_s), 600, 720));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        // The notes were written for Monday, but the event now starts on Tuesday. The start
        // decides which day it belongs to.
        moveEventFile(file, u"20250609"_s, u"20250610"_s);

        // Two dates for one moved event: Monday is emptied and Tuesday is filled.
        QCOMPARE(rig.run(), u"2 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday), CalendarSyncValue::empty());
        QCOMPARE(localValue(rig.lou(), tuesday),
                 timed(syncValue(Availability::tentative, u"Arte"_s, u"Nantes"_s, u"Loges"_s), 600, 720));
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);

        // Tuesday changes in the planning: the moved event is rewritten as Tuesday's.
        rig.plan(tuesday, timed(syncValue(Availability::unavailable, u"Arte"_s, u"Nantes"_s), 600, 720));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        // The same file is reused, so the move leaves no second event behind. The two files
        // counted next are the event and the folder's displayname.
        QCOMPARE(rig.fileOf(tuesday), file);
        QCOMPARE(rig.files().size(), 2);
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    void ownEventMadeRecurring()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        writeBytes(file, withLine(fileBytes(file), u"RRULE"_s, u"RRULE:FREQ=DAILY;COUNT=3"_s));
        // The series covers 9, 10 and 11 June. Monday already agrees with the planning, so only
        // the two other days are imported.
        QCOMPARE(rig.run(), u"2 dates importées · 0 dates envoyées."_s);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(localValue(rig.lou(), monday.addDays(i)), syncValue(Availability::unavailable, u"Arte"_s));

        // Clearing Monday leaves out Monday's occurrence only.
        rig.edit([&](Person& p) { p.days.remove(dateKey(monday)); p.details->remove(dateKey(monday)); });
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QStringList lines = unfolded(fileBytes(file));
        // The series is all-day, so its exception is a plain date. Deleting the event instead
        // would also free Tuesday and Wednesday.
        QCOMPARE(lines.filter(u"EXDATE"_s), QStringList{u"EXDATE;VALUE=DATE:20250609"_s});
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday.addDays(2)), syncValue(Availability::unavailable, u"Arte"_s));
    }

    // An own event whose notes no longer read back is left alone on both sides and
    // listed with the conflicts.
    void unreadableOwnNotes_data()
    {
        // The three rows damage the notes at different depths: a payload that no longer decodes,
        // user text without the app's block, and no notes at all.
        QTest::addColumn<QString>("damage");
        QTest::newRow("payload damaged") << u"payload"_s;
        QTest::newRow("marker removed") << u"marker"_s;
        QTest::newRow("notes emptied") << u"notes"_s;
    }
    void unreadableOwnNotes()
    {
        QFETCH(QString, damage);
        VdirRig rig;
        const QDate tuesday = monday.addDays(1);
        rig.plan(tuesday, syncValue(Availability::available, u"Arte"_s, QString(), u"Loges"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(tuesday);
        const QString description = lineStarting(fileBytes(file), u"DESCRIPTION"_s);
        QString damaged = description;
        if (damage == u"payload")
            damaged.replace(u"Payload: "_s, u"Payload: %%"_s);
        else if (damage == u"marker")
            damaged = damaged.left(damaged.indexOf(u"[KorvanelCalendar"_s));
        else
            damaged = u"DESCRIPTION:"_s;
        writeBytes(file, withLine(fileBytes(file), u"DESCRIPTION"_s, damaged));
        rig.plan(monday, syncValue(Availability::tentative)); // another day still goes
        const QByteArray fileBefore = fileBytes(file);
        const CalendarSyncBaseline baseline = *baselineOf(rig, tuesday);

        // The one sent date is Monday's. A single unreadable event holds back its own day, not the
        // whole run.
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées.\nConflits conservés sans modification : 10 juin. "
                            u"Vérifiez ces dates dans les deux agendas."_s);
        QCOMPARE(fileBytes(file), fileBefore);
        QCOMPARE(localValue(rig.lou(), tuesday), syncValue(Availability::available, u"Arte"_s, QString(), u"Loges"_s));
        // With the baseline unchanged, the damaged event is not accepted as the new agreed state.
        QCOMPARE(*baselineOf(rig, tuesday), baseline);
    }

    // A retitled own event keeps the title's own part as provider: the next upload does
    // not repeat the status and the name.
    void retitledOwnEvent()
    {
        // Titles are built as status, name and provider. If the whole edited title were taken as
        // provider, the later upload would read "Option · Lou Marin · Indisponible · Lou Marin ·
        // Arte (confirmé)".
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        writeBytes(file,
                   withLine(fileBytes(file), u"SUMMARY"_s, u"SUMMARY:Indisponible · Lou Marin · Arte (confirmé)"_s));
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday).provider, u"Arte (confirmé)"_s);
        rig.plan(monday, syncValue(Availability::tentative, u"Arte (confirmé)"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(lineStarting(fileBytes(file), u"SUMMARY"_s), u"SUMMARY:Option · Lou Marin · Arte (confirmé)"_s);
    }

    // Details without a status write nothing and count nothing; a busy event that day
    // then sets the status and keeps the details.
    void detailsWithoutStatus()
    {
        VdirRig rig;
        const QDate tuesday = monday.addDays(1);
        rig.edit([&](Person& p) {
            DayDetails details = defaultDayDetails(tuesday);
            details.provider = u"Arte"_s;
            details.location = u"Nantes"_s;
            details.notes = u"Loges"_s;
            // The details are optional and must exist before an entry can be inserted.
            if (!p.details)
                p.details.emplace();
            p.details->insert(dateKey(tuesday), details);
        });
        const QByteArray planning = planningBytes(rig);
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        // No event file was created; displayname belongs to the calendar folder itself.
        QCOMPARE(rig.files(), QStringList{u"displayname"_s});
        QCOMPARE(planningBytes(rig), planning);

        writeBytes(rig.path(u"d1@google.com.ics"_s),
                   googleFile(googleEvent(u"d1"_s, u"Réunion"_s, u"20250610T140000"_s, u"20250610T150000"_s)));
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        // The details win over the event: the provider stays Arte, not Réunion, and the day stays
        // without hours although the meeting runs from 14:00 to 15:00. Only the status comes from
        // the calendar.
        QCOMPARE(localValue(rig.lou(), tuesday), syncValue(Availability::unavailable, u"Arte"_s, u"Nantes"_s, u"Loges"_s));
        QCOMPARE(rig.files().size(), 2);
    }

    // Two collaborators on one calendar would take each other's days for busy ones.
    void sharedCalendarIsRefused()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        Person sam = person(u"Sam Roux"_s);
        rig.store.upsertPerson(sam);
        // Both people now point to the same calendar. The snapshot follows, so the link itself is
        // not counted as a change made by the run.
        rig.connection->setLink(calId, sam.id);
        const Untouched before(rig);
        QCOMPARE(rig.run(), u"La synchronisation n’a pas abouti : cet agenda est aussi lié à « Sam Roux ». Liez "
                            u"chaque collaborateur à son propre agenda."_s);
        before.check();
        // Asked for Sam, the list names the others on that calendar and leaves Sam out.
        QCOMPARE(rig.connection->sharingCalendar(sam.id, rig.store.people()), QStringList{u"Lou Marin"_s});

        // An empty calendar id removes the link. Monday's upload, held back by the refusal, then
        // goes through.
        rig.connection->setLink(QString(), sam.id);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
    }

    // A calendar emptied under the app (folder unmounted, account removed) wipes nothing,
    // and the backup of the planning survives repeated runs.
    void emptiedCalendarIsRefused()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        writeBytes(rig.path(u"e1@google.com.ics"_s),
                   googleFile(googleEvent(u"e1"_s, u"Réunion"_s, u"20250611T100000"_s, u"20250611T110000"_s)));
        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
        const QByteArray backup = fileBytes(rig.store.backupPath());
        QVERIFY(!backup.isEmpty());
        // Idle runs must not renew the backup. If they did, a few of them would replace the last
        // useful copy with the current planning.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(fileBytes(rig.store.backupPath()), backup);

        // Only the events go. The displayname file stays, so the folder still exists and looks
        // like a calendar that has simply become empty.
        for (const QString& f : rig.files()) {
            if (f.endsWith(u".ics"_s))
                QVERIFY(QFile::remove(rig.path(f)));
        }
        const Untouched before(rig);
        // Taken at face value, the empty folder would mean that both days were deleted in the
        // calendar, and the run would clear them from the planning.
        QCOMPARE(rig.run(), u"La synchronisation n’a pas abouti : l’agenda ne contient plus aucun événement sur cette "
                            u"période, alors qu’il en avait. Vérifiez qu’il est toujours synchronisé avec Google "
                            u"(dossier des agendas, compte, vdirsyncer), puis relancez."_s);
        before.check();
        QCOMPARE(localValue(rig.lou(), monday), syncValue(Availability::unavailable, u"Arte"_s));
    }

    // Clock changes and recurrence edges.
    void springGapSlot()
    {
        VdirRig rig;
        // On this night Paris clocks jump from 02:00 to 03:00, so neither end of the planned slot
        // exists.
        const QDate spring(2026, 3, 29);
        rig.plan(spring, timed(syncValue(Availability::unavailable, u"Arte"_s), 135, 165)); // 02:15–02:45
        QCOMPARE(rig.run(spring, spring), u"0 dates importées · 1 dates envoyées."_s);
        const QByteArray text = fileBytes(rig.fileOf(spring));
        // The start moves to 03:00, the end of the gap, and the slot keeps its length of 30
        // minutes.
        QCOMPARE(lineStarting(text, u"DTSTART"_s), u"DTSTART;TZID=Europe/Paris:20260329T030000"_s);
        QCOMPARE(lineStarting(text, u"DTEND"_s), u"DTEND;TZID=Europe/Paris:20260329T033000"_s);
        const auto files = rig.fileStates();
        // The file says 03:00 while the planning still says 02:15. This shift must not pass for an
        // edit, or the day would be imported on the next run.
        QCOMPARE(rig.run(spring, spring), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(rig.fileStates(), files);
    }

    void hourRepeatedInAutumn()
    {
        VdirRig rig;
        const QDate autumn(2025, 10, 26);
        // 02:30 summer time to 02:30 winter time: one hour.
        writeBytes(rig.path(u"h1@google.com.ics"_s),
                   googleFile(QStringList(googleEvent(u"h1"_s, u"Veille"_s, u"x"_s, u"x"_s))
                                  .replaceInStrings(u"DTSTART;TZID=Europe/Paris:x"_s, u"DTSTART:20251026T003000Z"_s)
                                  .replaceInStrings(u"DTEND;TZID=Europe/Paris:x"_s, u"DTEND:20251026T013000Z"_s)));
        QCOMPARE(rig.run(autumn, autumn), u"1 dates importées · 0 dates envoyées."_s);
        // Both ends read 02:30 on the clock, which would make an empty slot. The end is therefore
        // the start plus the real duration: 150 + 60 = 210.
        QCOMPARE(localValue(rig.lou(), autumn), timed(syncValue(Availability::unavailable, u"Veille"_s), 150, 210));
        QCOMPARE(rig.run(autumn, autumn), u"0 dates importées · 0 dates envoyées."_s);
    }

    void recurrenceEdges_data()
    {
        QTest::addColumn<QStringList>("rule");
        QTest::addColumn<QList<QDate>>("taken");
        // The exception names a day without a time, yet it removes the 10:00 occurrence of 10
        // June. It still uses up one of the four, so the series ends on 12 June.
        QTest::newRow("DATE exception of a timed series")
            << QStringList{u"RRULE:FREQ=DAILY;COUNT=4"_s, u"EXDATE;VALUE=DATE:20250610"_s}
            << QList{monday, monday.addDays(2), monday.addDays(3)};
        // About 135,000 occurrences precede the tested week. A limit counted from the start of the
        // series would leave the week empty.
        QTest::newRow("every hour since 2010")
            << QStringList{u"RRULE:FREQ=HOURLY"_s}
            << QList{monday, monday.addDays(1), monday.addDays(2), monday.addDays(3), monday.addDays(4),
                     monday.addDays(5), sunday};
    }
    void recurrenceEdges()
    {
        QFETCH(QStringList, rule);
        QFETCH(QList<QDate>, taken);
        VdirRig rig;
        const bool hourly = rule.first().contains(u"HOURLY"_s);
        // The hourly series lasts half an hour each time and begins at midnight, so it touches
        // every day of the week.
        QStringList event = googleEvent(u"r1"_s, u"Astreinte"_s, hourly ? u"20100101T000000"_s : u"20250609T100000"_s,
                                        hourly ? u"20100101T003000"_s : u"20250609T110000"_s);
        writeBytes(rig.path(u"r1@google.com.ics"_s), googleFile(event + rule));
        QCOMPARE(rig.run(), QString::number(taken.size()) + u" dates importées · 0 dates envoyées."_s);
        // Goes through the whole week so that days outside the series are also checked to have no
        // status.
        for (const QDate& day : daysBetween(monday, sunday))
            QCOMPARE(localValue(rig.lou(), day).status,
                     taken.contains(day) ? std::optional(Availability::unavailable) : std::nullopt);
    }

    // A rewritten file keeps exactly its mode bits.
    void fileModeKept_data()
    {
        // With the common umask 022 a new file gets 0644, which is none of these. The last row
        // also needs the group write bit that such a umask strips on creation.
        QTest::addColumn<int>("mode");
        QTest::newRow("owner only") << 0600;
        QTest::newRow("group reads") << 0640;
        QTest::newRow("group writes") << 0664;
    }
    void fileModeKept()
    {
        QFETCH(int, mode);
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
        const auto before = rig.fileStates();
        rig.plan(monday, syncValue(Availability::tentative, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        // A different inode shows that the file was replaced by a new one and not written in
        // place, so its mode had to be carried over.
        QVERIFY(rig.fileStates().value(QFileInfo(file).fileName()).inode != before.value(QFileInfo(file).fileName()).inode);
        QCOMPARE(int(modeOf(file)), mode);
    }
};

// These tests need an event loop but no windows, so they run without a display.
QTEST_GUILESS_MAIN(TestGoogleCalendarFolder)
#include "TestGoogleCalendarFolder.moc"
