#pragma once

#include <QAbstractButton>
#include <QFile>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>

// How a test answers a real message box: keys typed into it in order, or a
// click on the button with the given text.
struct AlertAnswer
{
    QList<Qt::Key> keys;
    QString click;
};
Q_DECLARE_METATYPE(AlertAnswer)

// Answers the next message box shown modally, from within the event loop that
// its exec() runs, once it has the keyboard focus. The flag it returns tells
// whether the answer closed the box: a box the answer leaves open, or one that
// never gets the focus, is closed after a few seconds so that the test fails
// instead of hanging.
inline std::shared_ptr<bool> answerNextAlert(const AlertAnswer& answer)
{
    auto answered = std::make_shared<bool>(false);
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, answered, waited] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* focused = QApplication::focusWidget();
        if (!box || !box->isVisible() || !focused || !box->isAncestorOf(focused)) {
            if (box && box->isVisible())
                box->activateWindow();
            if (++*waited > 500) {
                poll->deleteLater();
                if (box)
                    box->reject();
            }
            return;
        }
        poll->deleteLater();
        if (!answer.click.isEmpty()) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == answer.click)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        for (const Qt::Key key : answer.keys) {
            if (!box->isVisible())
                break;
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        *answered = !box->isVisible();
        if (box->isVisible())
            box->reject();
    });
    poll->start(10);
    return answered;
}

// The rows every deletion test runs on the real confirmation: only a click,
// or Tab to the destructive button and Space, deletes.
inline void addDeletionAnswerRows()
{
    QTest::addColumn<AlertAnswer>("answer");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("Return") << AlertAnswer{{Qt::Key_Return}, {}} << false;
    QTest::newRow("Enter") << AlertAnswer{{Qt::Key_Enter}, {}} << false;
    QTest::newRow("Escape") << AlertAnswer{{Qt::Key_Escape}, {}} << false;
    QTest::newRow("Tab then Return") << AlertAnswer{{Qt::Key_Tab, Qt::Key_Return}, {}} << false;
    QTest::newRow("Tab then Space") << AlertAnswer{{Qt::Key_Tab, Qt::Key_Space}, {}} << true;
    QTest::newRow("click") << AlertAnswer{{}, QStringLiteral("Supprimer")} << true;
}

// The inode of a file: a save replaces the file, so an unchanged inode means
// nothing was written.
inline ino_t fileInode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}
