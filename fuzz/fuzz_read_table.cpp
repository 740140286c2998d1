// Any bytes given to the table reader: text in any encoding, or a workbook.
#include "import/TableReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CellTable table = readTable(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Rows of delimited text are never empty: an all-empty row is dropped.
    const bool workbook = size >= 4 && data[0] == 'P' && data[1] == 'K' && (data[2] == 3 || data[2] == 5);
    for (const QStringList& row : table) {
        if (!workbook && row.isEmpty())
            std::abort();
    }
    return 0;
}
