#include "app/SingleInstance.h"

#include "support/ScriptedDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Spaced out as no save writes it, so that any write shows in the bytes.
const QByteArray planningBytes = "{\n  \"people\" : [],\n  \"missions\" : [],\n  \"clients\" : [],\n"
                                 "  \"revenueHistory\" : [],\n  \"expenses\" : [],\n  \"invoices\" : []\n}\n"_ba;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process id on the first line of a lock file.
qint64 lockHolder(const QString& lockPath)
{
    return fileBytes(lockPath).split('\n').value(0).toLongLong();
}

// A private home for the application: data, preferences and runtime folders of
// its own, the runtime folder shared with this test so both find one socket.
class Sandbox
{
public:
    Sandbox()
    {
        for (const char* folder : {"home", "data", "config", "cache", "run"})
            QDir().mkpath(m_dir.filePath(QString::fromLatin1(folder)));
        ::chmod(QFile::encodeName(m_dir.filePath(u"run"_s)).constData(), 0700);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(u"HOME"_s, m_dir.filePath(u"home"_s));
        m_env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        m_env.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
        m_env.insert(u"XDG_CACHE_HOME"_s, m_dir.filePath(u"cache"_s));
        m_env.insert(u"XDG_RUNTIME_DIR"_s, m_dir.filePath(u"run"_s));
        m_env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.filePath(u"run"_s)));
        QDir().mkpath(dataFolder());
        QFile planning(planningPath());
        if (planning.open(QIODevice::WriteOnly))
            planning.write(planningBytes);
    }

    QString dataFolder() const { return m_dir.filePath(u"data/KorvanelCalendar"_s); }
    QString planningPath() const { return dataFolder() + u"/planning.json"_s; }
    QString lockPath() const { return dataFolder() + u"/planning.lock"_s; }
    QString socketPath() const { return SingleInstance::socketPath(dataFolder()); }
    QString configFolder() const { return m_dir.filePath(u"config"_s); }

    std::unique_ptr<QProcess> start() const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(KORVANEL_APP), {});
        return process;
    }

    // Waits until `process` holds the lock and listens.
    bool waitUntilRunning(QProcess& process) const
    {
        if (!process.waitForStarted())
            return false;
        for (int i = 0; i < 200; ++i) {
            if (process.state() != QProcess::Running)
                return false;
            if (lockHolder(lockPath()) == process.processId() && QFileInfo::exists(socketPath()))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // Whether anything but the lock file changed in the data folder, and the
    // names of the preference files.
    QStringList dataFiles() const { return QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

bool finishes(QProcess& process, int timeoutMs)
{
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOverAndExits();
    void runningInstanceRaisesItsWindow();
    void simultaneousStartsLeaveOne();
    void lockBeingWrittenIsAnInstanceStarting();
    void lockCutShortLongAgoIsTakenOver();
    void killedInstanceLockIsTakenOver();
    void lockedElsewhereWritesNothing_data();
    void lockedElsewhereWritesNothing();
};

void TestSingleInstance::secondStartHandsOverAndExits()
{
    Sandbox sandbox;
    const auto first = sandbox.start();
    QVERIFY(sandbox.waitUntilRunning(*first));
    const QStringList filesBefore = sandbox.dataFiles();
    const QStringList preferencesBefore =
        QDir(sandbox.configFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const auto second = sandbox.start();
    QVERIFY2(finishes(*second, 15000), "the second start did not end by itself");
    QCOMPARE(second->exitCode(), 0);

    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(lockHolder(sandbox.lockPath()), first->processId());
    QCOMPARE(fileBytes(sandbox.planningPath()), planningBytes);
    QCOMPARE(sandbox.dataFiles(), filesBefore);
    QCOMPARE(QDir(sandbox.configFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), preferencesBefore);
    first->terminate();
    QVERIFY(first->waitForFinished(10000));
}

void TestSingleInstance::runningInstanceRaisesItsWindow()
{
    // The running instance is this test; the later start is the application.
    Sandbox sandbox;
    SingleInstance running(sandbox.dataFolder());
    QCOMPARE(running.claim(), SingleInstance::Claim::first);
    QWidget window;
    window.showMinimized();
    QVERIFY(window.isMinimized());
    running.raiseOnRequest(&window);
    QSignalSpy activations(&running, &SingleInstance::activationRequested);

    const auto later = sandbox.start();
    QTRY_COMPARE_WITH_TIMEOUT(later->state(), QProcess::NotRunning, 15000);
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
    QCOMPARE(activations.count(), 1);
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QCOMPARE(fileBytes(sandbox.planningPath()), planningBytes);
}

// Two starts at the same moment (a double click): one takes the folder, the
// other hands over to it once it listens.
void TestSingleInstance::simultaneousStartsLeaveOne()
{
    Sandbox sandbox;
    const auto one = sandbox.start();
    const auto other = sandbox.start();
    QVERIFY(one->waitForStarted() && other->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(one->state() == QProcess::NotRunning || other->state() == QProcess::NotRunning, 15000);
    QProcess& ended = one->state() == QProcess::NotRunning ? *one : *other;
    QProcess& running = &ended == one.get() ? *other : *one;
    QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ended.exitCode(), 0);
    QVERIFY(sandbox.waitUntilRunning(running));
    QCOMPARE(fileBytes(sandbox.planningPath()), planningBytes);
    running.terminate();
    QVERIFY(running.waitForFinished(10000));
}

// The lock of an instance that is starting exists before it says whose it
// is: a start that finds it so waits for that instance instead of calling the
// folder locked elsewhere.
void TestSingleInstance::lockBeingWrittenIsAnInstanceStarting()
{
    Sandbox sandbox;
    {
        QFile lock(sandbox.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
    }
    const auto later = sandbox.start();
    QVERIFY(later->waitForStarted());
    QTest::qWait(300);
    QCOMPARE(later->state(), QProcess::Running);

    // The starting instance has written its lock and listens.
    QVERIFY(QFile::remove(sandbox.lockPath()));
    SingleInstance running(sandbox.dataFolder());
    QCOMPARE(running.claim(), SingleInstance::Claim::first);
    QSignalSpy activations(&running, &SingleInstance::activationRequested);
    QTRY_COMPARE_WITH_TIMEOUT(later->state(), QProcess::NotRunning, 15000);
    QCOMPARE(later->exitCode(), 0);
    QCOMPARE(activations.count(), 1);
    QCOMPARE(fileBytes(sandbox.planningPath()), planningBytes);
}

// A lock that never said whose it is (a power cut as it was written) holds
// nobody: the next start takes it instead of shutting the planning out.
void TestSingleInstance::lockCutShortLongAgoIsTakenOver()
{
    Sandbox sandbox;
    {
        QFile lock(sandbox.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    const auto next = sandbox.start();
    QVERIFY2(sandbox.waitUntilRunning(*next), "the start did not take the empty lock over");
    QCOMPARE(fileBytes(sandbox.planningPath()), planningBytes);
    next->terminate();
    QVERIFY(next->waitForFinished(10000));
}

void TestSingleInstance::killedInstanceLockIsTakenOver()
{
    Sandbox sandbox;
    const auto killed = sandbox.start();
    QVERIFY(sandbox.waitUntilRunning(*killed));
    const qint64 killedPid = killed->processId();
    ::kill(pid_t(killedPid), SIGKILL);
    QVERIFY(killed->waitForFinished(10000));
    // What a crash leaves: the lock of a dead process and its socket file.
    QCOMPARE(lockHolder(sandbox.lockPath()), killedPid);
    QVERIFY(QFileInfo::exists(sandbox.socketPath()));

    const auto next = sandbox.start();
    QVERIFY2(sandbox.waitUntilRunning(*next), "the next start did not take the stale lock over");
    const auto third = sandbox.start();
    QVERIFY(finishes(*third, 15000));
    QCOMPARE(third->exitCode(), 0);
    QCOMPARE(next->state(), QProcess::Running);
    QCOMPARE(fileBytes(sandbox.planningPath()), planningBytes);
    next->terminate();
    QVERIFY(next->waitForFinished(10000));
}

void TestSingleInstance::lockedElsewhereWritesNothing_data()
{
    QTest::addColumn<bool>("thisComputer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("another computer on a shared home") << false << u"sur l’ordinateur « poste-voisin »"_s;
    QTest::newRow("this computer, an instance that does not answer") << true << u"sur cet ordinateur"_s;
}

void TestSingleInstance::lockedElsewhereWritesNothing()
{
    QFETCH(bool, thisComputer);
    QFETCH(QString, expected);
    Sandbox sandbox;
    // A live process of this computer that holds the lock but has no socket.
    QProcess sleeper;
    sleeper.start(u"sleep"_s, {u"60"_s});
    QVERIFY(sleeper.waitForStarted());
    const QByteArray lock =
        thisComputer ? QByteArray::number(sleeper.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8()
                           + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n'
                     : "4242\nKorvanelCalendar\nposte-voisin\n0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f\nboot\n"_ba;
    {
        QFile file(sandbox.lockPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lock);
    }

    ScriptedDialogs dialogs;
    SingleInstance blocked(sandbox.dataFolder());
    QCOMPARE(blocked.handOverOrClaim(), std::optional<int>(1));
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked.at(0).title, u"Planning déjà ouvert"_s);
    const QString text = dialogs.asked.at(0).text;
    QVERIFY2(text.contains(expected), qPrintable(text));
    QVERIFY(text.contains(u"Rien n’a été lu ni enregistré ici."_s));

    QCOMPARE(fileBytes(sandbox.lockPath()), lock);
    QCOMPARE(fileBytes(sandbox.planningPath()), planningBytes);
    QVERIFY(!QFileInfo::exists(sandbox.socketPath()));
    sleeper.kill();
    sleeper.waitForFinished();
}

QTEST_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
