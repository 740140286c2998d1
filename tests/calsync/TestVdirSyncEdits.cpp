// Edits real calendar programs make to the app's events in a vdir folder, each followed
// to the planning file, the .ics bytes and the remembered days, then to a steady run.

#include "VdirSyncChecks.h"

#include "calsync/GoogleCalendarSettings.h"

#include <QComboBox>

#include <fcntl.h>
#include <unistd.h>

class TestVdirSyncEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useParisTime(); }

    // A phone types at the end of the notes, or between the marker line and the payload.
    void userTextAroundTheMarker_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("planningToo");
        // Escaped as in the file: the text before the marker is "Loges".
        QTest::newRow("line after the payload")
            << u"Payload: "_s << u"\\nAppeler Jo"_s << u"Loges\nAppeler Jo"_s << false;
        QTest::newRow("line before the payload")
            << u"]\\nPayload: "_s << u"]\\nAppeler Jo\\nPayload: "_s << u"Loges\nAppeler Jo"_s << false;
        QTest::newRow("lines on both sides")
            << u"]\\nPayload: "_s << u"]\\nQuai 3\\nPayload: "_s << u"Loges\nQuai 3\nAppeler Jo"_s << false;
        QTest::newRow("line after the payload, planning changed too")
            << u"Payload: "_s << u"\\nAppeler Jo"_s << u"Loges\nAppeler Jo"_s << true;
    }
    void userTextAroundTheMarker()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, notes);
        QFETCH(bool, planningToo);
        VdirRig rig;
        const CalendarSyncValue planned = syncValue(Availability::unavailable, u"Arte"_s, QString(), u"Loges"_s);
        rig.plan(monday, planned);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        QString description = descriptionOf(file);
        if (before == u"Payload: "_s)
            description += after; // typed at the very end
        else
            description.replace(before, after);
        if (notes.contains(u"Quai 3"_s))
            description += u"\\nAppeler Jo"_s;
        setDescription(file, description);
        if (planningToo)
            rig.plan(monday, syncValue(Availability::tentative, u"Arte"_s, QString(), u"Loges"_s));
        const auto edited = rig.fileStates();
        const std::optional<CalendarSyncBaseline> remembered = baselineOf(rig, monday);

        CalendarSyncValue expected = planned;
        expected.notes = notes;
        if (planningToo) {
            QCOMPARE(rig.run(), conflictText(steady, u"9 juin"_s));
            QCOMPARE(rig.fileStates(), edited); // the typed text stays in the calendar
            QCOMPARE(baselineOf(rig, monday), remembered);
            QCOMPARE(savedValue(rig, monday).status, std::optional(Availability::tentative));
            // The calendar's side, when preferred, brings the text in.
            QCOMPARE(rig.run(monday, sunday, true), u"1 dates importées · 0 dates envoyées."_s);
        } else {
            QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
            QCOMPARE(rig.fileStates(), edited);
        }
        QCOMPARE(savedValue(rig, monday), expected);
        QCOMPARE(baselineOf(rig, monday), std::optional(CalendarSyncBaseline{expected, expected}));
        QCOMPARE(rig.run(), steady);

        // The next upload keeps the text: it is the day's notes now.
        rig.plan(monday, [&] {
            CalendarSyncValue v = expected;
            v.status = Availability::available;
            return v;
        }());
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QVERIFY2(
            descriptionOf(file).startsWith(QString(notes).replace(u"\n"_s, u"\\n"_s) + u"\\n\\n[KorvanelCalendar:"_s),
            qPrintable(descriptionOf(file)));
        QVERIFY(!descriptionOf(file).section(u"Payload: "_s, -1).contains(u"\\n"_s)); // nothing after the payload
        const auto sent = rig.fileStates();
        QCOMPARE(rig.run(), steady);
        QCOMPARE(rig.fileStates(), sent);
    }

    // Blanks at the ends of a text do not survive the file: the day still reads back.
    void blanksAtTheEnds_data()
    {
        QTest::addColumn<CalendarSyncValue>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("place") << syncValue(Availability::available, QString(), u"Studio "_s) << u"LOCATION:Studio "_s;
        QTest::newRow("client") << syncValue(Availability::unavailable, u"ACME "_s)
                                << u"SUMMARY:Indisponible · Lou Marin · ACME "_s;
        QTest::newRow("client of blanks")
            << syncValue(Availability::tentative, u"  "_s) << u"SUMMARY:Option · Lou Marin ·   "_s;
        QTest::newRow("indented notes") << syncValue(Availability::available, QString(), QString(), u"  Loges\n  B"_s)
                                        << u"DESCRIPTION:  Loges\\n  B\\n\\n[KorvanelCalendar:"_s;
        QTest::newRow("tab after the place")
            << timed(syncValue(Availability::unavailable, QString(), u"Nantes\t"_s), 600, 720)
            << u"LOCATION:Nantes\t"_s;
    }
    void blanksAtTheEnds()
    {
        QFETCH(CalendarSyncValue, value);
        QFETCH(QString, line);
        VdirRig rig;
        rig.plan(monday, value);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        const QString written = lineStarting(fileBytes(file), line.section(u':', 0, 0) + u':');
        QVERIFY2(written.startsWith(line), qPrintable(written));
        QCOMPARE(baselineOf(rig, monday), std::optional(CalendarSyncBaseline{value, value}));
        const auto sent = rig.fileStates();
        QCOMPARE(rig.run(), steady);
        QCOMPARE(rig.fileStates(), sent);

        // Edits on either side go through again.
        writeBytes(file, withLine(fileBytes(file), u"LOCATION"_s, u"LOCATION:Rennes"_s));
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        CalendarSyncValue imported = value;
        imported.location = u"Rennes"_s;
        QCOMPARE(savedValue(rig, monday), imported);
        imported.status = Availability::unavailable;
        imported.notes += u" "_s;
        rig.plan(monday, imported);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(baselineOf(rig, monday), std::optional(CalendarSyncBaseline{imported, imported}));
        QCOMPARE(rig.run(), steady);
    }

    // The collaborator deleted and typed in again: the old events are someone else's.
    void collaboratorTypedInAgain()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::available));
        rig.plan(monday.addDays(1), syncValue(Availability::tentative, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        const QString oldMonday = rig.fileOf(monday);
        const QByteArray oldTuesday = fileBytes(rig.fileOf(monday.addDays(1)));

        QVERIFY(rig.store.deletePerson(rig.id));
        Person again = person(u"Lou Marin"_s);
        rig.id = again.id;
        again.days.insert(dateKey(monday), Availability::available);
        again.days.insert(dateKey(monday.addDays(1)), Availability::unavailable);
        rig.store.upsertPerson(again);
        rig.connection->setLink(calId, rig.id);

        // Monday's old event is free: the new day goes beside it. Tuesday's is busy: a
        // day taken by someone else, which differs from the planning.
        QCOMPARE(rig.run(), conflictText(u"0 dates importées · 1 dates envoyées."_s, u"10 juin"_s));
        QVERIFY(!rig.fileOf(monday).isEmpty() && rig.fileOf(monday) != oldMonday);
        QCOMPARE(lineStarting(fileBytes(rig.fileOf(monday)), u"SUMMARY"_s), u"SUMMARY:Disponible · Lou Marin"_s);
        QCOMPARE(rig.fileOf(monday.addDays(1)), QString());
        QCOMPARE(baselineOf(rig, monday.addDays(1)), std::nullopt);

        // Preferring the calendar really settles the day it listed.
        QCOMPARE(rig.run(monday, sunday, true), u"1 dates importées · 0 dates envoyées."_s);
        const CalendarSyncValue taken = syncValue(Availability::tentative, u"Option · Lou Marin · Arte"_s);
        QCOMPARE(savedValue(rig, monday.addDays(1)), taken);
        QCOMPARE(baselineOf(rig, monday.addDays(1)), std::optional(CalendarSyncBaseline{taken, taken}));
        QCOMPARE(rig.run(), steady);
        QCOMPARE(fileBytes(oldMonday).size() > 0, true);
        for (const QString& f : rig.files()) {
            if (fileBytes(rig.path(f)).contains("Arte"))
                QCOMPARE(fileBytes(rig.path(f)), oldTuesday); // the other's event is left alone
        }
    }

    // An own event whose payload was damaged: preferring the calendar settles it, and the
    // next change of the planning writes a readable event again.
    void damagedPayloadSettled()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s, u"Paris"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        setDescription(file, descriptionOf(file).replace(u"Payload: "_s, u"Payload: ?"_s));
        rig.plan(monday, syncValue(Availability::tentative, u"Arte"_s, u"Paris"_s));
        QCOMPARE(rig.run(monday, sunday, false), conflictText(steady, u"9 juin"_s));
        QCOMPARE(rig.run(monday, sunday, true), u"1 dates importées · 0 dates envoyées."_s);
        const CalendarSyncValue read = syncValue(Availability::unavailable, QString(), u"Paris"_s);
        QCOMPARE(savedValue(rig, monday), read);
        QCOMPARE(baselineOf(rig, monday), std::optional(CalendarSyncBaseline{read, read}));
        QCOMPARE(rig.run(), steady);

        const CalendarSyncValue next = syncValue(Availability::available, u"Canal+"_s, u"Paris"_s);
        rig.plan(monday, next);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(notesPayload(QString(descriptionOf(file)).replace(u"\\n"_s, u"\n"_s)), std::optional(next));
        QCOMPARE(baselineOf(rig, monday), std::optional(CalendarSyncBaseline{next, next}));
        QCOMPARE(rig.run(), steady);
    }

    // "Show as" changed where only the transparency follows.
    void transparencyChangedAlone_data()
    {
        QTest::addColumn<CalendarSyncValue>("planned");
        QTest::addColumn<QString>("transparency");
        QTest::addColumn<std::optional<Availability>>("read");
        QTest::newRow("free day shown as busy")
            << syncValue(Availability::available, u"Arte"_s) << u"OPAQUE"_s << std::optional(Availability::unavailable);
        QTest::newRow("busy day shown as free") << syncValue(Availability::unavailable, u"Arte"_s) << u"TRANSPARENT"_s
                                                << std::optional(Availability::available);
        QTest::newRow("tentative day shown as free")
            << syncValue(Availability::tentative) << u"TRANSPARENT"_s << std::optional(Availability::available);
    }
    void transparencyChangedAlone()
    {
        QFETCH(CalendarSyncValue, planned);
        QFETCH(QString, transparency);
        QFETCH(std::optional<Availability>, read);
        VdirRig rig;
        rig.plan(monday, planned);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        const QString busyStatus = lineStarting(fileBytes(file), u"X-MICROSOFT-CDO-BUSYSTATUS"_s);
        writeBytes(file, withLine(fileBytes(file), u"TRANSP"_s, u"TRANSP:"_s + transparency));

        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        CalendarSyncValue expected = planned;
        expected.status = read;
        QCOMPARE(savedValue(rig, monday), expected);
        QCOMPARE(baselineOf(rig, monday), std::optional(CalendarSyncBaseline{expected, expected}));
        QCOMPARE(lineStarting(fileBytes(file), u"X-MICROSOFT-CDO-BUSYSTATUS"_s), busyStatus); // nothing written
        QCOMPARE(rig.run(), steady);

        // Sending the day again sets both properties alike.
        CalendarSyncValue back = planned;
        back.notes = u"Rappel"_s;
        rig.plan(monday, back);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const bool free = back.status == Availability::available;
        QCOMPARE(lineStarting(fileBytes(file), u"TRANSP"_s), free ? u"TRANSP:TRANSPARENT"_s : u"TRANSP:OPAQUE"_s);
        QCOMPARE(lineStarting(fileBytes(file), u"X-MICROSOFT-CDO-BUSYSTATUS"_s), busyStatus);
        QCOMPARE(baselineOf(rig, monday), std::optional(CalendarSyncBaseline{back, back}));
        QCOMPARE(rig.run(), steady);
    }

    // Renamed, then the old title edited in the calendar: the old status and name go.
    void retitledAfterRename()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::available, u"ACME"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        rig.edit([](Person& p) { p.name = u"Lou Martin"_s; });
        const QString file = rig.fileOf(monday);
        writeBytes(file,
                   withLine(fileBytes(file), u"SUMMARY"_s, u"SUMMARY:Disponible · Lou Marin · ACME (confirmé)"_s));

        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        const CalendarSyncValue retitled = syncValue(Availability::available, u"ACME (confirmé)"_s);
        QCOMPARE(savedValue(rig, monday), retitled);
        QCOMPARE(baselineOf(rig, monday), std::optional(CalendarSyncBaseline{retitled, retitled}));
        rig.plan(monday, syncValue(Availability::unavailable, u"ACME (confirmé)"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(lineStarting(fileBytes(file), u"SUMMARY"_s), u"SUMMARY:Indisponible · Lou Martin · ACME (confirmé)"_s);
        QCOMPARE(rig.run(), steady);
    }

    // One folder under two names is one calendar.
    void folderUnderTwoNames()
    {
        VdirRig rig;
        QVERIFY(QFile::link(rig.folder(), rig.root() + u"/Travail"_s));
        QStringList listed;
        for (const CalendarInfo& c : rig.calendars->calendars())
            listed.append(c.identifier);
        QCOMPARE(listed, QStringList{calId});

        Person sam = person(u"Sam Roux"_s);
        rig.store.upsertPerson(sam);
        rig.connection->setLink(u"Travail"_s, sam.id);
        rig.plan(monday, syncValue(Availability::available));
        const QByteArray planning = fileBytes(rig.store.url());
        QCOMPARE(rig.run(), u"La synchronisation n’a pas abouti : cet agenda est aussi lié à « Sam Roux ». "
                            u"Liez chaque collaborateur à son propre agenda."_s);
        QCOMPARE(rig.files(), QStringList{u"displayname"_s});
        QCOMPARE(fileBytes(rig.store.url()), planning);
        QCOMPARE(QSettings().value(u"calendar.baselines"_s), QVariant());
        QCOMPARE(rig.connection->sharingCalendar(sam.id, rig.store.people()), QStringList{u"Lou Marin"_s});

        // Linked through the other name alone, the calendar still works, and the settings
        // page shows it.
        rig.connection->setLink(QString(), sam.id);
        rig.connection->setLink(u"Travail"_s, rig.id);
        {
            GoogleCalendarSettings page(rig.store, *rig.connection);
            auto* people = page.findChild<QComboBox*>(u"personPicker"_s);
            auto* calendars = page.findChild<QComboBox*>(u"calendarPicker"_s);
            QVERIFY(people && calendars);
            QCOMPARE(people->currentText(), u"Lou Marin"_s);
            QCOMPARE(calendars->currentData().toString(), calId);
            QCOMPARE(calendars->currentText(), u"google · Planning"_s);
        }
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(lineStarting(fileBytes(rig.fileOf(monday)), u"SUMMARY"_s), u"SUMMARY:Disponible · Lou Marin"_s);
        QVERIFY(baselineOf(rig, monday, u"Travail"_s));
        QCOMPARE(rig.run(), steady);
    }

    // The calendar's folder is a symbolic link to a folder elsewhere, or to nothing.
    void calendarFolderLinked_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a folder outside the calendars") << false;
        QTest::newRow("dangling link") << true;
    }
    void calendarFolderLinked()
    {
        QFETCH(bool, dangling);
        VdirRig rig;
        const QString elsewhere = rig.dir.path() + u"/ailleurs"_s;
        QVERIFY(QDir().rename(rig.folder(), elsewhere));
        QVERIFY(QFile::link(dangling ? rig.dir.path() + u"/disparu"_s : elsewhere, rig.folder()));
        rig.plan(monday, syncValue(Availability::available));
        const QByteArray planning = fileBytes(rig.store.url());
        if (dangling) {
            QCOMPARE(
                rig.run(),
                u"La synchronisation n’a pas abouti : Le dossier de l’agenda « google/planning » est introuvable."_s);
            QCOMPARE(fileBytes(rig.store.url()), planning);
            QCOMPARE(QSettings().value(u"calendar.baselines"_s), QVariant());
            QCOMPARE(QDir(elsewhere).entryList(QDir::Files), QStringList{u"displayname"_s});
            return;
        }
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(QDir(elsewhere).entryList({u"*.ics"_s}, QDir::Files).size(), 1);
        QCOMPARE(lineStarting(fileBytes(rig.fileOf(monday)), u"SUMMARY"_s), u"SUMMARY:Disponible · Lou Marin"_s);
        QVERIFY(baselineOf(rig, monday));
        QCOMPARE(rig.run(), steady);
    }

    // A file name that is no UTF-8 fails the run by name; a text that is no UTF-8 reads
    // as Windows-1252.
    void oldToolEncodings()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::available));
        const QByteArray latin1 = calendarText({u"UID:old-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:@"_s,
                                                u"DTSTART:20250611T080000Z"_s, u"DTEND:20250611T100000Z"_s})
                                      .replace("SUMMARY:@", "SUMMARY:R\xe9union \x80 pr\xe9vue");
        const QByteArray name = QFile::encodeName(rig.folder()) + "/r\xe9union.ics";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, latin1.constData(), size_t(latin1.size())), ssize_t(latin1.size()));
        ::close(fd);
        const QByteArray planning = fileBytes(rig.store.url());
        QCOMPARE(rig.run(), u"La synchronisation n’a pas abouti : Le nom du fichier « réunion.ics » de l’agenda "
                            u"« Planning » n’est pas écrit en UTF-8 : renommez ce fichier pour que l’agenda soit lu "
                            u"en entier."_s);
        QCOMPARE(fileBytes(rig.store.url()), planning);
        QCOMPARE(rig.fileOf(monday), QString()); // nothing written
        QCOMPARE(QSettings().value(u"calendar.baselines"_s), QVariant());

        QCOMPARE(::rename(name.constData(), QFile::encodeName(rig.path(u"reunion.ics"_s)).constData()), 0);
        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
        const CalendarSyncValue meeting = timed(syncValue(Availability::unavailable, u"Réunion € prévue"_s), 600, 720);
        QCOMPARE(savedValue(rig, monday.addDays(2)), meeting);
        QCOMPARE(fileBytes(rig.path(u"reunion.ics"_s)), latin1); // read, never rewritten
        QCOMPARE(rig.run(), steady);
    }
};

QTEST_MAIN(TestVdirSyncEdits)
#include "TestVdirSyncEdits.moc"
