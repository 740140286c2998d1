#include "import/ClientRows.h"

#include "import/KeyedName.h"
#include "text/Unicode.h"

#include <QTextBoundaryFinder>

#include <map>
#include <set>

namespace {

const QStringList nameAliases = {
    QStringLiteral("raison sociale"), QStringLiteral("nom de l'entreprise"),
    QStringLiteral("entreprise"),     QStringLiteral("societe"),
    QStringLiteral("denomination"),   QStringLiteral("nom du client"),
    QStringLiteral("client"),         QStringLiteral("nom"),
    QStringLiteral("name"),
};
const QStringList emailAliases = {
    QStringLiteral("e-mail"),
    QStringLiteral("email"),
    QStringLiteral("mail"),
    QStringLiteral("courriel"),
};
const QStringList phoneAliases = {
    QStringLiteral("telephone"),
    QStringLiteral("tel"),
    QStringLiteral("mobile"),
    QStringLiteral("phone"),
};
const QStringList registrationAliases = {
    QStringLiteral("siren/siret"),
    QStringLiteral("siret"),
    QStringLiteral("siren"),
};
const QStringList cityAliases = {QStringLiteral("ville")};

// The keys of the working list of a merge. Sorted, so that the keys that begin
// with a key lie in one range and the keys it begins with are found by looking up
// its prefixes: a match costs a few lookups instead of a pass over every client.
class KeyIndex
{
public:
    void add(const KeyedName& name, qsizetype index)
    {
        if (name.key.isEmpty())
            return;
        Entry& entry = m_entries[name.key];
        entry.length = name.length;
        entry.indices.insert(index);
    }

    void remove(const QString& key, qsizetype index)
    {
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return;
        it->second.indices.erase(index);
        if (it->second.indices.empty())
            m_entries.erase(it);
    }

    // The first client of the same key, else the client of the longest key that
    // matches by prefix (the earliest among equals); −1 when none does.
    qsizetype find(const KeyedName& name) const
    {
        // An empty key (a name of punctuation only) would match every other empty
        // key: "***" must not rename "—".
        if (name.key.isEmpty())
            return -1;
        if (const auto exact = m_entries.find(name.key); exact != m_entries.end())
            return *exact->second.indices.begin();
        qsizetype best = -1;
        qsizetype bestLength = -1;
        const auto consider = [&](const Entry& entry) {
            const qsizetype index = *entry.indices.begin();
            if (entry.length > bestLength || (entry.length == bestLength && index < best)) {
                best = index;
                bestLength = entry.length;
            }
        };
        if (name.length >= 3) {
            for (auto it = m_entries.upper_bound(name.key); it != m_entries.end() && it->first.startsWith(name.key);
                 ++it) {
                if (startsWithWholeCharacters(it->first, name.key))
                    consider(it->second);
            }
        }
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name.key);
        while (finder.toNextBoundary() != -1 && finder.position() < name.key.size()) {
            const auto it = m_entries.find(name.key.left(finder.position()));
            if (it != m_entries.end() && it->second.length >= 3)
                consider(it->second);
        }
        return best;
    }

private:
    struct Entry
    {
        qsizetype length = 0;
        std::set<qsizetype> indices; // clients of this key, in list order
    };
    std::map<QString, Entry> m_entries;
};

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
    KeyIndex index;
    for (const Client& client : existing) {
        const KeyedName name = KeyedName::of(client.name);
        index.add(name, keys.size());
        keys.append(name.key);
    }

    for (const Client& incoming : imported) {
        const KeyedName name = KeyedName::of(incoming.name);
        const qsizetype at = index.find(name);
        if (at < 0) {
            if (addNew) {
                index.add(name, merge.clients.size());
                merge.clients.append(incoming);
                keys.append(name.key);
                ++merge.added;
            }
            continue;
        }
        const Client& before = merge.clients.at(at);
        Client changed = before;
        completeIfEmpty(changed.email, incoming.email);
        completeIfEmpty(changed.phone, incoming.phone);
        completeIfEmpty(changed.notes, incoming.notes);
        if (!textEquals(changed.name, incoming.name)) {
            merge.renames.append({changed.name, incoming.name});
            changed.name = incoming.name;
            if (name.key != keys.at(at)) {
                index.remove(keys.at(at), at);
                index.add(name, at);
                keys[at] = name.key;
            }
        }
        changed.tiimeName.reset();
        if (changed == before) {
            ++merge.unchanged;
        } else {
            merge.clients[at] = changed;
            ++merge.updated;
        }
    }
    return merge;
}
