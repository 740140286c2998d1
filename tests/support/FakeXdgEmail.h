#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

// A stand-in "xdg-email" (or another program named) put first on PATH: each run records its arguments in a
// file of its own, then sleeps and exits as told by setExit()/setSleep().
class FakeXdgEmail
{
public:
    explicit FakeXdgEmail(const QString& program = QStringLiteral("xdg-email")) : m_oldPath(qgetenv("PATH"))
    {
        const QString script = m_dir.path() + QLatin1Char('/') + program;
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\n"
                       "record=\"$FAKE_XDG_DIR/call-$$\"\n"
                       "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$record.part\"\n"
                       "mv \"$record.part\" \"$record\"\n"
                       "sleep \"${FAKE_XDG_SLEEP:-0}\"\n"
                       "touch \"$record.exited\"\n"
                       "exit \"${FAKE_XDG_EXIT:-0}\"\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("FAKE_XDG_DIR", QFile::encodeName(m_dir.path()));
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
        setExit(0);
        setSleep(0);
    }

    ~FakeXdgEmail()
    {
        qputenv("PATH", m_oldPath);
        qunsetenv("FAKE_XDG_DIR");
        qunsetenv("FAKE_XDG_EXIT");
        qunsetenv("FAKE_XDG_SLEEP");
    }

    // Read from the environment a run inherits at its start, so set it before launching.
    void setExit(int code) { qputenv("FAKE_XDG_EXIT", QByteArray::number(code)); }
    void setSleep(double seconds) { qputenv("FAKE_XDG_SLEEP", QByteArray::number(seconds)); }

    // The argument lists of the runs so far (in no particular order).
    QList<QStringList> calls() const
    {
        QList<QStringList> result;
        const QStringList files = QDir(m_dir.path()).entryList({QStringLiteral("call-*")}, QDir::Files);
        for (const QString& name : files) {
            if (name.endsWith(QStringLiteral(".exited")) || name.endsWith(QStringLiteral(".part")))
                continue;
            QFile file(m_dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QStringList arguments;
            // "a", NUL, "b", NUL splits into "a", "b" and an empty piece, which is dropped below;
            // a run without arguments gives an empty list.
            for (const QByteArray& argument : file.readAll().split('\0'))
                arguments.append(QString::fromUtf8(argument));
            arguments.removeLast(); // after the last NUL
            result.append(arguments);
        }
        return result;
    }

    // How many runs have exited.
    int exited() const
    {
        return int(QDir(m_dir.path()).entryList({QStringLiteral("call-*.exited")}, QDir::Files).size());
    }

    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
