#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QDialog;
class QDialogButtonBox;
class QPushButton;

// The buttons at the foot of every editor sheet.
struct EditorToolbar
{
    QDialogButtonBox* box = nullptr;
    QPushButton* cancel = nullptr;      // "Annuler": rejects the sheet, nothing else
    QPushButton* confirm = nullptr;     // the sheet's default button
    QPushButton* destructive = nullptr; // the optional third button, see addDestructiveButton
};

// Builds the toolbar into `sheet` (the caller places `box` in its layout) and
// makes `sheet` a window-modal dialog of its parent's window, without minimise
// and maximise buttons, opened over that window.
// "Annuler" rejects the sheet; the confirming button runs `onConfirm`. Keep the
// confirming button disabled with `confirm->setEnabled(false)` while its
// condition holds: a disabled default button is pressed neither by the mouse nor
// by Return.
EditorToolbar editorToolbar(QDialog* sheet, const QString& confirmText, std::function<void()> onConfirm);

// Adds the toolbar's third button, drawn as destructive and placed where the
// platform puts such buttons; it runs `onPress` while enabled and is never the
// default button.
void addDestructiveButton(EditorToolbar& toolbar, const QString& text, std::function<void()> onPress);

// The label of the add buttons: the title with the "plus" symbol.
void plusLabel(QAbstractButton* button, const QString& title);
