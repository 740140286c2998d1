// Any bytes as a ZIP archive; the first byte picks one of the names looked up.
#include "import/Zip.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString names[] = {QStringLiteral("xl/worksheets/sheet1.xml"),
                                    QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("a")};
    const QString& name = names[size ? data[0] % 3 : 0];
    const auto entry = Zip::extractEntry(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), name);
    if (entry && entry->size() > Zip::entryByteCap)
        std::abort();
    return 0;
}
