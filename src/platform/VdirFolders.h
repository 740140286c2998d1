#pragma once

#include "platform/CalendarInfo.h"

#include <QList>
#include <QString>

namespace vdir {

// One calendar of a vdir tree and its folder.
struct Folder {
    CalendarInfo info;
    QString path;
};

// Calendars one level down (source: the root's name) and two levels down (source: the
// account folder between), in path order.
QList<Folder> scanFolders(const QString& root);

} // namespace vdir
