#pragma once

// Builds ZIP archives in memory for the reader tests, with every header field under
// the test's control so that lying and broken archives can be made too.

#include <QByteArray>
#include <QList>
#include <QString>

#include <zlib.h>

#include <optional>

struct ZipEntrySpec
{
    QString name;
    QByteArray data;
    bool deflate = true;
    std::optional<quint32> recordedSize;      // uncompressed size written in the headers
    std::optional<QByteArray> compressedData; // raw stream used as it stands
    quint16 flags = 0;
    std::optional<quint32> localOffset; // central directory's local header offset
};

// Compresses one more piece of a raw DEFLATE stream, with the given flush mode.
inline QByteArray deflateSegment(z_stream& stream, const QByteArray& input, int flush)
{
    QByteArray out(int(deflateBound(&stream, uLong(input.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, flush);
    out.resize(qsizetype(out.size() - stream.avail_out));
    return out;
}

inline QByteArray rawDeflate(const QByteArray& data)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const QByteArray out = deflateSegment(stream, data, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// A raw stream: `prefix`, then `repeats` MiB of `fill`, then `suffix`. Each part is
// a self-contained flushed segment, so a stream of gigabytes is cheap to build.
inline QByteArray bombStream(const QByteArray& prefix, char fill, int repeats, const QByteArray& suffix = {})
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray bomb = deflateSegment(stream, prefix, Z_FULL_FLUSH);
    const QByteArray block = deflateSegment(stream, QByteArray(1 << 20, fill), Z_FULL_FLUSH);
    bomb.reserve(bomb.size() + block.size() * repeats + 64);
    for (int i = 0; i < repeats; ++i)
        bomb.append(block);
    bomb.append(deflateSegment(stream, suffix, Z_FINISH));
    deflateEnd(&stream);
    return bomb;
}

inline void putU16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

inline void putU32(QByteArray& out, quint32 v)
{
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

inline QByteArray buildZip(const QList<ZipEntrySpec>& entries, const QByteArray& comment = {})
{
    QByteArray archive;
    QByteArray central;
    for (const ZipEntrySpec& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const QByteArray payload = entry.compressedData ? *entry.compressedData
                                   : entry.deflate      ? rawDeflate(entry.data)
                                                        : entry.data;
        const quint32 size = entry.recordedSize.value_or(quint32(entry.data.size()));
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()), uInt(entry.data.size())));
        const quint32 offset = quint32(archive.size());
        // The fields the local header and the central record share, in the same
        // order: flags, method, time and date, CRC, both sizes, name and extra lengths.
        const auto putSharedFields = [&](QByteArray& out) {
            putU16(out, entry.flags);
            putU16(out, entry.deflate ? 8 : 0);
            putU32(out, 0);
            putU32(out, crc);
            putU32(out, quint32(payload.size()));
            putU32(out, size);
            putU16(out, quint16(name.size()));
            putU16(out, 0);
        };
        archive.append("PK\x03\x04", 4);
        putU16(archive, 20);
        putSharedFields(archive);
        archive.append(name);
        archive.append(payload);

        central.append("PK\x01\x02", 4);
        putU16(central, 20);
        putU16(central, 20);
        putSharedFields(central);
        putU16(central, 0);
        putU16(central, 0);
        putU16(central, 0);
        putU32(central, 0);
        putU32(central, entry.localOffset.value_or(offset));
        central.append(name);
    }
    const quint32 centralOffset = quint32(archive.size());
    archive.append(central);
    archive.append("PK\x05\x06", 4);
    putU16(archive, 0);
    putU16(archive, 0);
    putU16(archive, quint16(entries.size()));
    putU16(archive, quint16(entries.size()));
    putU32(archive, quint32(central.size()));
    putU32(archive, centralOffset);
    putU16(archive, quint16(std::min<qsizetype>(comment.size(), 0xFFFF)));
    archive.append(comment);
    return archive;
}

// A workbook of one worksheet (and shared strings when given).
inline QByteArray buildWorkbook(const QByteArray& sheetXml, const std::optional<QByteArray>& sharedXml = {})
{
    QList<ZipEntrySpec> entries;
    entries.append({QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")});
    entries.append({QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml});
    if (sharedXml)
        entries.append({QStringLiteral("xl/sharedStrings.xml"), *sharedXml});
    return buildZip(entries);
}

// Attributes " a0=\"\" a1=\"\" …" for an element of many.
inline QByteArray attributes(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "=\"\"";
    return out;
}
