// The synchronisation end to end on a real vdir folder, with another program editing
// the .ics files as text and with khal reading and writing the same folder.

#include "VdirRig.h"

// Each test builds its own VdirRig. In the French run message the first number counts days taken
// from the calendar into the planning and the second counts days sent the other way, deletions
// included, so the message is the first check on which direction a change travelled.
class TestVdirSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useParisTime(); }

    void writtenEventsAreListedByKhal()
    {
        if (!haveKhal())
            QSKIP("khal is not installed");
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::available));
        rig.plan(monday.addDays(1), timed(syncValue(Availability::tentative, u"Arte"_s, u"Nantes"_s), 600, 750));
        rig.plan(monday.addDays(2), syncValue(Availability::unavailable, u"Société Générale"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 3 dates envoyées."_s);

        QCOMPARE(rig.files().size(), 4); // three events and the displayname file
        // Apart from displayname, each file must be named by a UUID; chopped(4) takes off the .ics
        // extension before parsing.
        for (const QString& f : rig.files()) {
            if (f != u"displayname"_s)
                QVERIFY2(!QUuid(f.chopped(4)).isNull() && f.endsWith(u".ics"_s), qPrintable(f));
        }
        // An available day must not block time in other programs, so it is written as transparent
        // and free, while an option is written as tentative.
        const QByteArray free = fileBytes(rig.fileOf(monday));
        QCOMPARE(lineStarting(free, u"TRANSP"_s), u"TRANSP:TRANSPARENT"_s);
        QCOMPARE(lineStarting(free, u"X-MICROSOFT-CDO-BUSYSTATUS"_s), u"X-MICROSOFT-CDO-BUSYSTATUS:FREE"_s);
        QCOMPARE(lineStarting(fileBytes(rig.fileOf(monday.addDays(1))), u"X-MICROSOFT-CDO-BUSYSTATUS"_s),
                 u"X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE"_s);

        const auto listed = rig.khalList(monday, 7);
        QVERIFY(listed);
        // Days without hours come out as all-day entries with no times. 600 and 750 minutes come
        // out as 10:00 and 12:30.
        QCOMPARE(*listed, (QStringList{u"2025-06-09 2025-06-09 Disponible · Lou Marin"_s,
                                       u"2025-06-10 10:00 2025-06-10 12:30 Option · Lou Marin · Arte"_s,
                                       u"2025-06-11 2025-06-11 Indisponible · Lou Marin · Société Générale"_s}));
    }

    void khalEventsAreForeignBusyDays()
    {
        if (!haveKhal())
            QSKIP("khal is not installed");
        VdirRig rig;
        // khal takes the words after :: as the description. These events carry no marker of the
        // app, so they count as foreign: the day becomes unavailable, the title becomes the
        // provider and the description becomes the notes.
        QVERIFY(rig.khal({u"new"_s, u"-a"_s, u"planning"_s, u"2025-06-10"_s, u"10:00"_s, u"12:00"_s, u"Tournage Arte"_s,
                          u"::"_s, u"Appeler Jo"_s}));
        QVERIFY(rig.khal({u"new"_s, u"-a"_s, u"planning"_s, u"2025-06-12"_s, u"Congés"_s}));
        QCOMPARE(rig.run(), u"2 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)),
                 timed(syncValue(Availability::unavailable, u"Tournage Arte"_s, QString(), u"Appeler Jo"_s), 600, 720));
        QCOMPARE(localValue(rig.lou(), monday.addDays(3)), syncValue(Availability::unavailable, u"Congés"_s));
        QCOMPARE(rig.files().size(), 3); // nothing written back over khal's events
        // An imported day must not bounce back as an upload on the next run.
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    void secondRunRewritesNothing()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::available, u"Arte"_s, u"Paris"_s, u"Badge à l’accueil\nParking B"_s));
        rig.plan(monday.addDays(2), timed(syncValue(Availability::unavailable), 480, 1200));
        // 08:00 to 10:00 UTC is 10:00 to 12:00 in Paris in June, hence the 600 and 720 expected at
        // the end.
        writeBytes(rig.path(u"foreign.ics"_s),
                   calendarText({u"UID:foreign-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Réunion"_s,
                                 u"DTSTART:20250612T080000Z"_s, u"DTEND:20250612T100000Z"_s}));
        QCOMPARE(rig.run(), u"1 dates importées · 2 dates envoyées."_s);
        const auto before = rig.fileStates();
        const QByteArray planning = fileBytes(rig.store.url());
        // A second run with no edits must not even rewrite identical content: fileStates would
        // show a new inode or time, and the planning file is compared byte by byte.
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(rig.fileStates(), before); // same files, same inodes, same times
        QCOMPARE(fileBytes(rig.store.url()), planning);
        QCOMPARE(localValue(rig.lou(), monday.addDays(3)), timed(syncValue(Availability::unavailable, u"Réunion"_s), 600, 720));
    }

    // Another program edits the files as text while the planning changes too.
    void editsOnBothSides()
    {
        VdirRig rig;
        const QDate a = monday;
        const QDate b = monday.addDays(1);
        rig.plan(a, syncValue(Availability::available));
        rig.plan(b, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);

        QByteArray text = fileBytes(rig.fileOf(b));
        // The new title no longer has the label and name form, so all of it is taken as the
        // provider. The backslash before the comma below is iCalendar escaping and disappears on
        // reading.
        text = withLine(text, u"SUMMARY"_s, u"SUMMARY:Tournage Canal+"_s);
        text = withLine(text, u"LOCATION"_s, u"LOCATION:Rennes\\, studio 2"_s);
        text = withLine(text, u"X-AUTRE-PROGRAMME"_s, u"X-AUTRE-PROGRAMME:à garder"_s);
        // Replacing the closing line with an alarm plus that same line nests the alarm inside the
        // event.
        text = withLine(text, u"END:VEVENT"_s,
                        u"BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Rappel\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT"_s);
        writeBytes(rig.fileOf(b), text);
        rig.plan(a, timed(syncValue(Availability::tentative, QString(), QString(), u"À confirmer lundi"_s), 540, 780));

        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), b), syncValue(Availability::unavailable, u"Tournage Canal+"_s, u"Rennes, studio 2"_s));
        const QByteArray sent = fileBytes(rig.fileOf(a));
        QCOMPARE(lineStarting(sent, u"SUMMARY"_s), u"SUMMARY:Option · Lou Marin"_s);
        // Only the end is compared, since the property may carry parameters before its value. 540
        // minutes appear as 09:00.
        QVERIFY(lineStarting(sent, u"DTSTART"_s).endsWith(u"20250609T090000"_s));

        // The app now writes into the file the other program edited: what it does not
        // own stays.
        rig.plan(b, syncValue(Availability::unavailable, u"Tournage Canal+"_s, u"Rennes, studio 2"_s, u"Loges"_s));
        // The import brought this day's baseline up to date, so the new notes count as a planning
        // change alone and go out without a conflict.
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QByteArray rewritten = fileBytes(rig.fileOf(b));
        QCOMPARE(lineStarting(rewritten, u"X-AUTRE-PROGRAMME"_s), u"X-AUTRE-PROGRAMME:à garder"_s);
        QVERIFY(unfolded(rewritten).contains(u"TRIGGER:-PT15M"_s));
        // Rewriting the event puts the title back into the standard form, with the imported text
        // now in the provider position.
        QCOMPARE(lineStarting(rewritten, u"SUMMARY"_s), u"SUMMARY:Indisponible · Lou Marin · Tournage Canal+"_s);
        QVERIFY(lineStarting(rewritten, u"DESCRIPTION"_s).startsWith(u"DESCRIPTION:Loges\\n\\n[KorvanelCalendar:"_s));
    }

    void conflictLeavesBothSides()
    {
        VdirRig rig;
        rig.plan(monday.addDays(1), syncValue(Availability::available));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday.addDays(1));
        writeBytes(file, withLine(fileBytes(file), u"SUMMARY"_s, u"SUMMARY:Pris ailleurs"_s));
        // Both sides have now moved away from the baseline of the first run, which makes this a
        // conflict. Neither side is written, and the message names the day.
        rig.plan(monday.addDays(1), syncValue(Availability::tentative));
        const auto before = rig.fileStates();
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées.\nConflits conservés sans modification : 10 juin. "
                            u"Vérifiez ces dates dans les deux agendas."_s);
        QCOMPARE(rig.fileStates(), before);
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)).status, std::optional(Availability::tentative));
        // Preferring Google settles it the calendar's way.
        QCOMPARE(rig.run(monday, sunday, true), u"1 dates importées · 0 dates envoyées."_s);
        // The typed title becomes the provider, but the status stays available because the event
        // is still recognised as the app's own. A foreign event would have made the day
        // unavailable.
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)), syncValue(Availability::available, u"Pris ailleurs"_s));
    }

    void deletionsOnBothSides()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        rig.plan(monday.addDays(1), syncValue(Availability::tentative));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        // Both deletions depend on the baseline. Without it an empty side would simply be filled
        // again from the other, so the deleted booking would return to the calendar and the
        // cleared day to the planning.
        QVERIFY(QFile::remove(rig.fileOf(monday)));                           // deleted in the calendar
        rig.edit([&](Person& p) { p.days.remove(dateKey(monday.addDays(1))); }); // cleared in the planning
        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday), CalendarSyncValue::empty());
        QCOMPARE(rig.files(), QStringList{u"displayname"_s});
    }

    void movedEvent()
    {
        VdirRig rig;
        rig.plan(monday, timed(syncValue(Availability::unavailable, u"Arte"_s), 600, 720));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        moveEventFile(file, u"20250609"_s, u"20250611"_s);

        // One move counts as two imports: the old day is cleared and 11 June is filled.
        QCOMPARE(rig.run(), u"2 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday), CalendarSyncValue::empty());
        // The booking follows the move, read from the event's notes.
        QCOMPARE(localValue(rig.lou(), monday.addDays(2)), timed(syncValue(Availability::unavailable, u"Arte"_s), 600, 720));
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    void recurringForeignEvent()
    {
        VdirRig rig;
        writeBytes(rig.path(u"weekly.ics"_s),
                   calendarText({u"UID:weekly-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Cours de danse"_s,
                                 u"DTSTART;TZID=Europe/Paris:20250602T093000"_s,
                                 u"DTEND;TZID=Europe/Paris:20250602T110000"_s, u"RRULE:FREQ=WEEKLY;BYDAY=MO"_s,
                                 u"EXDATE;TZID=Europe/Paris:20250616T093000"_s},
                                parisZone));
        // The range from 9 to 29 June holds three Mondays: the 9th, 16th and 23rd. EXDATE removes
        // the 16th, so two days are imported. The occurrence on 2 June lies before the range.
        QCOMPARE(rig.run(monday, monday.addDays(20)), u"2 dates importées · 0 dates envoyées."_s);
        const CalendarSyncValue lesson = timed(syncValue(Availability::unavailable, u"Cours de danse"_s), 570, 660);
        QCOMPARE(localValue(rig.lou(), monday), lesson);
        QCOMPARE(localValue(rig.lou(), monday.addDays(7)), CalendarSyncValue::empty());
        QCOMPARE(localValue(rig.lou(), monday.addDays(14)), lesson);
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)), CalendarSyncValue::empty());
        // Still the one event file and displayname: occurrences do not become files of their own.
        QCOMPARE(rig.files().size(), 2);
    }

    void clockChangeDays()
    {
        VdirRig rig;
        const QDate spring(2025, 3, 30);
        const QDate autumn(2025, 10, 26);
        rig.plan(spring, timed(syncValue(Availability::unavailable, u"Arte"_s), 540, 1080));
        // 09:00–18:00 in Paris on the day the clocks go back, written in UTC by someone else.
        writeBytes(rig.path(u"utc.ics"_s),
                   calendarText({u"UID:utc-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Salon"_s,
                                 u"DTSTART:20251026T080000Z"_s, u"DTEND:20251026T170000Z"_s}));
        // Each run covers a clock change and the days around it. After the autumn change Paris is
        // one hour ahead of UTC, so 08:00 and 17:00 UTC are 09:00 and 18:00; the summer offset
        // would give 10:00 and 19:00.
        QCOMPARE(rig.run(spring.addDays(-1), spring.addDays(1)), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(rig.run(autumn.addDays(-1), autumn.addDays(1)), u"1 dates importées · 0 dates envoyées."_s);

        const DayDetails imported = rig.lou().details->value(dateKey(autumn));
        QCOMPARE(imported.start, QDateTime(autumn, QTime(9, 0)));
        QCOMPARE(imported.end, QDateTime(autumn, QTime(18, 0)));
        QCOMPARE(localValue(rig.lou(), autumn), timed(syncValue(Availability::unavailable, u"Salon"_s), 540, 1080));

        // A separate store reads the folder back. The window from midnight to midnight lasts 23
        // hours on this day, and startOfDay takes account of that.
        VdirCalendarStore reader(rig.root());
        const auto events = reader.events(spring.startOfDay(), spring.addDays(1).startOfDay(), {calId});
        QVERIFY(events && events->size() == 1);
        QCOMPARE(events->first().start, QDateTime(spring, QTime(9, 0)));
        QCOMPARE(events->first().end, QDateTime(spring, QTime(18, 0)));
        if (haveKhal()) {
            const auto listed = rig.khalList(spring, 1);
            QVERIFY(listed);
            QCOMPARE(*listed, QStringList{u"2025-03-30 09:00 2025-03-30 18:00 Indisponible · Lou Marin · Arte"_s});
        }
        QCOMPARE(rig.run(spring.addDays(-1), autumn.addDays(1)), u"0 dates importées · 0 dates envoyées."_s);
    }

    void renamedCollaborator()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::tentative, u"Arte"_s));
        rig.plan(monday.addDays(1), syncValue(Availability::available));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        // The files still carry the old name. Their titles must be recognised as the app's own, or
        // the whole title would be imported as a provider.
        rig.edit([](Person& p) { p.name = u"Louise Marin-Durand"_s; });
        const auto before = rig.fileStates();
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(rig.fileStates(), before);
        QCOMPARE(localValue(rig.lou(), monday).provider, u"Arte"_s);
        // This event has no provider, so its title ends with the old name, which must not be
        // mistaken for one.
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)).provider, QString());
        // The next change of the day carries the new name.
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(lineStarting(fileBytes(rig.fileOf(monday)), u"SUMMARY"_s),
                 u"SUMMARY:Indisponible · Louise Marin-Durand · Arte"_s);
    }

    // Notes rewritten with CRLF line breaks (as some servers send them) read the same.
    void crlfNotes()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s, QString(), u"Ligne 1\nLigne 2"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        // This is the escaped form from the file, where a line break is a backslash followed by n.
        // The replacement below therefore inserts the text of the escapes, not real CR and LF
        // bytes, which would break up the .ics line.
        const QString description = lineStarting(fileBytes(file), u"DESCRIPTION:"_s);
        QVERIFY(description.contains(u"\\n"_s));
        writeBytes(file, withLine(fileBytes(file), u"DESCRIPTION:"_s, QString(description).replace(u"\\n"_s, u"\\r\\n"_s)));
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday).notes, u"Ligne 1\nLigne 2"_s);
        QCOMPARE(localValue(rig.lou(), monday).provider, u"Arte"_s);

        // The user changes the notes in the calendar, still with CRLF.
        writeBytes(file, withLine(fileBytes(file), u"DESCRIPTION:"_s,
                                  QString(description).replace(u"Ligne 2"_s, u"Ligne deux"_s).replace(u"\\n"_s, u"\\r\\n"_s)));
        // The edit touches only the readable notes. The encoded payload still says Ligne 2, so the
        // visible text has to take precedence for the notes while the provider stays as it was.
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday).notes, u"Ligne 1\nLigne deux"_s);
        QCOMPARE(localValue(rig.lou(), monday).provider, u"Arte"_s);
    }

    // A half-written file, a missing calendar folder: the run fails and changes nothing.
    void unreadableCalendarChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        // Here half is not the expected wording; it tells the test to look only for the file name
        // in the message.
        QTest::newRow("half-written file") << u"truncated"_s << u"half"_s;
        QTest::newRow("missing calendar folder") << u"missing"_s << u"Le dossier de l’agenda « google/planning » est introuvable."_s;
    }
    void unreadableCalendarChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        rig.plan(monday, syncValue(Availability::tentative));
        rig.plan(monday.addDays(1), syncValue(Availability::available));
        const QByteArray planning = fileBytes(rig.store.url());
        const QVariant baselines = QSettings().value(u"calendar.baselines"_s);
        const QVariant lastSync = QSettings().value(SyncPreferences::lastSyncKey(rig.id));
        if (fault == u"truncated") {
            const QByteArray whole = calendarText({u"UID:half-1"_s, u"SUMMARY:Réunion"_s, u"DTSTART:20250611T080000Z"_s,
                                                   u"DTEND:20250611T100000Z"_s});
            // Cuts the text just before DTEND, so the event and the calendar are never closed.
            writeBytes(rig.path(u"half.ics"_s), whole.left(whole.indexOf("DTEND")));
        } else {
            QVERIFY(QDir(rig.folder()).removeRecursively());
        }
        // Taken after the fault is planted, so that the comparison covers only what the run itself
        // does.
        const auto before = rig.fileStates();
        const QString message = rig.run();
        QVERIFY2(message.startsWith(u"La synchronisation n’a pas abouti : "_s), qPrintable(message));
        if (reason != u"half")
            QCOMPARE(message, u"La synchronisation n’a pas abouti : "_s + reason);
        else
            QVERIFY2(message.contains(u"half.ics"_s), qPrintable(message));
        QCOMPARE(rig.fileStates(), before);
        QCOMPARE(fileBytes(rig.store.url()), planning);
        // Baselines and last sync time must stay as the first good run left them. A baseline
        // updated by a failed run would make the pending changes look already sent.
        QCOMPARE(QSettings().value(u"calendar.baselines"_s), baselines);
        QCOMPARE(QSettings().value(SyncPreferences::lastSyncKey(rig.id)), lastSync);
        QCOMPARE(localValue(rig.lou(), monday).status, std::optional(Availability::tentative));
    }
};

QTEST_GUILESS_MAIN(TestVdirSync)
#include "TestVdirSync.moc"
