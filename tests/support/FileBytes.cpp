/*
 * Reads a file whole; a failed open looks like an empty file.
 */
#include "support/FileBytes.h"

#include <QFile>

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
