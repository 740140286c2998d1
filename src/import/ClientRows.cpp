#include "import/ClientRows.h"

#include "import/KeyedName.h"
#include "text/Unicode.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <map>
#include <optional>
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

// The keys of the working list of a merge, sorted: the keys that begin with a key
// lie in one range after it, and the keys it begins with are found by walking down
// from it (each step shortens the part of it still to search), so a match costs a
// few lookups whatever the number of clients and the length of the name.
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
        // A key that begins with this one is longer than any key this one begins
        // with, so the longest of them wins when there is one.
        qsizetype best = -1;
        qsizetype bestLength = -1;
        if (name.length >= 3) {
            for (auto it = m_entries.upper_bound(name.key); it != m_entries.end() && it->first.startsWith(name.key);
                 ++it) {
                const qsizetype index = *it->second.indices.begin();
                if ((it->second.length > bestLength || (it->second.length == bestLength && index < best))
                    && startsWithWholeCharacters(it->first, name.key)) {
                    best = index;
                    bestLength = it->second.length;
                }
            }
        }
        if (best >= 0)
            return best;
        const Entry* prefix = longestPrefix(name.key);
        return prefix ? *prefix->indices.begin() : -1;
    }

private:
    struct Entry
    {
        qsizetype length = 0;
        std::set<qsizetype> indices; // clients of this key, in list order
    };

    // Keys compared as views, so that a part of a key is looked up without a copy.
    struct ViewLess
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a.compare(b) < 0; }
    };

    // The entry of the longest shorter key of at least 3 characters that begins
    // `key` and ends between two of its characters, or null.
    const Entry* longestPrefix(const QString& key) const
    {
        std::optional<QTextBoundaryFinder> boundaries;
        qsizetype limit = key.size() - 1; // the keys still sought are at most this long
        while (limit > 0) {
            const QStringView part = QStringView(key).left(limit);
            auto it = m_entries.upper_bound(part);
            if (it == m_entries.begin())
                return nullptr;
            --it; // the greatest key not above `part`
            const QString& candidate = it->first;
            const qsizetype common = commonPrefixLength(candidate, part);
            if (common < candidate.size()) {
                // Every key that begins `part` and sorts below the candidate also
                // begins its first `common` units.
                limit = common;
                continue;
            }
            if (it->second.length < 3)
                return nullptr; // the keys left are shorter still
            if (!boundaries)
                boundaries.emplace(QTextBoundaryFinder::Grapheme, key);
            boundaries->setPosition(candidate.size());
            if (boundaries->isAtBoundary())
                return &it->second;
            limit = candidate.size() - 1;
        }
        return nullptr;
    }

    static qsizetype commonPrefixLength(QStringView a, QStringView b)
    {
        const qsizetype size = std::min(a.size(), b.size());
        qsizetype i = 0;
        while (i < size && a[i] == b[i])
            ++i;
        return i;
    }

    std::map<QString, Entry, ViewLess> m_entries;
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
        const CellTable::Row row = table.row(r);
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
