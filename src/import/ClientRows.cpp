#include "import/ClientRows.h"

#include "text/NameKey.h"
#include "text/Unicode.h"

namespace {

const QStringList nameAliases = {
    QStringLiteral("raison sociale"), QStringLiteral("nom de l'entreprise"), QStringLiteral("entreprise"),
    QStringLiteral("societe"), QStringLiteral("denomination"), QStringLiteral("nom du client"),
    QStringLiteral("client"), QStringLiteral("nom"), QStringLiteral("name"),
};
const QStringList emailAliases = {
    QStringLiteral("e-mail"), QStringLiteral("email"), QStringLiteral("mail"), QStringLiteral("courriel"),
};
const QStringList phoneAliases = {
    QStringLiteral("telephone"), QStringLiteral("tel"), QStringLiteral("mobile"), QStringLiteral("phone"),
};
const QStringList registrationAliases = {
    QStringLiteral("siren/siret"), QStringLiteral("siret"), QStringLiteral("siren"),
};
const QStringList cityAliases = {QStringLiteral("ville")};

// Both keys non-empty, and equal or one beginning the other with at least 3
// characters in the shorter.
bool keysMatchByPrefix(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    if (std::min(graphemeCount(a), graphemeCount(b)) < 3)
        return false;
    return a.startsWith(b) || b.startsWith(a);
}

qsizetype findMatch(const QList<Client>& clients, const QList<QString>& keys, const QString& key)
{
    // An empty key (a name of punctuation only) would match every other empty key:
    // "***" must not rename "—".
    if (key.isEmpty())
        return -1;
    const qsizetype exact = keys.indexOf(key);
    if (exact >= 0)
        return exact;
    qsizetype best = -1;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        if (keysMatchByPrefix(keys.at(i), key) && (best < 0 || graphemeCount(keys.at(i)) > graphemeCount(keys.at(best))))
            best = i;
    }
    return best;
}

void completeIfEmpty(QString& field, const QString& imported)
{
    if (field.isEmpty() && !imported.isEmpty())
        field = imported;
}

} // namespace

QList<Client> parseClients(const CellTable& table)
{
    if (table.isEmpty())
        return {};
    const QStringList keys = headerKeys(table.first());
    const auto nameColumn = findColumn(nameAliases, keys);
    // Without a recognised name header the first row is data too, so none of its
    // cells may be taken for a header ("Atelier Nord" holds "tel").
    std::optional<qsizetype> emailColumn, phoneColumn, registrationColumn, cityColumn;
    if (nameColumn) {
        emailColumn = findColumn(emailAliases, keys);
        phoneColumn = findColumn(phoneAliases, keys);
        registrationColumn = findColumn(registrationAliases, keys);
        cityColumn = findColumn(cityAliases, keys);
    }

    QList<Client> clients;
    for (qsizetype r = nameColumn ? 1 : 0; r < table.size(); ++r) {
        const QStringList& row = table.at(r);
        const QString name = cellText(row, nameColumn.value_or(0));
        if (name.isEmpty())
            continue;
        QStringList notes;
        const QString registration = cellText(row, registrationColumn);
        if (!registration.isEmpty())
            notes.append(QStringLiteral("SIREN/SIRET ") + registration);
        const QString city = cellText(row, cityColumn);
        if (!city.isEmpty())
            notes.append(city);
        Client client;
        client.name = name;
        client.email = cellText(row, emailColumn);
        client.phone = cellText(row, phoneColumn);
        client.notes = notes.join(QStringLiteral(" · "));
        clients.append(client);
    }
    return clients;
}

ClientMerge mergeClients(const QList<Client>& existing, const QList<Client>& imported, bool addNew)
{
    ClientMerge merge;
    merge.clients = existing;
    QList<QString> keys;
    keys.reserve(existing.size());
    for (const Client& client : existing)
        keys.append(nameKey(client.name));

    for (const Client& incoming : imported) {
        const QString key = nameKey(incoming.name);
        const qsizetype index = findMatch(merge.clients, keys, key);
        if (index < 0) {
            if (addNew) {
                merge.clients.append(incoming);
                keys.append(key);
                ++merge.added;
            }
            continue;
        }
        const Client& before = merge.clients.at(index);
        Client changed = before;
        completeIfEmpty(changed.email, incoming.email);
        completeIfEmpty(changed.phone, incoming.phone);
        completeIfEmpty(changed.notes, incoming.notes);
        if (!textEquals(changed.name, incoming.name)) {
            merge.renames.append({changed.name, incoming.name});
            changed.name = incoming.name;
        }
        changed.tiimeName.reset();
        if (changed == before) {
            ++merge.unchanged;
        } else {
            merge.clients[index] = changed;
            keys[index] = nameKey(changed.name);
            ++merge.updated;
        }
    }
    return merge;
}
