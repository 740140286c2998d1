// A run killed part-way by a real SIGKILL, then the next run: its leftovers go and it
// converges without inventing conflicts.

#include "VdirSyncChecks.h"

#include <csignal>

namespace {

// Runs the child until it stops at `moment`, then kills it.
bool killedAt(const VdirRig& rig, const QString& moment)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(SYNC_KILL_CHILD),
                {rig.root(), QFileInfo(rig.store.url()).absolutePath(), rig.preferences.path(), moment,
                 monday.toString(Qt::ISODate), sunday.toString(Qt::ISODate)});
    if (!child.waitForStarted(10000))
        return false;
    QByteArray out;
    while (!out.contains("\n") && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    if (out != "stopped\n") {
        qWarning("child: %s", out.constData());
        child.kill();
        child.waitForFinished();
        return false;
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    return child.waitForFinished(10000) && child.exitStatus() == QProcess::CrashExit;
}

QStringList hiddenFiles(const VdirRig& rig)
{
    return rig.files().filter(QRegularExpression(u"^\\."_s));
}

} // namespace

class TestVdirSyncInterrupted : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useParisTime(); }

    // Killed while the commit renames its files into place: a new day, a changed day and
    // a day cleared in the planning (details kept) are half written.
    void killedDuringCommit()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::available));
        rig.plan(monday.addDays(1), syncValue(Availability::unavailable, u"Arte"_s, QString(), u"Loges"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        rig.plan(monday, syncValue(Availability::tentative, u"Canal+"_s));
        rig.edit([](Person& p) { p.days.remove(dateKey(monday.addDays(1))); });
        rig.plan(monday.addDays(2), syncValue(Availability::unavailable, u"France 3"_s));
        rig.plan(monday.addDays(3), syncValue(Availability::available, u"TF1"_s));
        const QByteArray planning = fileBytes(rig.store.url());
        const QByteArray baselines = QSettings().value(u"calendar.baselines"_s).toByteArray();

        QVERIFY(killedAt(rig, u"commit"_s));
        const QStringList leftovers = hiddenFiles(rig);
        QVERIFY(!leftovers.isEmpty()); // whole event texts left beside their targets
        QCOMPARE(fileBytes(rig.store.url()), planning);
        QCOMPARE(QSettings().value(u"calendar.baselines"_s).toByteArray(), baselines);

        // Just written, they may be another computer's commit under way in a shared
        // folder: a run leaves them. Once old, they are leftovers and go.
        const QString fresh = rig.path(u".fresh.ics.0a.tmp"_s);
        writeBytes(fresh, "BEGIN:VCALENDAR");
        for (const QString& name : leftovers) {
            QFile file(rig.path(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        }
        const QString message = rig.run();
        QCOMPARE(hiddenFiles(rig), QStringList{u".fresh.ics.0a.tmp"_s});
        QVERIFY(QFile::remove(fresh));
        QVERIFY2(message.startsWith(u"0 dates importées · "_s) && !message.contains(u"Conflits"_s),
                 qPrintable(message));
        QCOMPARE(hiddenFiles(rig), QStringList());
        QCOMPARE(rig.fileOf(monday.addDays(1)), QString());
        QCOMPARE(lineStarting(fileBytes(rig.fileOf(monday)), u"SUMMARY"_s), u"SUMMARY:Option · Lou Marin · Canal+"_s);
        QCOMPARE(lineStarting(fileBytes(rig.fileOf(monday.addDays(2))), u"SUMMARY"_s),
                 u"SUMMARY:Indisponible · Lou Marin · France 3"_s);
        QCOMPARE(lineStarting(fileBytes(rig.fileOf(monday.addDays(3))), u"SUMMARY"_s),
                 u"SUMMARY:Disponible · Lou Marin · TF1"_s);
        for (int i = 0; i < 4; ++i) {
            const QDate day = monday.addDays(i);
            const CalendarSyncValue local = localValue(rig.lou(), day);
            QCOMPARE(baselineOf(rig, day),
                     std::optional(CalendarSyncBaseline{local, local.status ? local : CalendarSyncValue::empty()}));
        }
        QCOMPARE(rig.files().size(), 4); // three events and displayname
        const auto after = rig.fileStates();
        QCOMPARE(rig.run(), steady);
        QCOMPARE(rig.fileStates(), after);
    }

    // Killed while saving the planning after the commit, and a failed local save: the
    // calendar holds the run's changes, the planning and the remembered days do not.
    void stoppedBeforeThePlanningIsSaved_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed while saving the planning") << true;
        QTest::newRow("planning save failed") << false;
    }
    void stoppedBeforeThePlanningIsSaved()
    {
        QFETCH(bool, killed);
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s, u"Paris"_s, u"Loges"_s));
        rig.plan(monday.addDays(1), syncValue(Availability::available));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        // Cleared in the planning, details kept; a new day; a day typed in the calendar.
        rig.edit([](Person& p) { p.days.remove(dateKey(monday)); });
        rig.plan(monday.addDays(2), syncValue(Availability::tentative, u"Canal+"_s));
        writeBytes(rig.path(u"other.ics"_s),
                   calendarText({u"UID:other-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Salon"_s,
                                 u"DTSTART;VALUE=DATE:20250612"_s, u"DTEND;VALUE=DATE:20250613"_s}));
        const QByteArray planning = fileBytes(rig.store.url());
        const QByteArray baselines = QSettings().value(u"calendar.baselines"_s).toByteArray();

        if (killed) {
            QVERIFY(killedAt(rig, u"planning"_s));
        } else {
            const QString file = rig.store.url();
            QVERIFY(QFile::rename(file, file + u".mis-de-côté"_s));
            QVERIFY(QDir().mkdir(file));
            QCOMPARE(rig.run(), u"Google a été mis à jour, mais la sauvegarde locale a échoué. Relancez la "
                                u"synchronisation après correction."_s);
            QVERIFY(QDir().rmdir(file));
            QVERIFY(QFile::rename(file + u".mis-de-côté"_s, file));
            rig.store.clearError();
            // The store keeps the run's planning in memory; a restart reads the file.
            rig.store.setPeople(Store(QFileInfo(file).absolutePath()).people());
        }
        QCOMPARE(fileBytes(rig.store.url()), planning);
        QCOMPARE(QSettings().value(u"calendar.baselines"_s).toByteArray(), baselines);
        QCOMPARE(rig.fileOf(monday), QString()); // the calendar was committed
        QVERIFY(!rig.fileOf(monday.addDays(2)).isEmpty());

        // The next run brings the calendar's day in again and sees the rest agree.
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        QCOMPARE(savedValue(rig, monday.addDays(3)), syncValue(Availability::unavailable, u"Salon"_s));
        const CalendarSyncValue cleared = syncValue(std::nullopt, u"Arte"_s, u"Paris"_s, u"Loges"_s);
        QCOMPARE(savedValue(rig, monday), cleared);
        QCOMPARE(baselineOf(rig, monday), std::optional(CalendarSyncBaseline{cleared, CalendarSyncValue::empty()}));
        const CalendarSyncValue option = syncValue(Availability::tentative, u"Canal+"_s);
        QCOMPARE(baselineOf(rig, monday.addDays(2)), std::optional(CalendarSyncBaseline{option, option}));
        QCOMPARE(rig.run(), steady);
    }
};

QTEST_GUILESS_MAIN(TestVdirSyncInterrupted)
#include "TestVdirSyncInterrupted.moc"
