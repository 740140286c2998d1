#include "platform/Dialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The real file choosers, answered from within their own event loop.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void choosersStartAtHomeThenInTheLastFolder();

private:
    QTemporaryDir m_home;
};

namespace {

// Runs `answer` on the next file dialog shown modally. It gives up after a
// minute, not after a count of ticks: on a loaded machine the chooser takes
// seconds to list its folder, and a poll that gave up leaves it open for ever.
void answerNextFileDialog(std::function<void(QFileDialog*)> answer)
{
    auto* poll = new QTimer(qApp);
    const QDeadlineTimer deadline(60000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, deadline] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (deadline.hasExpired())
                poll->deleteLater();
            return;
        }
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(10);
}

} // namespace

void TestDialogs::initTestCase()
{
    QVERIFY(m_home.isValid());
    // On Unix QDir::homePath() reads HOME, so the choosers see the temporary folder and not the
    // real home. The next line confirms it.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QCOMPARE(QDir::homePath(), QDir(m_home.path()).absolutePath());
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Images/Logos")));
    QFile picture(m_home.filePath(QStringLiteral("Images/Logos/acme.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    // Not a valid image, but the chooser only needs an existing file with a matching name.
    picture.write("png");
}

void TestDialogs::choosersStartAtHomeThenInTheLastFolder()
{
    // Tests run from the build folder: the first chooser must not start there.
    QVERIFY(QDir::currentPath() != QDir::homePath());
    const QStringList filters{QStringLiteral("Images PNG (*.png)")};
    const QString logos = m_home.filePath(QStringLiteral("Images/Logos"));
    QString firstFolder;
    // Capturing a local by reference works because openFile() returns only after the dialog has
    // been answered.
    answerNextFileDialog([&firstFolder, logos](QFileDialog* dialog) {
        firstFolder = dialog->directory().absolutePath();
        dialog->selectFile(QDir(logos).filePath(QStringLiteral("acme.png")));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
    });
    const QString chosen = Dialogs::instance().openFile(nullptr, QStringLiteral("Choisir un logo"), filters);
    QCOMPARE(firstFolder, QDir::homePath());
    QCOMPARE(chosen, QDir(logos).filePath(QStringLiteral("acme.png")));

    // The next chooser, for opening or for saving, starts where the last file was.
    QString openFolder;
    answerNextFileDialog([&openFolder](QFileDialog* dialog) {
        openFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    // A cancelled chooser returns an empty string.
    QCOMPARE(Dialogs::instance().openFile(nullptr, QStringLiteral("Importer"), filters), QString());
    QCOMPARE(openFolder, logos);

    QString saveFolder;
    QString suggested;
    answerNextFileDialog([&saveFolder, &suggested](QFileDialog* dialog) {
        saveFolder = dialog->directory().absolutePath();
        // The name is that of the line edit inside Qt's own dialog. If it is not found, suggested
        // stays empty and the last comparison fails.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            suggested = name->text();
        dialog->reject();
    });
    Dialogs::instance().saveFile(nullptr, QStringLiteral("Exporter"), QStringLiteral("Planning.png"), filters);
    // Still the logo's folder, although the chooser in between was cancelled.
    QCOMPARE(saveFolder, logos);
    QCOMPARE(suggested, QStringLiteral("Planning.png"));
}

QTEST_MAIN(TestDialogs)
#include "TestDialogs.moc"
