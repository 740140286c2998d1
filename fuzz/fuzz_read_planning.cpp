// Any bytes given to the planning file's reader. What it reads, written again,
// must read back to the same bytes; what it refuses must say why.
#include "model/Archive.h"
#include "model/JsonReading.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A negative zero is written "-0", which reads as zero (equal in value).
QByteArray withoutNegativeZeros(QByteArray json)
{
    return json.replace(":-0,", ":0,").replace(":-0}", ":0}");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Read in place, the way the store reads the file.
    QByteArray bytes;
    bytes.reserve(qsizetype(size) + jsonReadingPadding);
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto archive = Archive::fromJson(bytes, &error);
    if (!archive) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const auto written = archive->toJson(&error);
    if (!written)
        std::abort();
    const auto again = Archive::fromJson(*written, &error);
    if (!again || withoutNegativeZeros(*again->toJson()) != withoutNegativeZeros(*written))
        std::abort();
    return 0;
}
