#include "platform/VdirFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPair>

#include <sys/stat.h>

namespace vdir {

namespace {

constexpr qint64 maxDisplayNameSize = 4096;

QList<QFileInfo> subFolders(const QString& path)
{
    return QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool holdsEventFiles(const QString& path)
{
    return QDirIterator(path, {QStringLiteral("*.ics")}, QDir::Files).hasNext();
}

QString displayName(const QString& folder)
{
    QFile file(folder + QStringLiteral("/displayname"));
    const QFileInfo info(file);
    // A missing, oversized or unopenable file gives an empty string, and makeFolder then falls
    // back to the folder's own name.
    if (!info.isFile() || info.size() > maxDisplayNameSize || !file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.read(maxDisplayNameSize));
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool isCalendarFolder(const QString& path, bool leafCounts)
{
    if (holdsEventFiles(path) || QFileInfo(path + QStringLiteral("/displayname")).isFile())
        return true;
    // A folder without subfolders counts even when empty; one with nothing but subfolders is a
    // mere account level.
    return leafCounts && subFolders(path).isEmpty();
}

Folder makeFolder(const QFileInfo& dir, const QString& id, const QString& source)
{
    const QString name = displayName(dir.filePath());
    return {{id, name.isEmpty() ? dir.fileName() : name, source, dir.isWritable()}, dir.filePath(), {}};
}

} // namespace

namespace {

// The same folder under several names: by device and inode.
QList<Folder> listedOnce(const QList<Folder>& all)
{
    QList<Folder> result;
    QList<QPair<dev_t, ino_t>> seen;
    for (const Folder& f : all) {
        struct stat info
        {};
        if (::stat(QFile::encodeName(f.path).constData(), &info) != 0) {
            result.append(f);
            seen.append({0, 0});
            continue;
        }
        const qsizetype at = seen.indexOf(qMakePair(info.st_dev, info.st_ino));
        if (at < 0) {
            result.append(f);
            seen.append({info.st_dev, info.st_ino});
            continue;
        }
        Folder& kept = result[at];
        const bool direct = QFileInfo(f.path).canonicalFilePath() == QFileInfo(f.path).absoluteFilePath();
        const bool keptDirect = QFileInfo(kept.path).canonicalFilePath() == QFileInfo(kept.path).absoluteFilePath();
        if (direct && !keptDirect) {
            Folder swapped = f;
            swapped.aliases = kept.aliases;
            swapped.aliases.append(kept.info.identifier);
            kept = swapped;
        } else {
            kept.aliases.append(f.info.identifier);
        }
    }
    return result;
}

} // namespace

QList<Folder> scanFolders(const QString& root)
{
    QList<Folder> result;
    const QString rootName = QFileInfo(root).fileName();
    for (const QFileInfo& first : subFolders(root)) {
        if (isCalendarFolder(first.filePath(), true))
            result.append(makeFolder(first, first.fileName(), rootName));
        for (const QFileInfo& second : subFolders(first.filePath())) {
            if (isCalendarFolder(second.filePath(), true))
                result.append(
                    makeFolder(second, first.fileName() + QLatin1Char('/') + second.fileName(), first.fileName()));
        }
    }
    return listedOnce(result);
}

} // namespace vdir
