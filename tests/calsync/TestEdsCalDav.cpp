// The whole chain to a CalDAV server through the desktop store: a Radicale server on
// 127.0.0.1 standing in for Google, an EDS CalDAV calendar of an online account pointing
// at it (on the test's private session bus), and the synchronisation writing through EDS.

#include "BackendRig.h"
#include "Radicale.h"

class TestEdsCalDav : public QObject
{
    Q_OBJECT

    EdsSession session;

private slots:
    void initTestCase()
    {
        useParisTime();
        if (!EdsSession::available() || QStandardPaths::findExecutable(u"radicale"_s).isEmpty()
            || QStandardPaths::findExecutable(u"curl"_s).isEmpty())
            QSKIP("EDS, radicale or curl is not installed");
        QVERIFY(session.start());
    }

    void runsWriteToTheServerAndReadItBack()
    {
        Radicale server(session.home() + u"/caldav"_s);
        if (QTest::currentTestFailed())
            return;
        const auto uid =
            EdsSession::peer({u"add-caldav"_s, u"Planning"_s, u"lou@example.org"_s, server.port, u"/lou/planning/"_s});
        QVERIFY(uid);
        BackendRig rig(u"eds"_s, *uid);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(rig.connection->calendars().contains(
            (CalendarInfo{rig.calendar(), u"Planning"_s, u"lou@example.org"_s, true})));

        rig.plan(monday, syncValue(Availability::available));
        rig.plan(monday.addDays(1), timed(syncValue(Availability::unavailable, u"Arte"_s), 600, 720));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        QStringList items = server.items();
        QCOMPARE(items.size(), 2);
        QVERIFY(std::any_of(items.cbegin(), items.cend(),
                            [](const QString& t) { return t.contains(u"SUMMARY:Disponible · Lou Marin"_s); }));
        QVERIFY(std::any_of(items.cbegin(), items.cend(), [](const QString& t) {
            return t.contains(u"SUMMARY:Indisponible · Lou Marin · Arte"_s)
                   && t.contains(u"DTSTART;TZID=Europe/Paris:20250610T100000"_s);
        }));

        // Put on the server by another device: the next run sees it, not EDS's old copy.
        QVERIFY(server.put(u"phone-1.ics"_s,
                           calendarText({u"UID:phone-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Tournage"_s,
                                         u"DTSTART:20250612T120000Z"_s, u"DTEND:20250612T150000Z"_s})));
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday.addDays(3)),
                 timed(syncValue(Availability::unavailable, u"Tournage"_s), 840, 1020));
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(server.items().size(), 3);
    }

    void cleanupTestCase() { session.stop(); }
};

QTEST_GUILESS_MAIN(TestEdsCalDav)
#include "TestEdsCalDav.moc"
