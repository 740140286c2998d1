#include "model/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RegularFileRead failed(FileReadFailure failure, int systemError = 0, unsigned mode = 0)
{
    RegularFileRead result;
    result.failure = failure;
    result.systemError = systemError;
    result.mode = mode;
    return result;
}

} // namespace

RegularFileRead readRegularFile(const QString& path, qint64 cap, qsizetype spare)
{
    const QByteArray native = QFile::encodeName(path);
    // A socket cannot even be opened: its type is told from the name first.
    struct stat info = {};
    if (::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return failed(FileReadFailure::notRegularFile, 0, info.st_mode);
    // O_NONBLOCK so that a FIFO put there meanwhile opens at once instead of
    // waiting for a writer; the type is checked again on the opened descriptor.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(FileReadFailure::cannotOpen, errno);
    const auto closing = [fd](RegularFileRead result) {
        ::close(fd);
        return result;
    };
    if (::fstat(fd, &info) != 0)
        return closing(failed(FileReadFailure::cannotOpen, errno));
    if (!S_ISREG(info.st_mode))
        return closing(failed(FileReadFailure::notRegularFile, 0, info.st_mode));
    if (info.st_size > cap)
        return closing(failed(FileReadFailure::tooLarge));

    // The file may have grown since fstat: read in chunks and stop one byte past the cap.
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size) + 1 + spare);
    constexpr qint64 chunk = 1 << 16;
    for (;;) {
        const qint64 room = qMin<qint64>(chunk, cap + 1 - bytes.size());
        if (room <= 0)
            break;
        const qsizetype done = bytes.size();
        bytes.resize(done + qsizetype(room));
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(room));
        if (got < 0 && errno == EINTR) {
            bytes.resize(done);
            continue;
        }
        if (got < 0)
            return closing(failed(FileReadFailure::readError, errno));
        bytes.resize(done + qsizetype(got));
        if (got == 0)
            break;
    }
    ::close(fd);
    if (bytes.size() > cap)
        return failed(FileReadFailure::tooLarge);
    if (spare > 0)
        bytes.reserve(bytes.size() + spare);
    RegularFileRead result;
    result.bytes = std::move(bytes);
    return result;
}

int writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        written += n;
    }
    return 0;
}

namespace {

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::optional<FileWriteFailure> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QString target = path;
    const QFileInfo link(path);
    if (link.isSymLink())
        target = link.canonicalFilePath().isEmpty() ? link.symLinkTarget() : link.canonicalFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    // A file the user may not write is not replaced behind its back.
    const QByteArray nativeTarget = QFile::encodeName(target);
    if (::access(nativeTarget.constData(), F_OK) == 0 && ::access(nativeTarget.constData(), W_OK) != 0)
        return FileWriteFailure{errno, target};

    QByteArray temporary =
        QFile::encodeName(folder + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return FileWriteFailure{errno, folder};
    const auto fail = [&](int error, const QString& about) {
        ::close(fd);
        ::unlink(temporary.constData());
        return FileWriteFailure{error, about};
    };
    // The new file keeps the permissions of the one it replaces.
    struct stat old = {};
    const mode_t mode =
        ::stat(nativeTarget.constData(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : newFileMode();
    ::fchmod(fd, mode);

    if (const int error = writeAll(fd, bytes))
        return fail(error, target);
    if (::fsync(fd) != 0)
        return fail(errno, target);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return FileWriteFailure{error, target};
    }
    if (std::rename(temporary.constData(), nativeTarget.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return FileWriteFailure{error, target};
    }
    return std::nullopt;
}
