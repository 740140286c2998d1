#pragma once

#include "model/Client.h"
#include "model/ClientMerge.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ClientCard;
class ClientEditor;
class EmptyPanel;
class LazyCardGrid;
class QLabel;
class QPushButton;
class SearchCapsule;
class Store;

// The "Clients" screen: a searchable grid of client cards, the client editor
// for a new or an existing client, deletion after a confirmation, and the
// client import with its confirmation of what the merge will do.
class ClientsView : public QWidget
{
    Q_OBJECT

public:
    explicit ClientsView(Store& store, QWidget* parent = nullptr);

    // The clients whose name, e-mail and notes (joined by spaces) contain the
    // query, case-insensitively (accents count), sorted by name for the locale.
    static QList<Client> filteredClients(const QList<Client>& clients, const QString& query);
    QList<Client> filteredClients() const;
    static Client newClientDraft();

    QString query() const { return m_query; }
    SearchCapsule* searchBar() const { return m_search; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* newClientButton() const { return m_new; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    EmptyPanel* emptyPanel() const { return m_empty; }
    // The cards made for the clients shown near the visible part of the grid, in
    // order; the grid makes no others.
    QList<ClientCard*> cards() const;
    LazyCardGrid* grid() const { return m_grid; }
    // The editor sheet while it is open.
    ClientEditor* editor() const;

    // The import's state between the file and the confirmation.
    const std::optional<ClientMerge>& pendingMerge() const { return m_pendingMerge; }
    const QList<Client>& pendingIncoming() const { return m_pendingIncoming; }
    const std::optional<QString>& importMessage() const { return m_importMessage; }

    void openEditor(const Client& client);
    // Asks "Supprimer ce client ?" and deletes on "Supprimer".
    void confirmDelete(const Client& client);
    // The header button: chooses a file, reads it, then shows the message or the
    // confirmation.
    void startImport();
    // Reads and merges a chosen file: sets the pending merge, or the message.
    void importClients(const QString& path);
    void applyPendingMerge();
    void applyRenamesOnly();

private:
    void showImportOutcome();
    void sortClients();
    void filterClients();
    int cardHeight(int sortedIndex, int width);
    void updateHeader();

    Store& m_store;
    QString m_query;
    std::optional<ClientMerge> m_pendingMerge;
    QList<Client> m_pendingIncoming;
    std::optional<QString> m_importMessage;

    QLabel* m_subtitle;
    QPushButton* m_import;
    QPushButton* m_new;
    SearchCapsule* m_search;
    EmptyPanel* m_empty;
    LazyCardGrid* m_grid;
    // The clients in name order, the texts searched in them (made at the first
    // search), the indexes of those shown, and their card heights at one width.
    QList<Client> m_sorted;
    QStringList m_searched;
    QList<int> m_shown;
    QList<int> m_heights;
    int m_heightsWidth = -1;
    QPointer<ClientEditor> m_editor;
};
