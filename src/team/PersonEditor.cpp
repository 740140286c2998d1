/*
 * Edits a contact on a private copy and writes it to the store in one step on saving. Each field
 * updates the copy as it changes, and the two required ones also refresh the save button. Saving
 * merges the edited fields into the stored person if there is one and adds the copy otherwise,
 * then closes the sheet.
 */
#include "team/PersonEditor.h"

#include "model/Store.h"
#include "ui/EditorSheet.h"
#include "ui/ImagePickerRow.h"
#include "team/ImageTools.h"
#include "ui/SheetForm.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

PersonEditor::PersonEditor(Store& store, const Person& person, QWidget* parent)
    : QDialog(parent), m_store(store), m_person(person)
{
    setWindowTitle(QStringLiteral("Contact"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(460, 400);

    m_name = new QLineEdit(m_person.name, this);
    m_role = new QLineEdit(m_person.role, this);
    m_email = new QLineEdit(m_person.email, this);
    m_phone = new QLineEdit(m_person.phone, this);
    // The row receives the reduction as a function, so this class decides the size limit of 256
    // pixels; the result comes back through dataEdited.
    m_photo = new ImagePickerRow(
        QStringLiteral("Choisir une image"), m_person.photo,
        [](const QByteArray& bytes) { return thumbnailPNG(bytes, photoMaxPixelSize); }, this);

    SheetForm form(this, QStringLiteral("Contact"));
    form.addRow(QStringLiteral("Nom complet"), m_name);
    form.addRow(QStringLiteral("Métier / spécialité"), m_role);
    form.addRow(QStringLiteral("E-mail"), m_email);
    form.addRow(QStringLiteral("Téléphone"), m_phone);
    form.addRow(m_photo);

    const EditorToolbar toolbar = editorToolbar(this, QStringLiteral("Enregistrer"), [this] { savePerson(); });
    m_save = toolbar.confirm;
    m_cancel = toolbar.cancel;
    form.finish(toolbar.box);

    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_person.name = text;
        updateSave();
    });
    connect(m_role, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_person.role = text;
        updateSave();
    });
    // E-mail and phone are optional, so their handlers leave the save button alone.
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& text) { m_person.email = text; });
    connect(m_phone, &QLineEdit::textEdited, this, [this](const QString& text) { m_person.phone = text; });
    connect(m_photo, &ImagePickerRow::dataEdited, this,
            [this](const std::optional<QByteArray>& photo) { m_person.photo = photo; });
    // Sets the button's first state, since the fields were filled before anything was connected.
    // It needs `m_save` from the toolbar above.
    updateSave();
}

void PersonEditor::updateSave()
{
    m_save->setEnabled(!m_person.name.trimmed().isEmpty() && !m_person.role.trimmed().isEmpty());
}

void PersonEditor::savePerson()
{
    // Repeats the test of updateSave because the method is public and can be called without the
    // button.
    if (m_person.name.trimmed().isEmpty() || m_person.role.trimmed().isEmpty())
        return;
    // Only the name is trimmed; a role typed as " Chef " passes the test and keeps its spaces.
    m_person.name = m_person.name.trimmed();
    const Person edited = m_person;
    // The fields are copied one by one instead of assigning the whole person. A field added to the
    // sheet must be added here too, or its edits are lost for people already stored.
    const bool found = m_store.editPerson(edited.id, [&edited](Person& stored) {
        stored.name = edited.name;
        stored.role = edited.role;
        stored.email = edited.email;
        stored.phone = edited.phone;
        stored.photo = edited.photo;
    });
    if (found)
        m_store.save();
    else
        m_store.upsertPerson(edited);
    accept();
}
