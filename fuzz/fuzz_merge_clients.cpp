// The clients read from any file, merged into a list that shares beginnings with
// common names: the merge's index must give what the plain rule gives, and a
// merge never loses or reorders a client.
#include "../tests/import/PlainMerge.h"

#include "import/ClientRows.h"
#include "import/TableReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QList<Client>& existingClients()
{
    static const QList<Client> clients = [] {
        QList<Client> list;
        for (const QString& name : {QStringLiteral("Atelier"), QStringLiteral("Atelier Nord"), QStringLiteral("Prod"),
                                    QStringLiteral("Pr"), QStringLiteral("Café des Arts"), QStringLiteral("—"),
                                    QStringLiteral("abc\u0915"), QStringLiteral("Studio 1")}) {
            Client client;
            client.name = name;
            client.tiimeName = name.toUpper();
            list.append(client);
        }
        return list;
    }();
    return clients;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<Client> incoming =
        parseClients(readTable(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    const QList<Client>& existing = existingClients();
    for (const bool addNew : {true, false}) {
        const ClientMerge merge = mergeClients(existing, incoming, addNew);
        check(merge.clients.size() == existing.size() + merge.added);
        check(addNew || merge.added == 0);
        check(merge.added + merge.updated + merge.unchanged <= incoming.size());
        for (qsizetype i = 0; i < existing.size(); ++i)
            check(merge.clients[i].id == existing[i].id);
        // The plain rule tries every client for every name: small files only.
        if (incoming.size() <= 64) {
            const ClientMerge plain = mergeByScan(existing, incoming, addNew);
            check(merge.clients == plain.clients);
            check(merge.updated == plain.updated && merge.unchanged == plain.unchanged);
            check(merge.renames.size() == plain.renames.size());
            for (qsizetype i = 0; i < merge.renames.size(); ++i)
                check(merge.renames[i].oldName == plain.renames[i].oldName
                      && merge.renames[i].newName == plain.renames[i].newName);
        }
    }
    return 0;
}
