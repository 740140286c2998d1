#include "planning/ProviderField.h"

#include "model/Store.h"
#include "platform/SymbolIcon.h"
#include "team/ClientEditor.h"
#include "text/NameSort.h"
#include "ui/Mnemonics.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

ProviderField::ProviderField(Store& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(QStringLiteral("Nom du prestataire"));

    m_menu = new QMenu(this);
    m_button = new QToolButton(this);
    m_button->setAutoRaise(true);
    m_button->setIcon(SymbolIcon::icon(QStringLiteral("chevron.down.circle")));
    m_button->setIconSize(QSize(18, 18));
    m_button->setToolTip(QStringLiteral("Choisir un client"));
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_button->setMenu(m_menu);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_edit, 1, Qt::AlignVCenter);
    row->addWidget(m_button, 0, Qt::AlignVCenter);

    connect(m_edit, &QLineEdit::textEdited, this, &ProviderField::textEdited);
    // Built when it opens, so that a client added meanwhile is listed.
    connect(m_menu, &QMenu::aboutToShow, this, &ProviderField::rebuildMenu);
}

QString ProviderField::text() const
{
    return m_edit->text();
}

// An equal text returns early, which leaves the cursor and undo history as they are. The blocker
// also mutes the line edit's textChanged for anyone connected to it.
void ProviderField::setText(const QString& text)
{
    if (m_edit->text() == text)
        return;
    const QSignalBlocker blocker(m_edit);
    m_edit->setText(text);
}

// Emits even when the text is unchanged, so picking the name already shown still reaches the
// listeners.
void ProviderField::replaceText(const QString& text)
{
    setText(text);
    emit textEdited(text);
}

void ProviderField::rebuildMenu()
{
    m_menu->clear();
    for (const Client& client : sortClientsByName(m_store.clients())) {
        QAction* choice = m_menu->addAction(escapeMnemonics(client.name));
        const QString name = client.name;
        connect(choice, &QAction::triggered, this, [this, name] { replaceText(name); });
    }
    m_menu->addSeparator();
    QAction* create = m_menu->addAction(SymbolIcon::icon(QStringLiteral("plus")), QStringLiteral("Nouveau client…"));
    connect(create, &QAction::triggered, this, &ProviderField::createClient);
}

void ProviderField::createClient()
{
    // One editor at a time per field: the pointer becomes null by itself once the closed dialog is
    // deleted.
    if (m_editor)
        return;
    // The typed text is not copied: the editor starts on a blank client.
    m_newClient = Client{};
    // The editor belongs to the window: the field may go first (its panel
    // replaced), and the client is then saved without filling anything in.
    const QPointer<ProviderField> field(this);
    m_editor = new ClientEditor(
        m_store, *m_newClient,
        [field](const Client& saved) {
            if (field)
                field->replaceText(saved.name);
        },
        window());
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    // With the field as context, this connection ends if the field is destroyed first.
    connect(m_editor, &QDialog::finished, this, [this] { m_newClient.reset(); });
    // open() returns at once, so the result arrives only through the callback above.
    m_editor->open();
}

ClientEditor* ProviderField::clientEditor() const
{
    return m_editor;
}
