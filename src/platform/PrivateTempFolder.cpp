#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A real folder (not a link), ours, that nobody else may enter.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat status
    {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid()
           && (status.st_mode & 0777) == 0700;
}

std::optional<QString> makeFolder()
{
    const QString tempPath = QDir::tempPath();
    // A stable name per user, so that opening the manual twice uses one path.
    const QString stable = tempPath + QStringLiteral("/KorvanelCalendar-") + QString::number(::getuid());
    const QByteArray encoded = QFile::encodeName(stable);
    if (::mkdir(encoded.constData(), 0700) == 0 || errno == EEXIST) {
        if (isPrivateFolder(encoded)) {
            return stable;
        }
    }
    // Taken by someone else, or not private: a fresh folder of random name.
    QByteArray pattern = QFile::encodeName(tempPath + QStringLiteral("/KorvanelCalendar-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) {
        return std::nullopt;
    }
    return QFile::decodeName(pattern);
}

} // namespace

std::optional<QString> privateTempFolder()
{
    static std::optional<QString> folder;
    // Made again if it vanished (a cleaned temporary folder) or lost its rights.
    if (!folder || !isPrivateFolder(QFile::encodeName(*folder))) {
        folder = makeFolder();
    }
    return folder;
}
