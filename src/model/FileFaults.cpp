#include "model/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString quoted(const QString& path)
{
    return u"« "_s + QDir::toNativeSeparators(path) + u" »"_s;
}

// The first part of `path` that exists but is not a folder, or `path` itself.
QString firstNonFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString prefix;
    for (const QString& part : parts) {
        prefix += u'/' + part;
        struct stat info = {};
        if (::stat(QFile::encodeName(prefix).constData(), &info) == 0 && !S_ISDIR(info.st_mode))
            return prefix;
    }
    return path;
}

} // namespace

QString writeFailureText(int error, const QString& path)
{
    switch (error) {
    case ENOSPC:
        return u"le disque est plein, %1 n’a pas pu être écrit."_s.arg(quoted(path));
    case EDQUOT:
        return u"votre quota d’espace disque est atteint, %1 n’a pas pu être écrit."_s.arg(quoted(path));
    case EACCES:
    case EPERM:
        return u"vous n’avez pas l’autorisation d’écrire dans %1."_s.arg(quoted(path));
    case EROFS:
        return u"%1 se trouve sur un disque en lecture seule."_s.arg(quoted(path));
    case EISDIR:
        return u"un dossier porte déjà le nom du fichier %1."_s.arg(quoted(path));
    case ENOTDIR:
        return u"%1 est un fichier, là où il faudrait un dossier."_s.arg(quoted(firstNonFolder(path)));
    case EFBIG:
        return u"%1 dépasse la taille de fichier permise."_s.arg(quoted(path));
    default:
        return u"%1 (%2)."_s.arg(systemText(error), quoted(path));
    }
}

QString readFailureReason(int error)
{
    switch (error) {
    case ENOENT:
        return u"le fichier n’existe pas"_s;
    case EACCES:
    case EPERM:
        return u"vous n’avez pas l’autorisation de le lire"_s;
    case EISDIR:
        return u"c’est un dossier"_s;
    case ENOTDIR:
        return u"un élément de son chemin n’est pas un dossier"_s;
    case EIO:
        return u"le disque n’a pas pu être lu"_s;
    default:
        return systemText(error);
    }
}

QString fileKindText(unsigned mode)
{
    if (S_ISDIR(mode))
        return u"un dossier"_s;
    if (S_ISFIFO(mode))
        return u"un tube nommé (FIFO)"_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"un périphérique"_s;
    if (S_ISSOCK(mode))
        return u"une socket"_s;
    return u"un fichier spécial"_s;
}

QString readFailureText(const RegularFileRead& read, qint64 cap, const QString& path)
{
    const QString subject = path.isEmpty() ? u"Le fichier"_s : quoted(path);
    switch (read.failure) {
    case FileReadFailure::notRegularFile:
        if (path.isEmpty())
            return u"Ce n’est pas un fichier ordinaire, mais %1."_s.arg(fileKindText(read.mode));
        return u"%1 n’est pas un fichier ordinaire mais %2."_s.arg(subject, fileKindText(read.mode));
    case FileReadFailure::cannotOpen:
        return u"%1 n’a pas pu être ouvert (%2)."_s.arg(subject, readFailureReason(read.systemError));
    case FileReadFailure::readError:
        return u"%1 n’a pas pu être lu (%2)."_s.arg(subject, readFailureReason(read.systemError));
    case FileReadFailure::tooLarge:
        return u"%1 dépasse la taille acceptée (%2 octets au plus)."_s.arg(subject,
                                                                           QLocale(QLocale::French).toString(cap));
    case FileReadFailure::none:
        break;
    }
    return u"%1 n’a pas pu être lu."_s.arg(subject);
}
