/*
 * Supplies the fixed list of file filters, built once and returned by reference.
 */
#include "import/ImportableTypes.h"

const QStringList& importableTypes()
{
    static const QStringList filters = {
        QStringLiteral("Tableurs et textes délimités (*.xlsx *.csv *.tsv *.txt)"),
        QStringLiteral("Tous les fichiers (*)"),
    };
    return filters;
}
