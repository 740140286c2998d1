/*
 * Runs openUserManual for real, but with TMPDIR pointing into a test folder and the handler for
 * file URLs replaced by a slot of this class. Each opened URL is appended to m_opened, and the
 * tests follow it to the written copy to compare its bytes, name and folder mode with what is
 * expected. The first opening test counts on an empty list, while later ones clear it themselves,
 * so the order of the slots matters.
 */
#include "support/FileBytes.h"
#include "platform/PrivateTempFolder.h"
#include "app/UserManual.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat status{};
    // lstat reports on a symbolic link itself and doesn't follow it, so a link in place of the
    // folder would not pass for one. A failed call gives 0, which can't equal the expected 0700.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return 0;
    }
    // The mask drops the file type and special bits: a folder with st_mode 040700 gives 0700.
    return status.st_mode & 0777;
}

} // namespace

// The manual goes to a private folder under the temporary folder and is
// handed to the desktop; the viewer is replaced by a recorder here.
class TestUserManual : public QObject
{
    Q_OBJECT

public slots:
    // A public slot, because QTest runs only private slots as tests; the URL handler finds it by
    // its name as text.
    void recordOpen(const QUrl& url) { m_opened.append(url); }

private:
    QTemporaryDir m_temp;
    QList<QUrl> m_opened;

private slots:
    void initTestCase()
    {
        // Everything this test writes lands in its own temporary folder.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        // Checked before anything is written: if tempPath still gave the real temporary folder,
        // the tests below would write and delete there.
        QCOMPARE(QDir::tempPath(), QDir(m_temp.path()).canonicalPath());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "recordOpen");
    }

    // The handler refers to this object, so it is removed while the object still exists.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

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
        QCOMPARE(m_opened.size(), 1);
        const QString path = m_opened.first().toLocalFile();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Notice KorvanelCalendar.pdf"));
        QVERIFY(path.startsWith(QDir::tempPath() + QLatin1Char('/')));
        // 0700 means that only the owner can list or enter the folder holding the copy.
        QCOMPARE(modeOf(QFileInfo(path).path()), mode_t(0700));
        QCOMPARE(fileBytes(path), fileBytes(QStringLiteral(":/Notice")));
    }

    void openingTwiceRewritesTheSameFile()
    {
        m_opened.clear();
        openUserManual();
        const QString path = m_opened.first().toLocalFile();
        {
            // The inner block closes the file, so the damaged content is on disk before the manual
            // is opened again.
            QFile damaged(path);
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write("damaged");
        }
        openUserManual();
        QCOMPARE(m_opened.size(), 2);
        // The same URL twice shows that the existing copy is replaced and that no second file is
        // made beside it.
        QCOMPARE(m_opened.at(1), m_opened.at(0));
        QCOMPARE(fileBytes(path), fileBytes(QStringLiteral(":/Notice")));
    }

    // A folder under the expected name that others may enter is not used.
    void aFolderOthersCanEnterIsNotUsed()
    {
        const std::optional<QString> used = privateTempFolder();
        QVERIFY(used);
        QVERIFY(QDir(*used).removeRecursively());
        QVERIFY(QDir().mkdir(*used));
        // The mode is set with chmod because mkdir's result is cut down by the umask, which would
        // usually take away the write permission for others.
        QVERIFY(::chmod(QFile::encodeName(*used).constData(), 0777) == 0);

        const std::optional<QString> replacement = privateTempFolder();
        QVERIFY(replacement);
        QVERIFY(*replacement != *used);
        QCOMPARE(modeOf(*replacement), mode_t(0700));

        m_opened.clear();
        openUserManual();
        // The manual must land in the same replacement folder that was just handed out, and no
        // copy may appear in the one open to others.
        QVERIFY(m_opened.first().toLocalFile().startsWith(*replacement + QLatin1Char('/')));
        QVERIFY(!QFile::exists(*used + QStringLiteral("/Notice KorvanelCalendar.pdf")));
    }
};

QTEST_MAIN(TestUserManual)
#include "TestUserManual.moc"
