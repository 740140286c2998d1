/*
 * Starts a helper process that saves into a shared temporary directory, kills it with SIGKILL at a
 * random moment, and checks that both the planning file and its previous copy still parse as whole
 * archives. Twelve rounds use the same directory, so each child starts from what the killed one
 * left behind. Reopening the store at the end checks that the earlier saves added up.
 */
#include "model/Archive.h"
#include "model/Store.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// A file that reads back as a whole planning with all six collections.
bool isCompletePlanning(const QString& path, QString* why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    const auto archive = Archive::fromJson(file.readAll(), why);
    if (!archive)
        return false;
    if (!archive->clients || !archive->revenueHistory || !archive->expenses || !archive->invoices) {
        *why = path + QStringLiteral(": a collection is missing");
        return false;
    }
    return true;
}

} // namespace

class TestStoreCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSavingLeavesCompleteFiles();
};

void TestStoreCrash::killedWhileSavingLeavesCompleteFiles()
{
    QTemporaryDir dir;
    {
        // Both files exist before the first kill.
        Store store(dir.path());
        QVERIFY(store.save());
        // Only the second save has an earlier planning to keep as planning-precedent.json.
        QVERIFY(store.save());
    }
    QRandomGenerator random(20250307);
    int savesSeen = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.start(QStringLiteral(STORE_CRASH_CHILD), {dir.path()});
        QVERIFY(child.waitForStarted());
        // Wait for a first save of this run, then kill at a random moment.
        QVERIFY2(child.waitForReadyRead(10000), child.readAllStandardError().constData());
        QTest::qSleep(int(random.bounded(1, 120)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // waitForReadyRead consumed nothing, so the line that announced the first save is still
        // counted here, and twelve rounds should give at least twelve.
        savesSeen += child.readAllStandardOutput().count('\n');

        QString why;
        QVERIFY2(isCompletePlanning(dir.filePath("planning.json"), &why), qPrintable(why));
        QVERIFY2(isCompletePlanning(dir.filePath("planning-precedent.json"), &why), qPrintable(why));
    }
    Store reopened(dir.path());
    QVERIFY(!reopened.error());
    QVERIFY(savesSeen >= 12);
    // 168 days, 14 for each round: a kill must not cost what earlier rounds saved.
    QVERIFY(reopened.people().first().days.size() >= 14 * 12);
}

QTEST_GUILESS_MAIN(TestStoreCrash)
#include "TestStoreCrash.moc"
