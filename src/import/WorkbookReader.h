#pragma once

#include "import/TableReader.h"

#include <QByteArray>

#include <optional>

// The cells of the first worksheet ("xl/worksheets/sheet1.xml") of an .xlsx file,
// every row padded to the widest column found. Nothing when the worksheet is
// missing or does not parse, or when the archive holds shared strings that cannot
// be read; an empty table when it holds no cell or more cells
// than a table may.
std::optional<CellTable> readWorkbookRows(const QByteArray& bytes);
