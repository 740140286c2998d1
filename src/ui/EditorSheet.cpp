#include "ui/EditorSheet.h"

#include "platform/SymbolIcon.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

EditorToolbar editorToolbar(QDialog* sheet, const QString& confirmText, std::function<void()> onConfirm)
{
    EditorToolbar toolbar;
    toolbar.box = new QDialogButtonBox(sheet);
    toolbar.cancel = toolbar.box->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    toolbar.confirm = toolbar.box->addButton(confirmText, QDialogButtonBox::AcceptRole);
    toolbar.cancel->setAutoDefault(false);
    toolbar.confirm->setAutoDefault(false);
    toolbar.confirm->setDefault(true);
    QObject::connect(toolbar.cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    QPushButton* confirm = toolbar.confirm;
    QObject::connect(confirm, &QPushButton::clicked, sheet, [confirm, onConfirm = std::move(onConfirm)] {
        if (confirm->isEnabled() && onConfirm)
            onConfirm();
    });
    return toolbar;
}

void plusLabel(QAbstractButton* button, const QString& title)
{
    button->setText(title);
    button->setIcon(SymbolIcon::icon(QStringLiteral("plus")));
}
