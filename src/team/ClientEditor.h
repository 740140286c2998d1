#pragma once

#include "model/Client.h"

#include <QDialog>

#include <functional>
#include <optional>

class AmountField;
class ClientBanner;
class GrowingTextEdit;
class ImagePickerRow;
class QLineEdit;
class QPushButton;
class Store;

// The sheet that creates or edits one client on a working copy. "Enregistrer"
// (disabled while the trimmed name is empty) trims the name, upserts the client
// into the store, which saves, calls `onSaved` and closes; "Annuler" drops the copy.
class ClientEditor : public QDialog
{
    Q_OBJECT

public:
    ClientEditor(Store& store, const Client& client, std::function<void(const Client&)> onSaved = {},
                 QWidget* parent = nullptr);

    const Client& workingCopy() const { return m_client; }

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* phoneField() const { return m_phone; }
    AmountField* rateField() const { return m_rate; }
    GrowingTextEdit* notesField() const { return m_notes; }
    ImagePickerRow* logoRow() const { return m_logo; }
    ClientBanner* banner() const { return m_banner; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The rate field's text for a rate: the locale's plain decimal form.
    static QString rateFieldText(const std::optional<double>& rate);
    // The rate a field text stands for: nothing for an empty text; `previous` for
    // a text that is no finite number of the current locale.
    static std::optional<double> parseRate(const QString& text, const std::optional<double>& previous);

    void saveClient();

private:
    void updateSave();

    Store& m_store;
    Client m_client;
    std::function<void(const Client&)> m_onSaved;
    QLineEdit* m_name;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    AmountField* m_rate;
    GrowingTextEdit* m_notes;
    ClientBanner* m_banner;
    ImagePickerRow* m_logo;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
