/*
 * Words the confirmation of a client import from the counts of its merge, and lists the file types
 * its file dialog offers.
 */
#include "team/ClientImport.h"

#include "import/ImportableTypes.h"

// The renames are worded as part of the updates, not on top of them: 5 updated with 2 renames
// reads as 5 changed clients, 2 of them renamed.
QString mergeSummary(const std::optional<ClientMerge>& merge)
{
    const ClientMerge counts = merge.value_or(ClientMerge{});
    return QString::number(counts.added) + QStringLiteral(" nouveaux clients seront ajoutés. ")
           + QString::number(counts.updated)
           + QStringLiteral(" clients existants seront mis à jour (nom comme dans Tiime, e-mail, téléphone), dont ")
           + QString::number(counts.renames.size())
           + QStringLiteral(" renommés : les dates qui les utilisent suivent le nouveau nom. ")
           + QString::number(counts.unchanged)
           + QStringLiteral(" restent inchangés. Aucun client n’est supprimé. « Renommer et compléter seulement » "
                            "n’ajoute aucun nouveau client.");
}

QStringList clientImportFilters()
{
    return importableTypes() + QStringList{QStringLiteral("Texte brut (*.txt)")};
}
