#pragma once

#include <QStringList>

// The file-dialog name filters of the client and invoice imports: workbooks and
// delimited text first, then every file (exports often carry odd extensions).
const QStringList& importableTypes();
