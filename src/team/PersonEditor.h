#pragma once

#include "model/Person.h"

#include <QDialog>

class ImagePickerRow;
class QLineEdit;
class QPushButton;
class Store;

// The sheet that creates or edits a collaborator's contact card on a working
// copy. "Enregistrer" (disabled while the trimmed name or role is empty) trims
// the name and writes the edited fields back; "Annuler" drops the copy.
class PersonEditor : public QDialog
{
    Q_OBJECT

public:
    // The editor starts from a copy of `person`; the caller's value is never written.
    PersonEditor(Store& store, const Person& person, QWidget* parent = nullptr);

    const Person& workingCopy() const { return m_person; }

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* roleField() const { return m_role; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* phoneField() const { return m_phone; }
    ImagePickerRow* photoRow() const { return m_photo; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Replaces only the name, role, e-mail, phone and photo of the stored
    // collaborator with this id, so that days changed meanwhile elsewhere (a
    // period edit, a calendar synchronisation) are kept; a collaborator the store
    // does not hold is appended whole. Then saves and closes.
    void savePerson();

private:
    void updateSave();

    Store& m_store;
    Person m_person;
    QLineEdit* m_name;
    QLineEdit* m_role;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    ImagePickerRow* m_photo;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
