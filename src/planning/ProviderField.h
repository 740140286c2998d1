#pragma once

#include "model/Client.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ClientEditor;
class QLineEdit;
class QMenu;
class QToolButton;
class Store;

// The provider of a day: free text, with a menu that fills in a known client's
// name or creates a new client through the client editor. It edits only its
// text; the panel showing it saves the day.
class ProviderField : public QWidget
{
    Q_OBJECT

public:
    explicit ProviderField(Store& store, QWidget* parent = nullptr);

    QString text() const;
    // Shows a text without emitting textEdited.
    void setText(const QString& text);

    // The client being created while the client editor is open.
    const std::optional<Client>& newClient() const { return m_newClient; }

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* menuButton() const { return m_button; }
    QMenu* menu() const { return m_menu; }
    ClientEditor* clientEditor() const;

signals:
    // The user changed the text: by typing, choosing a client or saving a new one.
    void textEdited(const QString& text);

private:
    void rebuildMenu();
    void createClient();
    void replaceText(const QString& text);

    Store& m_store;
    QLineEdit* m_edit;
    QToolButton* m_button;
    QMenu* m_menu;
    std::optional<Client> m_newClient;
    QPointer<ClientEditor> m_editor;
};
