#pragma once

#include "platform/CalendarInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vdir {

// One calendar of a vdir tree and its folder.
struct Folder {
    CalendarInfo info;
    QString path;
    // The other names the same folder is reached by (symbolic links), as identifiers.
    QStringList aliases;
};

// Calendars one level down (source: the root's name) and two levels down (source: the
// account folder between), in path order. A folder reached by several names is listed
// once, under the name that goes through no symbolic link when there is one, else the
// first; the others are its aliases.
QList<Folder> scanFolders(const QString& root);

} // namespace vdir
