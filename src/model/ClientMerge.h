#pragma once

#include "model/Client.h"

#include <QList>
#include <QString>

// A client renamed by an import: its previous and its imported name.
struct ClientRename
{
    QString oldName;
    QString newName;
};

// The result of merging imported clients into the existing ones.
struct ClientMerge
{
    QList<Client> clients; // the complete list after the merge
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    QList<ClientRename> renames;
};
