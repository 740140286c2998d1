#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

// File choosers and alerts behind one small interface, so that tests can answer
// them. Screens call Dialogs::instance(); a test installs its own answers with
// Dialogs::setInstance().
class Dialogs
{
public:
    struct Button
    {
        enum class Role { normal, cancel, destructive };
        QString text;
        Role role = Role::normal;
    };

    virtual ~Dialogs() = default;

    // The dialogs in use: the installed ones, or the real ones.
    static Dialogs& instance();
    // Installs dialogs (not owned); nullptr goes back to the real ones.
    static void setInstance(Dialogs* dialogs);

    // The real choosers start in the user's home folder, then in the folder of
    // the last file chosen.
    // One existing file, or "" when cancelled. `filters` are name filters such
    // as "Images PNG ou JPEG (*.png *.jpg *.jpeg)".
    virtual QString openFile(QWidget* parent, const QString& title, const QStringList& filters) = 0;

    // A path to write, or "" when cancelled. A name typed without extension
    // gets `defaultSuffix` (when not empty) before the dialog asks whether to
    // replace an existing file, so the question is about the file written.
    // `chosenFilter`, when given, receives the index in `filters` of the type
    // the user chose.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                             const QStringList& filters, const QString& defaultSuffix = QString(),
                             int* chosenFilter = nullptr) = 0;

    // An alert with one "OK" button; returns when it is dismissed.
    virtual void inform(QWidget* parent, const QString& title, const QString& text) = 0;

    // An alert with the given buttons, in order; returns the index of the button
    // pressed. Dismissing it otherwise (Escape, closing) answers the cancel
    // button's index, or -1 when there is none. With a destructive button,
    // Return answers the cancel button too, wherever the focus is.
    virtual int ask(QWidget* parent, const QString& title, const QString& text, const QList<Button>& buttons) = 0;

    // A message box laid out as an alert: the title in bold, the text under it
    // shown as plain text; no buttons yet. Used by the real dialogs and by
    // alerts that stay open while their text changes.
    static QMessageBox* makeAlert(QWidget* parent, const QString& title, const QString& text);
    // Replaces the text of an alert made by makeAlert().
    static void setAlertText(QMessageBox* alert, const QString& text);
};
