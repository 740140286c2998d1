#pragma once

// A session bus of the test's own, with private HOME and XDG folders: the desktop's
// calendar services (EDS) start on it by D-Bus activation and see nothing of the
// machine's user. Started once per test program; stopped with it.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>

class EdsSession
{
public:
    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
               && QFile::exists(
                   QStringLiteral("/usr/share/dbus-1/services/org.gnome.evolution.dataserver.Sources5.service"));
    }

    // Sets this process's environment to the private session: call before anything
    // talks to the bus.
    bool start()
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = m_home.path() + QLatin1Char('/') + QString::fromLatin1(name).toLower();
            QDir().mkpath(path);
            qputenv(name, QFile::encodeName(path));
        }
        QFile::setPermissions(m_home.path() + QStringLiteral("/xdg_runtime_dir"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                            QStringLiteral("--print-address=1"),
                            QStringLiteral("--address=unix:dir=") + m_home.path()});
        m_bus.setProcessChannelMode(QProcess::SeparateChannels);
        m_bus.start();
        if (!m_bus.waitForStarted(10000))
            return false;
        while (!m_bus.canReadLine() && m_bus.waitForReadyRead(10000)) {
        }
        const QByteArray address = m_bus.readLine().trimmed();
        if (address.isEmpty())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return true;
    }

    ~EdsSession() { stop(); }
    void stop()
    {
        if (m_bus.state() == QProcess::NotRunning)
            return;
        // The bus going away ends every program connected to it, this one included,
        // which has finished its tests by now.
        std::signal(SIGTERM, SIG_IGN);
        m_bus.terminate();
        if (!m_bus.waitForFinished(5000))
            m_bus.kill();
        m_bus.waitForFinished(5000);
    }

    QString home() const { return m_home.path(); }

    // The other program on the same store: its output, or absent when it failed.
    static std::optional<QString> peer(const QStringList& arguments)
    {
        QProcess process;
        // Debian's own interpreter, which python3-gi serves.
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(KORVANEL_TEST_SUPPORT_DIR "/eds_peer.py")} + arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            qWarning("eds_peer %s failed: %s", qPrintable(arguments.join(u' ')),
                     process.readAllStandardError().constData());
            return std::nullopt;
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

private:
    QTemporaryDir m_home;
    QProcess m_bus;
};
