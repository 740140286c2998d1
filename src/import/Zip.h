#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads single entries of a ZIP archive held in memory (a workbook's XML parts).
namespace Zip {

// No entry is inflated beyond this, whatever its header says.
inline constexpr qint64 entryByteCap = 64 * 1024 * 1024;

// The bytes of the entry named exactly `name` (stored or deflated), or nothing
// when the archive cannot be read, the entry is missing, encrypted, truncated,
// uses another method or would inflate beyond the cap. A deflated entry is cut at
// its recorded uncompressed size: inflated whole into a buffer of that size, or in
// chunks when the stream does not end within it. CRCs are not checked; ZIP64 is not supported.
std::optional<QByteArray> extractEntry(const QByteArray& archive, const QString& name);

// The same lookup, telling an entry that is not in the archive's directory from
// one that is there but cannot be read (nor can the directory itself).
struct Entry
{
    enum class Status { read, missing, unreadable };
    Status status = Status::unreadable;
    QByteArray bytes; // when read
};
Entry findEntry(const QByteArray& archive, const QString& name);

} // namespace Zip
