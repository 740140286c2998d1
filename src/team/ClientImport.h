#pragma once

#include "model/ClientMerge.h"

#include <QString>
#include <QStringList>

#include <optional>

// The confirmation text of a client import: what the merge will add, update and
// rename. Every count is 0 without a merge.
QString mergeSummary(const std::optional<ClientMerge>& merge);

// The file-dialog filters of the client import: the importable spreadsheet and
// text types, then plain text.
QStringList clientImportFilters();
