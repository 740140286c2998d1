/*
 * Opens the path once, then makes each check and read on that one descriptor, so renaming or
 * replacing the file meanwhile cannot swap what was checked for something else. A refusal carries
 * a kind and a French description with `bytes` absent; a success sets `bytes` and leaves the kind
 * at none.
 */
#include "platform/ChosenFile.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ChosenFileRead failed(ChosenFileFailure failure, const QString& description)
{
    ChosenFileRead result;
    result.failure = failure;
    result.description = description;
    return result;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ChosenFileRead readChosenFile(const QString& path, qint64 cap)
{
    // O_NONBLOCK so that opening a FIFO returns at once instead of waiting for a
    // writer; the type is then checked on the opened descriptor, not on the name.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Copied at once, because building the message below may run library calls that overwrite
        // errno.
        const int error = errno;
        return failed(ChosenFileFailure::unreadable,
                      QStringLiteral("Le fichier n’a pas pu être ouvert (%1).").arg(systemReason(error)));
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed(ChosenFileFailure::notRegularFile, QStringLiteral("Ce n’est pas un fichier ordinaire."));
    }
    const auto tooLarge = [cap] {
        return failed(ChosenFileFailure::tooLarge,
                      QStringLiteral("Le fichier dépasse la taille acceptée (%1 octets au plus).")
                          .arg(QLocale(QLocale::French).toString(cap)));
    };
    if (info.st_size > cap) {
        ::close(fd);
        return tooLarge();
    }
    QFile file;
    // Once this succeeds, the QFile owns the descriptor and closes it on each later return; before
    // that, the exits close it by hand.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(ChosenFileFailure::unreadable,
                      QStringLiteral("Le fichier n’a pas pu être lu (%1).").arg(file.errorString()));
    }
    // The file may have grown since fstat: read in chunks and stop one byte past the cap.
    QByteArray bytes;
    // The extra byte leaves room for the one that proves the file too long.
    bytes.reserve(qsizetype(qMin<qint64>(info.st_size, cap) + 1));
    constexpr qint64 chunk = 1 << 16;
    char buffer[chunk];
    while (bytes.size() <= cap) {
        // With a cap of 100000 the first pass asks for 65536 bytes and the second for 34465. A
        // file of exactly 100000 bytes then ends on an empty read, while a longer one reaches
        // 100001 and is refused below.
        const qint64 wanted = qMin<qint64>(chunk, cap + 1 - bytes.size());
        const qint64 got = file.read(buffer, wanted);
        if (got < 0) {
            return failed(ChosenFileFailure::unreadable,
                          QStringLiteral("Le fichier n’a pas pu être lu (%1).").arg(file.errorString()));
        }
        if (got == 0)
            break;
        bytes.append(buffer, qsizetype(got));
    }
    if (bytes.size() > cap)
        return tooLarge();
    ChosenFileRead result;
    result.bytes = std::move(bytes);
    return result;
}
