#include "team/ClientsView.h"

#include "ui/EmptyPanel.h"
#include "import/ClientRows.h"
#include "import/TableReader.h"
#include "model/Store.h"
#include "platform/Dialogs.h"
#include "platform/SymbolIcon.h"
#include "ui/LazyCardGrid.h"
#include "platform/ChosenFile.h"
#include "team/ClientCard.h"
#include "team/ClientEditor.h"
#include "team/ClientImport.h"
#include "ui/EditorSheet.h"
#include "ui/Buttons.h"
#include "ui/CardMenu.h"
#include "ui/Labels.h"
#include "ui/ScreenLayout.h"
#include "ui/SearchCapsule.h"
#include "text/NameSort.h"
#include "text/Unicode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What a client search looks in: name, e-mail and notes joined by spaces.
QString searchText(const Client& client)
{
    return nfc(client.name + QLatin1Char(' ') + client.email + QLatin1Char(' ') + client.notes);
}

// `needle` is the query already put in NFC; an empty one keeps everything.
bool matchesSearch(const QString& text, const QString& needle)
{
    return needle.isEmpty() || text.contains(needle, Qt::CaseInsensitive);
}

} // namespace

// Defined here because the QPointer has to cast to ClientEditor, which the header only declares.
// It returns null once the sheet is destroyed.
ClientEditor* ClientsView::editor() const
{
    return m_editor;
}

ClientsView::ClientsView(Store& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setWindowTitle(QStringLiteral("Clients"));
    // The cards draw their hover shadow and enlargement beyond their frame, so the
    // grid spreads over the column's padding by that room and the other rows are
    // padded back in: the cards still line up with the header and the search bar.
    const QMargins room = ClientCard::outset();
    QVBoxLayout* column = scrollingColumn(this, QMargins(room.left(), 0, room.right(), room.bottom()));
    column->setSpacing(qMax(0, column->spacing() - room.top()));
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(room.left(), 0, room.right(), 0);
    rows->setSpacing(22);
    column->addLayout(rows);

    m_subtitle = secondaryLabel(QString(), this);
    m_import = new QPushButton(SymbolIcon::icon(QStringLiteral("square.and.arrow.down")),
                               QStringLiteral("Importer (Tiime, CSV, Excel)"), this);
    makeBordered(m_import);
    m_new = new QPushButton(this);
    plusLabel(m_new, QStringLiteral("Nouveau client"));
    makeProminent(m_new);
    rows->addLayout(screenHeader(QStringLiteral("Vos clients"), m_subtitle, {m_import, m_new}, Qt::AlignBottom));

    m_search = new SearchCapsule(QStringLiteral("Rechercher un client"), this);
    rows->addWidget(m_search);

    m_empty =
        new EmptyPanel(QStringLiteral("Aucun client pour le moment"),
                       QStringLiteral("Ajoutez vos clients avec le bouton +."), QStringLiteral("building.2"), this);
    rows->addWidget(m_empty);

    LazyCardGrid::Source cards;
    cards.make = [this](QWidget* parent) {
        auto* card = new ClientCard(Client{}, parent);
        connect(card, &ClientCard::editRequested, this, [this, card] { openEditor(card->client()); });
        connect(card, &ClientCard::deleteRequested, this, [this, card] { confirmDelete(card->client()); });
        return card;
    };
    cards.bind = [this](QWidget* card, int index) {
        static_cast<ClientCard*>(card)->setClient(m_sorted[m_shown[index]]);
    };
    cards.height = [this](int index, int width) { return cardHeight(m_shown[index], width); };
    m_grid = new LazyCardGrid(220, 320, 18, 18, cards, this);
    m_grid->setItemOutset(room);
    m_grid->setContentsMargins(room);
    column->addWidget(m_grid);
    column->addStretch(1);

    connect(m_import, &QPushButton::clicked, this, &ClientsView::startImport);
    connect(m_new, &QPushButton::clicked, this, [this] { openEditor(newClientDraft()); });
    connect(m_search, &SearchCapsule::textEdited, this, [this](const QString& text) {
        m_query = text;
        filterClients();
    });
    connect(&m_store, &Store::clientsChanged, this, [this] {
        updateHeader();
        sortClients();
    });
    updateHeader();
    sortClients();
}

QList<ClientCard*> ClientsView::cards() const
{
    QList<ClientCard*> result;
    for (QWidget* card : m_grid->cards())
        result.append(static_cast<ClientCard*>(card));
    return result;
}

QList<Client> ClientsView::filteredClients(const QList<Client>& clients, const QString& query)
{
    QList<Client> kept;
    const QString needle = nfc(query);
    for (const Client& client : clients) {
        if (matchesSearch(searchText(client), needle))
            kept.append(client);
    }
    return sortClientsByName(kept);
}

QList<Client> ClientsView::filteredClients() const
{
    return filteredClients(m_store.clients(), m_query);
}

Client ClientsView::newClientDraft()
{
    return Client{};
}

