#include "ui/EditorSheet.h"

#include "ui/Buttons.h"
#include "platform/SymbolIcon.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

// Runs `action` on a click only while `button` is enabled, so that a button
// disabled while the click was queued does nothing.
void runWhileEnabled(QPushButton* button, std::function<void()> action)
{
    // The button is sender and context alike, so the captured pointer cannot outlive the
    // connection. An empty action is skipped.
    QObject::connect(button, &QPushButton::clicked, button, [button, action = std::move(action)] {
        if (button->isEnabled() && action)
            action();
    });
}

} // namespace

EditorToolbar editorToolbar(QDialog* sheet, const QString& confirmText, std::function<void()> onConfirm)
{
    // A sheet belongs to its window: no minimise or maximise button, modal to
    // that window only, and Qt centres it over the window when it opens.
    sheet->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sheet->setWindowModality(Qt::WindowModal);
    EditorToolbar toolbar;
    toolbar.box = new QDialogButtonBox(sheet);
    toolbar.cancel = toolbar.box->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    toolbar.confirm = toolbar.box->addButton(confirmText, QDialogButtonBox::AcceptRole);
    toolbar.cancel->setAutoDefault(false);
    toolbar.confirm->setAutoDefault(false);
    toolbar.confirm->setDefault(true);
    QObject::connect(toolbar.cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    runWhileEnabled(toolbar.confirm, std::move(onConfirm));
    return toolbar;
}

void addDestructiveButton(EditorToolbar& toolbar, const QString& text, std::function<void()> onPress)
{
    toolbar.destructive = toolbar.box->addButton(text, QDialogButtonBox::DestructiveRole);
    // As above, focus must not make this button the one that Return presses.
    toolbar.destructive->setAutoDefault(false);
    makeDestructive(toolbar.destructive);
    runWhileEnabled(toolbar.destructive, std::move(onPress));
}

void plusLabel(QAbstractButton* button, const QString& title)
{
    button->setText(title);
    button->setIcon(SymbolIcon::icon(QStringLiteral("plus")));
}
