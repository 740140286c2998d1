#include "import/Zip.h"

#include "text/Unicode.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>

namespace {

constexpr qint64 endRecordSize = 22;
constexpr qint64 longestComment = 65535;
constexpr qint64 centralRecordSize = 46;
constexpr qint64 localHeaderSize = 30;
constexpr qint64 inflateChunk = 64 * 1024;

// All fields are read widened to 64 bits, so no sum of them can overflow.
qint64 u16(const QByteArray& bytes, qint64 at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return qint64(p[0]) | qint64(p[1]) << 8;
}

qint64 u32(const QByteArray& bytes, qint64 at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return qint64(p[0]) | qint64(p[1]) << 8 | qint64(p[2]) << 16 | qint64(p[3]) << 24;
}

bool hasSignature(const QByteArray& bytes, qint64 at, char third, char fourth)
{
    return bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == third && bytes[at + 3] == fourth;
}

std::optional<qint64> findEndRecord(const QByteArray& bytes)
{
    const qint64 n = bytes.size();
    const qint64 lowest = std::max<qint64>(0, n - endRecordSize - longestComment);
    for (qint64 at = n - endRecordSize; at >= lowest; --at) {
        if (hasSignature(bytes, at, 5, 6))
            return at;
    }
    return std::nullopt;
}

// Inflates a raw DEFLATE stream in chunks, never past `limit` bytes of output: the
// result is cut there. A stream that ends early or is corrupt gives nothing.
std::optional<QByteArray> inflateRaw(const char* data, qint64 size, qint64 limit)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(size);
    QByteArray output;
    std::optional<QByteArray> result;
    while (true) {
        const qint64 room = std::min(inflateChunk, limit - output.size());
        if (room <= 0) {
            result = output; // the recorded size is reached: cut there
            break;
        }
        const qsizetype before = output.size();
        if (output.capacity() < before + room)
            output.reserve(std::min(limit, std::max<qint64>(before + room, 2 * output.capacity())));
        output.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + before);
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        output.resize(before + (room - stream.avail_out));
        if (status == Z_STREAM_END) {
            result = output;
            break;
        }
        if (status != Z_OK)
            break; // corrupt data, or input exhausted before the end of the stream
        if (stream.avail_in == 0 && stream.avail_out != 0)
            break; // truncated
    }
    inflateEnd(&stream);
    if (result && result->isEmpty())
        return std::nullopt;
    return result;
}

// The whole entry in one call, into a buffer of the recorded size. Nothing when
// the stream does not end exactly within that size (a wrong size or a corrupt
// stream): the chunked reader then decides, as it always did.
std::optional<QByteArray> inflateWhole(const char* data, qint64 size, qint64 recordedSize)
{
    struct Decompressor
    {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        ~Decompressor() { libdeflate_free_decompressor(d); }
    } decompressor;
    if (!decompressor.d)
        return std::nullopt;
    QByteArray output(recordedSize, Qt::Uninitialized);
    size_t written = 0;
    if (libdeflate_deflate_decompress(decompressor.d, data, size_t(size), output.data(), size_t(output.size()),
                                      &written)
        != LIBDEFLATE_SUCCESS)
        return std::nullopt;
    if (qint64(written) == recordedSize)
        return output;
    // A size recorded larger than the entry: keep only what it holds.
    return QByteArray(output.constData(), qsizetype(written));
}

} // namespace

namespace Zip {

Entry findEntry(const QByteArray& archive, const QString& name)
{
    const auto unreadable = [] { return Entry{Entry::Status::unreadable, {}}; };
    const auto read = [](std::optional<QByteArray> bytes) {
        return bytes ? Entry{Entry::Status::read, std::move(*bytes)} : Entry{Entry::Status::unreadable, {}};
    };
    const qint64 n = archive.size();
    if (n <= endRecordSize)
        return unreadable();
    const auto end = findEndRecord(archive);
    if (!end)
        return unreadable();
    const qint64 total = u16(archive, *end + 10);
    if (total == 0)
        return unreadable();
    qint64 record = u32(archive, *end + 16);
    const QString wanted = nfc(name);

    for (qint64 walked = 0; walked < total; ++walked) {
        if (record + centralRecordSize > n || !hasSignature(archive, record, 1, 2))
            return unreadable();
        const qint64 nameLength = u16(archive, record + 28);
        const qint64 extraLength = u16(archive, record + 30);
        const qint64 commentLength = u16(archive, record + 32);
        const qint64 nameStart = record + centralRecordSize;
        if (nameStart + nameLength > n)
            return unreadable();
        const QString entryName = QString::fromUtf8(archive.constData() + nameStart, nameLength);
        if (nfc(entryName) != wanted) {
            record = nameStart + nameLength + extraLength + commentLength;
            continue;
        }

        const qint64 flags = u16(archive, record + 8);
        const qint64 method = u16(archive, record + 10);
        const qint64 compressedSize = u32(archive, record + 20);
        const qint64 uncompressedSize = u32(archive, record + 24);
        const qint64 local = u32(archive, record + 42);
        if (flags & 1)
            return unreadable(); // encrypted: its bytes mean nothing without the key
        if (local + localHeaderSize > n || !hasSignature(archive, local, 3, 4))
            return unreadable();
        const qint64 dataStart = local + localHeaderSize + u16(archive, local + 26) + u16(archive, local + 28);
        if (dataStart + compressedSize > n)
            return unreadable();
        const char* data = archive.constData() + dataStart;
        if (method == 0) {
            if (compressedSize > entryByteCap)
                return unreadable();
            return read(QByteArray(data, compressedSize));
        }
        if (method != 8 || uncompressedSize == 0 || uncompressedSize > entryByteCap)
            return unreadable();
        if (auto whole = inflateWhole(data, compressedSize, uncompressedSize))
            return read(whole->isEmpty() ? std::nullopt : std::move(whole));
        return read(inflateRaw(data, compressedSize, uncompressedSize));
    }
    return Entry{Entry::Status::missing, {}};
}

std::optional<QByteArray> extractEntry(const QByteArray& archive, const QString& name)
{
    Entry entry = findEntry(archive, name);
    if (entry.status != Entry::Status::read)
        return std::nullopt;
    return std::move(entry.bytes);
}

} // namespace Zip
