/*
 * Copies the embedded PDF manual to a real file and opens that copy, because an external viewer
 * cannot read a Qt resource.
 */
#include "app/UserManual.h"

#include "platform/PrivateTempFolder.h"

#include <QDesktopServices>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

std::optional<QString> userManualPath()
{
    const std::optional<QString> folder = privateTempFolder();
    if (!folder) {
        return std::nullopt;
    }
    return *folder + QStringLiteral("/Notice KorvanelCalendar.pdf");
}

void openUserManual()
{
    QFile resource(QStringLiteral(":/Notice"));
    if (!resource.open(QIODevice::ReadOnly)) {
        return;
    }
    const std::optional<QString> path = userManualPath();
    if (!path) {
        return;
    }
    // A failed write is not reported: an earlier copy, if any, still opens.
    QSaveFile copy(*path);
    if (copy.open(QIODevice::WriteOnly)) {
        copy.write(resource.readAll());
        // QSaveFile replaces the target only on a successful commit, so a failed write leaves the
        // earlier copy intact.
        copy.commit();
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(*path));
}
