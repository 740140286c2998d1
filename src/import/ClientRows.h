#pragma once

#include "import/TableReader.h"
#include "model/Client.h"
#include "model/ClientMerge.h"

#include <QList>

// New clients from the rows of a client list. Columns are found by their header
// words; without a recognised name header every row is data, the name is column 0
// and no other column is taken. Rows without a name are skipped.
QList<Client> parseClients(const CellTable& table);

// What the client list becomes with the imported clients: a match (same name key,
// else the longest prefix match) completes empty fields and takes the imported
// name; unmatched clients are appended only when `addNew` is set. Never removes.
ClientMerge mergeClients(const QList<Client>& existing, const QList<Client>& imported, bool addNew);
