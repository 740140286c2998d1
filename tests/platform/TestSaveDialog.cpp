/*
 * Drives the real save dialog as a user would and checks the path it gives back: a bare name gains
 * the suffix, and replacing an existing file first asks about the final name. Since saveFile only
 * returns once the dialog is closed, each test queues its step with whenModal beforehand. The step
 * then types into the dialog while saveFile waits, and the checks follow its return.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `step` on the modal window once it is up.
void whenModal(std::function<void(QWidget*)> step)
{
    // The timer fires only when an event loop runs, here the dialog's own. The step is copied
    // because this function has returned by then.
    QTimer::singleShot(0, [step] {
        QWidget* modal = nullptr;
        if (QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, 3000))
            step(modal);
    });
}

} // namespace

class TestSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void typedNameGetsTheSuffix_data();
    void typedNameGetsTheSuffix();
    void replacingAsksAboutTheFinalName();
};

void TestSaveDialog::typedNameGetsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << QStringLiteral("planning") << QStringLiteral("planning.png");
    QTest::newRow("extension kept") << QStringLiteral("planning.png") << QStringLiteral("planning.png");
}

void TestSaveDialog::typedNameGetsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    QString suggested;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Read the prefilled name before setText overwrites it.
        suggested = name->text();
        dialog->setDirectory(dir.path());
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString path = Dialogs::instance().saveFile(nullptr, QStringLiteral("Exporter le planning"),
                                                      QStringLiteral("Disponibilité_Jean_Korvanel.png"),
                                                      {QStringLiteral("Image PNG (*.png)")}, QStringLiteral("png"));
    QCOMPARE(suggested, QStringLiteral("Disponibilité_Jean_Korvanel.png"));
    QCOMPARE(path, dir.filePath(saved));
}

void TestSaveDialog::replacingAsksAboutTheFinalName()
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("planning.png")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString question;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        dialog->setDirectory(dir.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(QStringLiteral("planning"));
        // Queued before Return is pressed, because that key press opens the question and does not
        // come back until it is answered.
        whenModal([&](QWidget* box) {
            if (auto* ask = qobject_cast<QMessageBox*>(box)) {
                question = ask->text();
                ask->button(QMessageBox::No)->click();
            }
            // Answering No leaves the file dialog open and saveFile waiting. Rejecting from a
            // timer lets the question close first.
            QTimer::singleShot(0, dialog, &QFileDialog::reject);
        });
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString path = Dialogs::instance().saveFile(nullptr, QStringLiteral("Exporter le planning"),
                                                      QStringLiteral("x.png"), {QStringLiteral("Image PNG (*.png)")},
                                                      QStringLiteral("png"));
    // If no message box was met, the text is still empty and this fails.
    QVERIFY2(question.contains(QStringLiteral("planning.png")), qPrintable(question));
    // Declined: nothing chosen, the file left alone.
    QCOMPARE(path, QString());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("planning.png"))));
}

QTEST_MAIN(TestSaveDialog)
#include "TestSaveDialog.moc"
