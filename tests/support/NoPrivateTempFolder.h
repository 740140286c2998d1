#pragma once

#include "platform/PrivateTempFolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// While it lives, no private temporary folder can be had: the one of the run
// has lost its rights and TMPDIR names a file, where no folder can be made.
// `blocker` is a path the object may create as that file.
class NoPrivateTempFolder
{
public:
    explicit NoPrivateTempFolder(const QString& blocker)
        : m_folder(privateTempFolder().value_or(QString())), m_oldTemp(qgetenv("TMPDIR"))
    {
        QFile file(blocker);
        if (file.open(QIODevice::WriteOnly))
            file.close();
        if (!m_folder.isEmpty())
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        qputenv("TMPDIR", QFile::encodeName(blocker));
    }

    ~NoPrivateTempFolder()
    {
        qputenv("TMPDIR", m_oldTemp);
        if (!m_folder.isEmpty())
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString m_folder;
    QByteArray m_oldTemp;
};
