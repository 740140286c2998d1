#pragma once

// The client merge by its plain rule, for comparing the merge's index against.

#include "model/ClientMerge.h"
#include "text/NameKey.h"
#include "text/Unicode.h"

#include <QList>

#include <utility>

// The merge by the plain rule: every client of the working list is tried in turn,
// an equal key first, then the longest key that matches by prefix.
inline ClientMerge mergeByScan(const QList<Client>& existing, const QList<Client>& imported, bool addNew)
{
    ClientMerge merge;
    merge.clients = existing;
    for (const Client& incoming : imported) {
        const QString key = nameKey(incoming.name);
        qsizetype at = -1;
        for (qsizetype i = 0; i < merge.clients.size() && at < 0 && !key.isEmpty(); ++i) {
            if (nameKey(merge.clients[i].name) == key)
                at = i;
        }
        if (at < 0 && !key.isEmpty()) {
            qsizetype bestLength = -1;
            for (qsizetype i = 0; i < merge.clients.size(); ++i) {
                const qsizetype length = graphemeCount(nameKey(merge.clients[i].name));
                if (length > bestLength && clientNamesMatch(merge.clients[i].name, incoming.name)) {
                    at = i;
                    bestLength = length;
                }
            }
        }
        if (at < 0) {
            if (addNew) {
                merge.clients.append(incoming);
                ++merge.added;
            }
            continue;
        }
        Client changed = merge.clients[at];
        for (auto [field, value] :
             {std::pair{&changed.email, incoming.email}, std::pair{&changed.phone, incoming.phone},
              std::pair{&changed.notes, incoming.notes}}) {
            if (field->isEmpty())
                *field = value;
        }
        if (!textEquals(changed.name, incoming.name)) {
            merge.renames.append({changed.name, incoming.name});
            changed.name = incoming.name;
        }
        changed.tiimeName.reset();
        if (changed == merge.clients[at]) {
            ++merge.unchanged;
        } else {
            merge.clients[at] = changed;
            ++merge.updated;
        }
    }
    return merge;
}