// Both the count and the empty panel look at the whole store, not at the search: a query without a
// match leaves an empty grid, not the panel.
void ClientsView::updateHeader()
{
    m_subtitle->setText(QString::number(m_store.clients().size())
                        + QStringLiteral(" prestataires et sociétés pour lesquels vous travaillez."));
    m_empty->setVisible(m_store.clients().isEmpty());
}

// Sorting all the clients once and then keeping those that match gives the
// order of filteredClients(): the sort is stable.
void ClientsView::sortClients()
{
    m_sorted = sortClientsByName(m_store.clients());
    m_searched.clear();
    m_heights.fill(-1, m_sorted.size());
    filterClients();
}

void ClientsView::filterClients()
{
    m_shown.clear();
    m_shown.reserve(m_sorted.size());
    if (m_query.isEmpty()) {
        for (int i = 0; i < m_sorted.size(); ++i)
            m_shown.append(i);
    } else {
        if (m_searched.size() != m_sorted.size()) {
            m_searched.clear();
            m_searched.reserve(m_sorted.size());
            for (const Client& client : std::as_const(m_sorted))
                m_searched.append(searchText(client));
        }
        const QString needle = nfc(m_query);
        for (int i = 0; i < m_searched.size(); ++i) {
            if (matchesSearch(m_searched[i], needle))
                m_shown.append(i);
        }
    }
    m_grid->setCount(int(m_shown.size()));
}

int ClientsView::cardHeight(int sortedIndex, int width)
{
    if (width != m_heightsWidth) {
        m_heights.fill(-1, m_sorted.size());
        m_heightsWidth = width;
    }
    int& height = m_heights[sortedIndex];
    if (height < 0)
        height = ClientCard::heightFor(m_sorted[sortedIndex], width);
    return height;
}

// The editor copies the client, so the card it came from may be replaced while the sheet is open.
// No callback is passed, since the grid follows the store's signal.
void ClientsView::openEditor(const Client& client)
{
    openSheet(m_editor, [&] { return new ClientEditor(m_store, client, {}, this); });
}

void ClientsView::confirmDelete(const Client& client)
{
    // The reference usually points into a card, which rebuildCards() discards when the clients
    // change. Taking the id before the question means the card is not read after it.
    const QUuid id = client.id;
    if (confirmDeletion(this, QStringLiteral("Supprimer ce client ?"),
                        QStringLiteral("Les dates déjà renseignées gardent le nom du client.")))
        m_store.deleteClient(id);
}

void ClientsView::startImport()
{
    const QString path =
        Dialogs::instance().openFile(this, QStringLiteral("Importer des clients"), clientImportFilters());
    if (path.isEmpty())
        return;
    importClients(path);
    showImportOutcome();
}

void ClientsView::importClients(const QString& path)
{
    const ChosenFileRead read = readChosenFile(path, spreadsheetByteCap);
    if (!read.bytes) {
        m_importMessage = QStringLiteral("Impossible de lire le fichier : ") + read.description;
        return;
    }
    const QList<Client> incoming = parseClients(readTable(*read.bytes));
    if (incoming.isEmpty()) {
        m_importMessage = QStringLiteral("Aucun client trouvé dans ce fichier. Vérifiez qu’il contient une colonne "
                                         "« Nom » ou « Raison sociale ».");
        return;
    }
    // The rows are kept beside the merge because applyRenamesOnly() has to merge them again with
    // other settings.
    m_pendingIncoming = incoming;
    // Additions are allowed here, so the counts in the confirmation describe the full import.
    m_pendingMerge = mergeClients(m_store.clients(), incoming, true);
}

void ClientsView::showImportOutcome()
{
    if (m_importMessage) {
        const QString message = *m_importMessage;
        Dialogs::instance().inform(this, QStringLiteral("Import des clients"), message);
        m_importMessage.reset();
        return;
    }
    if (!m_pendingMerge)
        return;
    const int answer =
        Dialogs::instance().ask(this, QStringLiteral("Importer ces clients ?"), mergeSummary(m_pendingMerge),
                                {{QStringLiteral("Tout importer"), Dialogs::Button::Role::normal},
                                 {QStringLiteral("Renommer et compléter seulement"), Dialogs::Button::Role::normal},
                                 {QStringLiteral("Annuler"), Dialogs::Button::Role::cancel}});
    if (answer == 0)
        applyPendingMerge();
    else if (answer == 1)
        applyRenamesOnly();
    m_pendingMerge.reset();
}

void ClientsView::applyPendingMerge()
{
    if (m_pendingMerge)
        m_store.applyClientMerge(*m_pendingMerge);
    m_pendingMerge.reset();
}

void ClientsView::applyRenamesOnly()
{
    // The pending merge includes new clients, so it cannot be used here. A second merge, without
    // additions, is made against the store's current clients.
    m_store.applyClientMerge(mergeClients(m_store.clients(), m_pendingIncoming, false));
    m_pendingMerge.reset();
}
