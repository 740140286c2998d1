/*
 * Builds the displayed version text from the version registered with QCoreApplication.
 */
#include "app/Version.h"

#include <QCoreApplication>

QString versionLine()
{
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("Version ") + (version.isEmpty() ? QStringLiteral("1.0") : version);
}
