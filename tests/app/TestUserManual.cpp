#include "support/FakeXdgEmail.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "platform/PrivateTempFolder.h"
#include "app/UserManual.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat status
    {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return 0;
    }
    return status.st_mode & 0777;
}

} // namespace

// The manual goes to a private folder under the temporary folder and is
// handed to xdg-open, replaced by a recorder here.
class TestUserManual : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;
    std::unique_ptr<FakeXdgEmail> m_opener;
    ScriptedDialogs m_dialogs;

    // The paths opened so far, waiting for the runs started.
    QStringList opened(int runs)
    {
        QStringList paths;
        if (!QTest::qWaitFor([&] { return m_opener->exited() >= runs; }))
            return paths;
        for (const QStringList& call : m_opener->calls())
            paths.append(call.value(0));
        return paths;
    }

private slots:
    void initTestCase()
    {
        // Everything this test writes lands in its own temporary folder.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        QCOMPARE(QDir::tempPath(), QDir(m_temp.path()).canonicalPath());
    }

    void init() { m_opener = std::make_unique<FakeXdgEmail>(QStringLiteral("xdg-open")); }
    void cleanup()
    {
        QCoreApplication::processEvents();
        m_opener.reset();
        m_dialogs.asked.clear();
    }

    void theManualIsARealDocument()
    {
        const QByteArray pdf = fileBytes(QStringLiteral(":/Notice"));
        QVERIFY(pdf.startsWith("%PDF-"));
        // A few pages, not a placeholder.
        QVERIFY(pdf.count("/Type /Page\n") >= 3);
    }

    void writesAPrivateCopyAndOpensIt()
    {
        openUserManual();
        const QStringList paths = opened(1);
        QCOMPARE(paths.size(), 1);
        const QString path = paths.first();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Notice KorvanelCalendar.pdf"));
        QVERIFY(path.startsWith(QDir::tempPath() + QLatin1Char('/')));
        QCOMPARE(modeOf(QFileInfo(path).path()), mode_t(0700));
        QCOMPARE(fileBytes(path), fileBytes(QStringLiteral(":/Notice")));
    }

    void openingTwiceRewritesTheSameFile()
    {
        openUserManual();
        const QString path = opened(1).value(0);
        {
            QFile damaged(path);
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("damaged");
        }
        openUserManual();
        const QStringList paths = opened(2);
        QCOMPARE(paths, QStringList({path, path}));
        QCOMPARE(fileBytes(path), fileBytes(QStringLiteral(":/Notice")));
    }

    // A folder under the expected name that others may enter is not used.
    void aFolderOthersCanEnterIsNotUsed()
    {
        const std::optional<QString> used = privateTempFolder();
        QVERIFY(used);
        QVERIFY(QDir(*used).removeRecursively());
        QVERIFY(QDir().mkdir(*used));
        QVERIFY(::chmod(QFile::encodeName(*used).constData(), 0777) == 0);

        const std::optional<QString> replacement = privateTempFolder();
        QVERIFY(replacement);
        QVERIFY(*replacement != *used);
        QCOMPARE(modeOf(*replacement), mode_t(0700));

        openUserManual();
        QVERIFY(opened(1).value(0).startsWith(*replacement + QLatin1Char('/')));
        QVERIFY(!QFile::exists(*used + QStringLiteral("/Notice KorvanelCalendar.pdf")));
    }

    // With no application for PDF files, xdg-open fails and the user is told
    // where the manual is; a viewer that opens it raises nothing.
    void anAlertSaysWhenNothingOpenedTheManual_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("alerted");
        QTest::newRow("opened") << 0 << false;
        QTest::newRow("no application for PDF files") << 3 << true;
        QTest::newRow("the application failed") << 4 << true;
    }

    void anAlertSaysWhenNothingOpenedTheManual()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, alerted);
        m_opener->setExit(exitCode);
        openUserManual();
        const QString path = opened(1).value(0);
        QVERIFY(!path.isEmpty());
        if (alerted) {
            QTRY_COMPARE(m_dialogs.asked.size(), 1);
            QCOMPARE(m_dialogs.asked.first().title, QStringLiteral("Notice d’utilisation"));
            QCOMPARE(m_dialogs.asked.first().text, userManualNotOpenedText(path));
            QVERIFY(m_dialogs.asked.first().text.endsWith(QLatin1Char('\n') + path));
        } else {
            QTest::qWait(100);
            QVERIFY(m_dialogs.asked.isEmpty());
        }
    }

    void anAlertSaysWhenNoOpenerIsInstalled()
    {
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", QFile::encodeName(empty.path()));
        openUserManual();
        qputenv("PATH", path);
        QTRY_COMPARE(m_dialogs.asked.size(), 1);
        QVERIFY(m_dialogs.asked.first().text.endsWith(QStringLiteral("/Notice KorvanelCalendar.pdf")));
    }
};

QTEST_MAIN(TestUserManual)
#include "TestUserManual.moc"
