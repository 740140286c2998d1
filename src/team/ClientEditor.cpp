/*
 * Fills the client sheet from a working copy and keeps the two in step. Name, e-mail, phone, notes
 * and logo are written into m_client as they are edited, while the rate is read from its field
 * only in saveClient(). Name and logo edits are also pushed to the banner, which previews the
 * card. The store is touched only by saveClient(), so closing the sheet any other way leaves the
 * stored client as it was.
 */
#include "team/ClientEditor.h"

#include "model/Store.h"
#include "team/ClientBanner.h"
#include "ui/AmountField.h"
#include "ui/EditorSheet.h"
#include "ui/GrowingTextEdit.h"
#include "ui/ImagePickerRow.h"
#include "team/ImageTools.h"
#include "ui/SheetForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>

QString ClientEditor::rateFieldText(const std::optional<double>& rate)
{
    return amountText(rate);
}

// saveClient() passes the working copy's rate as `previous`, so the fallback is the rate the sheet
// was opened with.
std::optional<double> ClientEditor::parseRate(const QString& text, const std::optional<double>& previous)
{
    return parseAmount(text, previous);
}

// The client is copied, so the caller's object may go away while the sheet is open. The store is
// kept by reference and must outlive the sheet.
ClientEditor::ClientEditor(Store& store, const Client& client, std::function<void(const Client&)> onSaved,
                           QWidget* parent)
    : QDialog(parent), m_store(store), m_client(client), m_onSaved(std::move(onSaved))
{
    setWindowTitle(QStringLiteral("Client"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(460, 450);

    m_name = new QLineEdit(m_client.name, this);
    m_email = new QLineEdit(m_client.email, this);
    m_phone = new QLineEdit(m_client.phone, this);
    m_rate = new AmountField(this);
    m_rate->setAmount(m_client.dailyRate);
    m_banner = new ClientBanner(m_client, this);
    m_banner->setFixedSize(130, 52);
    m_logo = new ImagePickerRow(QStringLiteral("Choisir un logo"), m_client.logo, cleanLogoImage, this);
    m_notes = new GrowingTextEdit(1, 3, this);
    {
        // Filling the field is not an edit, so textChanged stays silent here.
        const QSignalBlocker blocker(m_notes);
        m_notes->setPlainText(m_client.notes);
    }

    SheetForm form(this, QStringLiteral("Client"));
    form.addRow(QStringLiteral("Nom du client"), m_name);
    form.addRow(QStringLiteral("E-mail"), m_email);
    form.addRow(QStringLiteral("Téléphone"), m_phone);
    form.addRow(QStringLiteral("Tarif par jour (€ HT)"), m_rate);
    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(12);
    logoRow->addWidget(m_banner, 0, Qt::AlignVCenter);
    logoRow->addWidget(m_logo, 1, Qt::AlignVCenter);
    form.addRow(logoRow);
    form.addRow(QStringLiteral("Notes"), m_notes);

    const EditorToolbar toolbar = editorToolbar(this, QStringLiteral("Enregistrer"), [this] { saveClient(); });
    m_save = toolbar.confirm;
    m_cancel = toolbar.cancel;
    form.finish(toolbar.box);

    // textEdited fires for typing only, not for setText(). The copy is updated first because the
    // banner and updateSave() both read it.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_client.name = text;
        m_banner->setClient(m_client);
        updateSave();
    });
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& text) { m_client.email = text; });
    connect(m_phone, &QLineEdit::textEdited, this, [this](const QString& text) { m_client.phone = text; });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_client.notes = m_notes->toPlainText(); });
    connect(m_logo, &ImagePickerRow::dataEdited, this, [this](const std::optional<QByteArray>& logo) {
        m_client.logo = logo;
        m_banner->setClient(m_client);
    });
    // Needs m_save from the toolbar above. A new client has no name yet, so its sheet opens with
    // saving disabled.
    updateSave();
}

void ClientEditor::updateSave()
{
    m_save->setEnabled(!m_client.name.trimmed().isEmpty());
}

void ClientEditor::saveClient()
{
    // Checked again because saveClient() is public and can be called without the button.
    if (m_client.name.trimmed().isEmpty())
        return;
    m_client.name = m_client.name.trimmed();
    // Read when saving, so that a rate typed without Return is kept.
    m_client.dailyRate = parseRate(m_rate->text(), m_client.dailyRate);
    // The store comes before the callback, so onSaved runs once the client has been handed over.
    m_store.upsertClient(m_client);
    if (m_onSaved)
        m_onSaved(m_client);
    accept();
}
