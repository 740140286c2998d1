#pragma once

// Failed comparisons of tables print their cells.

#include "import/CellTable.h"

#include <QTest>

inline char* toString(const CellTable& table)
{
    return QTest::toString(table.toLists());
}
