#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The desktop's own choosers and Qt message boxes, modal to their window.
class SystemDialogs final : public Dialogs
{
public:
    QString openFile(QWidget* parent, const QString& title, const QStringList& filters) override
    {
        return QFileDialog::getOpenFileName(parent, title, QString(), filters.join(QStringLiteral(";;")));
    }

    QString saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                     const QStringList& filters, int* chosenFilter) override
    {
        QString selected = filters.value(0);
        const QString path = QFileDialog::getSaveFileName(parent, title, suggestedName,
                                                          filters.join(QStringLiteral(";;")), &selected);
        if (chosenFilter) {
            *chosenFilter = qMax(0, filters.indexOf(selected));
        }
        return path;
    }

    void inform(QWidget* parent, const QString& title, const QString& text) override
    {
        ask(parent, title, text, {Button{QStringLiteral("OK"), Button::Role::cancel}});
    }

    int ask(QWidget* parent, const QString& title, const QString& text, const QList<Button>& buttons) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(title);
        box.setInformativeText(text);
        box.setIcon(QMessageBox::NoIcon);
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
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons[i].role == Button::Role::cancel) {
                box.setEscapeButton(made[i]);
            }
        }
        box.exec();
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
    installed = dialogs;
}
