// Any bytes as an .xlsx workbook; the rows that come out must all have one width.
#include "import/WorkbookReader.h"
#include "import/XLSXParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto rows = readWorkbookRows(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!rows || rows->isEmpty())
        return 0;
    const qsizetype width = rows->first().size();
    if (width == 0 || width > XLSXParser::maxColumns)
        std::abort();
    for (const QStringList& row : *rows) {
        if (row.size() != width)
            std::abort();
    }
    return 0;
}
