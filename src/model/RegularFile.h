#pragma once

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>

// Bounded reading of files from outside: regular files only, read whole up to
// a cap, never blocking on a FIFO or a device; and atomic replacement of a
// file, with the system's error number when it fails.

enum class FileReadFailure { none, cannotOpen, notRegularFile, tooLarge, readError };

struct RegularFileRead
{
    std::optional<QByteArray> bytes;
    FileReadFailure failure = FileReadFailure::none;
    // The errno of cannotOpen and readError.
    int systemError = 0;
    // The st_mode of a notRegularFile.
    unsigned mode = 0;
};

inline constexpr qint64 noByteCap = std::numeric_limits<qint64>::max() - 1;

// Reads at most cap + 1 bytes: a file that turns out longer than the cap is
// refused (tooLarge) without being read further; exactly `cap` bytes is
// accepted. `spare` bytes of capacity are kept after the contents.
RegularFileRead readRegularFile(const QString& path, qint64 cap, qsizetype spare = 0);

// Writes all of `bytes` to `fd`: 0, or the errno of the write that failed.
int writeAll(int fd, const QByteArray& bytes);

struct FileWriteFailure
{
    int systemError = 0;
    // The file or folder the failing call was about.
    QString path;
};

// Replaces `path` (the file a symbolic link names, when it is one) by
// `bytes` in one step: a temporary file beside it, written, synced and renamed
// over it, so that a failure leaves the previous file whole.
std::optional<FileWriteFailure> writeFileAtomically(const QString& path, const QByteArray& bytes);
