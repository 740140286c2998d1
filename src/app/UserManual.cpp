#include "app/UserManual.h"

#include "platform/Dialogs.h"
#include "platform/PrivateTempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QWidget>

namespace {

// xdg-open fails (exit 3 or 4) when the desktop has no application for the
// file, or when the one it has does not start. On GNOME and KDE it hands the
// file over and returns at once; elsewhere it may wait for the viewer, whose
// own failure then counts as not opened.
void openWithDesktop(const QString& path, QWidget* parent)
{
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QWidget> over(parent);
    const auto report = [over, path] {
        Dialogs::instance().inform(over, QStringLiteral("Notice d’utilisation"), userManualNotOpenedText(path));
    };
    QObject::connect(opener, &QProcess::finished, opener, [opener, report](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            report();
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        report();
    });
    opener->start(QStringLiteral("xdg-open"), {path});
}

} // namespace

std::optional<QString> userManualPath()
{
    const std::optional<QString> folder = privateTempFolder();
    if (!folder) {
        return std::nullopt;
    }
    return *folder + QStringLiteral("/Notice KorvanelCalendar.pdf");
}

QString userManualNotOpenedText(const QString& path)
{
    return QStringLiteral("Aucune application n’a pu ouvrir la notice. Installez un lecteur de PDF, ou ouvrez ce "
                          "fichier vous-même :\n")
           + path;
}

void openUserManual(QWidget* parent)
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
        copy.commit();
    }
    openWithDesktop(*path, parent);
}
