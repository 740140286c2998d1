/*
 * Runs file choosers and alerts through Qt, and starts each chooser in the folder of the last file
 * chosen. Callers go through instance(), which hands out the installed replacement if there is one
 * and the real dialogs otherwise. An alert with buttons is laid out by makeAlert(), given its
 * buttons and key behaviour, run modally, then reduced to an index in the caller's list. The
 * folder and the installed pointer are plain globals without locking, so they belong to the GUI
 * thread.
 */
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

// Where the next chooser starts: the user's home folder, then the folder of
// the last file chosen during this run.
QString lastFolder;

QString startFolder()
{
    return lastFolder.isEmpty() ? QDir::homePath() : lastFolder;
}

QString remembered(const QString& path)
{
    // A cancelled chooser gives an empty path, which must leave the remembered folder as it was.
    if (!path.isEmpty()) {
        lastFolder = QFileInfo(path).absolutePath();
    }
    return path;
}

// The desktop's own choosers and Qt message boxes, modal to their window.
class SystemDialogs final : public Dialogs
{
public:
    QString openFile(QWidget* parent, const QString& title, const QStringList& filters) override
    {
        return remembered(
            QFileDialog::getOpenFileName(parent, title, startFolder(), filters.join(QStringLiteral(";;"))));
    }

    QString saveFile(QWidget* parent, const QString& title, const QString& suggestedName, const QStringList& filters,
                     const QString& defaultSuffix, int* chosenFilter) override
    {
        QFileDialog dialog(parent, title, startFolder(), filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's own dialog adds the suffix before its overwrite question; a
        // desktop chooser would ask about the name as typed.
        if (!defaultSuffix.isEmpty())
            dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.selectFile(suggestedName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return QString();
        }
        // indexOf() gives -1 when the dialog reports a filter that is not in the list; the caller
        // then gets 0, the first filter. A cancelled dialog returned earlier and leaves
        // *chosenFilter untouched.
        if (chosenFilter) {
            *chosenFilter = qMax(0, filters.indexOf(dialog.selectedNameFilter()));
        }
        return remembered(dialog.selectedFiles().constFirst());
    }

    void inform(QWidget* parent, const QString& title, const QString& text) override
    {
        // The single button has the cancel role so that Escape and closing the window dismiss the
        // alert as well.
        ask(parent, title, text, {Button{QStringLiteral("OK"), Button::Role::cancel}});
    }

    int ask(QWidget* parent, const QString& title, const QString& text, const QList<Button>& buttons) override
    {
        std::unique_ptr<QMessageBox> owned(makeAlert(parent, title, text));
        QMessageBox& box = *owned;
        // Kept in the caller's order, since the box arranges its buttons on screen by role and
        // desktop style; made[i] must go on matching buttons[i].
        QList<QAbstractButton*> made;
        for (const Button& button : buttons) {
            QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
            if (button.role == Button::Role::cancel) {
                role = QMessageBox::RejectRole;
            } else if (button.role == Button::Role::destructive) {
                role = QMessageBox::DestructiveRole;
            }
            made.append(box.addButton(button.text, role));
        }
        // Worked out before the loop, because a cancel button may come before the destructive one
        // in the list.
        const bool destroys = std::any_of(buttons.begin(), buttons.end(), [](const Button& button) {
            return button.role == Button::Role::destructive;
        });
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            auto* pushButton = qobject_cast<QPushButton*>(made[i]);
            if (buttons[i].role == Button::Role::cancel) {
                box.setEscapeButton(made[i]);
                // Return never destroys data: it answers the cancel button.
                if (destroys && pushButton) {
                    box.setDefaultButton(pushButton);
                }
            } else if (buttons[i].role == Button::Role::destructive && pushButton) {
                // Not even with the focus on it: only a click or Space confirms.
                pushButton->setAutoDefault(false);
            }
        }
        box.exec();
        // Gives -1 when the clicked button is none of ours or there is none; the first cancel
        // button is then looked up as the answer.
        const qsizetype pressed = made.indexOf(box.clickedButton());
        if (pressed >= 0) {
            return int(pressed);
        }
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons[i].role == Button::Role::cancel) {
                return int(i);
            }
        }
        return -1;
    }
};

Dialogs* installed = nullptr;

} // namespace

Dialogs& Dialogs::instance()
{
    static SystemDialogs system;
    return installed ? *installed : system;
}

void Dialogs::setInstance(Dialogs* dialogs)
{
    // Only the pointer is kept: the object must stay alive while installed, so call this with
    // nullptr before destroying it.
    installed = dialogs;
}

QMessageBox* Dialogs::makeAlert(QWidget* parent, const QString& title, const QString& text)
{
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    // Found by the object name Qt gives its own label. Were that name to change, the title would
    // merely lose its bold.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    setAlertText(box, text);
    return box;
}

void Dialogs::setAlertText(QMessageBox* alert, const QString& text)
{
    // The box creates its informative label when it first receives a text, so the lookup below has
    // to come after this call.
    alert->setInformativeText(text);
    // Messages carry file names and system texts: never read them as markup.
    if (auto* label = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(300);
    }
}
