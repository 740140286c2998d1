// The synchronisation's scenarios that hold for every calendar backend, run on each:
// a vdir folder edited as text, and a calendar of the desktop store (EDS, on a private
// session bus) edited by another program through EDS's bindings.

#include "BackendRig.h"

#include <map>

namespace {

using Scenario = std::function<void(BackendRig&)>;

QStringList weeklyLesson()
{
    return {u"UID:weekly-1"_s,
            u"DTSTAMP:20250601T080000Z"_s,
            u"SUMMARY:Cours de danse"_s,
            u"DTSTART;TZID=Europe/Paris:20250602T093000"_s,
            u"DTEND;TZID=Europe/Paris:20250602T110000"_s,
            u"RRULE:FREQ=WEEKLY;BYDAY=MO"_s,
            u"EXDATE;TZID=Europe/Paris:20250616T093000"_s};
}

const std::map<QString, Scenario>& scenarios()
{
    static const std::map<QString, Scenario> all{
        {u"both directions, then a run that changes nothing"_s,
         [](BackendRig& rig) {
             rig.plan(monday, syncValue(Availability::available, u"Arte"_s, u"Paris"_s, u"Badge\nParking B"_s));
             rig.plan(monday.addDays(1), timed(syncValue(Availability::tentative, u"Arte"_s, u"Nantes"_s), 600, 750));
             rig.othersWrite({{u"UID:foreign-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Réunion"_s,
                               u"DTSTART:20250612T080000Z"_s, u"DTEND:20250612T100000Z"_s}});
             QCOMPARE(rig.run(), u"1 dates importées · 2 dates envoyées."_s);
             QCOMPARE(localValue(rig.lou(), monday.addDays(3)),
                      timed(syncValue(Availability::unavailable, u"Réunion"_s), 600, 720));
             const QString sent = rig.othersRead(monday.addDays(1));
             QVERIFY2(sent.contains(u"SUMMARY:Option · Lou Marin · Arte"_s), qPrintable(sent));
             QVERIFY2(sent.contains(u"X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE"_s), qPrintable(sent));
             QVERIFY2(sent.contains(u"LOCATION:Nantes"_s), qPrintable(sent));
             QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
         }},
        {u"edits on both sides keep the other program's properties"_s,
         [](BackendRig& rig) {
             const QDate a = monday;
             const QDate b = monday.addDays(1);
             rig.plan(a, syncValue(Availability::available));
             rig.plan(b, syncValue(Availability::unavailable, u"Arte"_s));
             QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
             rig.othersEdit(b, u"SUMMARY"_s, u"Tournage Canal+"_s);
             rig.othersEdit(b, u"X-AUTRE-PROGRAMME"_s, u"à garder"_s);
             rig.plan(a, timed(syncValue(Availability::tentative), 540, 780));
             QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
             QCOMPARE(localValue(rig.lou(), b), syncValue(Availability::unavailable, u"Tournage Canal+"_s));
             QVERIFY(rig.othersRead(a).contains(u"SUMMARY:Option · Lou Marin"_s));

             rig.plan(b, syncValue(Availability::unavailable, u"Tournage Canal+"_s, QString(), u"Loges"_s));
             QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
             const QString rewritten = rig.othersRead(b);
             QVERIFY2(rewritten.contains(u"X-AUTRE-PROGRAMME:à garder"_s), qPrintable(rewritten));
             QVERIFY2(rewritten.contains(u"SUMMARY:Indisponible · Lou Marin · Tournage Canal+"_s),
                      qPrintable(rewritten));
         }},
        {u"a conflict stays until the calendar is preferred"_s,
         [](BackendRig& rig) {
             rig.plan(monday.addDays(1), syncValue(Availability::available));
             QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
             rig.othersEdit(monday.addDays(1), u"SUMMARY"_s, u"Pris ailleurs"_s);
             rig.plan(monday.addDays(1), syncValue(Availability::tentative));
             QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées.\nConflits conservés sans modification : "
                                 u"10 juin. Vérifiez ces dates dans les deux agendas."_s);
             QVERIFY(rig.othersRead(monday.addDays(1)).contains(u"SUMMARY:Pris ailleurs"_s));
             QCOMPARE(rig.run(monday, sunday, true), u"1 dates importées · 0 dates envoyées."_s);
             QCOMPARE(localValue(rig.lou(), monday.addDays(1)), syncValue(Availability::available, u"Pris ailleurs"_s));
         }},
        {u"deletions on both sides"_s,
         [](BackendRig& rig) {
             rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
             rig.plan(monday.addDays(1), syncValue(Availability::tentative));
             QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
             rig.othersDelete(monday);
             rig.edit([&](Person& p) { p.days.remove(dateKey(monday.addDays(1))); });
             QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
             QCOMPARE(localValue(rig.lou(), monday), CalendarSyncValue::empty());
             QVERIFY(rig.othersRead(monday.addDays(1)).isEmpty());
             const auto left = rig.events(monday, sunday);
             QVERIFY(left && left->isEmpty());
         }},
        {u"a recurring event with a date left out and one moved"_s,
         [](BackendRig& rig) {
             rig.othersWrite(
                 {weeklyLesson(),
                  {u"UID:weekly-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Cours déplacé"_s,
                   u"RECURRENCE-ID;TZID=Europe/Paris:20250623T093000"_s, u"DTSTART;TZID=Europe/Paris:20250624T140000"_s,
                   u"DTEND;TZID=Europe/Paris:20250624T153000"_s}});
             QCOMPARE(rig.run(monday, monday.addDays(20)), u"2 dates importées · 0 dates envoyées."_s);
             const CalendarSyncValue lesson =
                 timed(syncValue(Availability::unavailable, u"Cours de danse"_s), 570, 660);
             QCOMPARE(localValue(rig.lou(), monday), lesson);
             QCOMPARE(localValue(rig.lou(), monday.addDays(7)), CalendarSyncValue::empty());
             QCOMPARE(localValue(rig.lou(), monday.addDays(14)), CalendarSyncValue::empty());
             QCOMPARE(localValue(rig.lou(), monday.addDays(15)),
                      timed(syncValue(Availability::unavailable, u"Cours déplacé"_s), 840, 930));
             QCOMPARE(localValue(rig.lou(), monday.addDays(21)), CalendarSyncValue::empty());
             QCOMPARE(rig.run(monday, monday.addDays(20)), u"0 dates importées · 0 dates envoyées."_s);
         }},
        {u"clock-change days"_s,
         [](BackendRig& rig) {
             const QDate spring(2025, 3, 30);
             const QDate autumn(2025, 10, 26);
             rig.plan(spring, timed(syncValue(Availability::unavailable, u"Arte"_s), 540, 1080));
             rig.othersWrite({{u"UID:utc-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Salon"_s,
                               u"DTSTART:20251026T080000Z"_s, u"DTEND:20251026T170000Z"_s}});
             QCOMPARE(rig.run(spring.addDays(-1), spring.addDays(1)), u"0 dates importées · 1 dates envoyées."_s);
             QCOMPARE(rig.run(autumn.addDays(-1), autumn.addDays(1)), u"1 dates importées · 0 dates envoyées."_s);
             QCOMPARE(localValue(rig.lou(), autumn),
                      timed(syncValue(Availability::unavailable, u"Salon"_s), 540, 1080));
             const auto written = rig.events(spring, spring);
             QVERIFY(written && written->size() == 1);
             QCOMPARE(written->first().start, QDateTime(spring, QTime(9, 0)));
             QCOMPARE(written->first().end, QDateTime(spring, QTime(18, 0)));
             QCOMPARE(rig.run(spring.addDays(-1), autumn.addDays(1)), u"0 dates importées · 0 dates envoyées."_s);
         }},
    };
    return all;
}

} // namespace

class TestSyncBackends : public QObject
{
    Q_OBJECT

    EdsSession session;
    bool haveEds = false;

private slots:
    void initTestCase()
    {
        useParisTime();
        haveEds = EdsSession::available() && session.start();
    }

    void scenario_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("name");
        for (const auto& [name, run] : scenarios()) {
            for (const QString& backend : {u"vdir"_s, u"eds"_s})
                QTest::addRow("%s: %s", qPrintable(backend), qPrintable(name)) << backend << name;
        }
    }
    void scenario()
    {
        QFETCH(QString, backend);
        QFETCH(QString, name);
        if (backend == u"eds"_s && !haveEds)
            QSKIP("EDS or dbus-daemon is not installed");
        BackendRig rig(backend);
        if (QTest::currentTestFailed())
            return;
        scenarios().at(name)(rig);
    }

    void cleanupTestCase() { session.stop(); }
};

QTEST_GUILESS_MAIN(TestSyncBackends)
#include "TestSyncBackends.moc"
