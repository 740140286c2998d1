#pragma once

// Radicale on a loopback port of the system's choosing, one calendar and no login (it
// listens on 127.0.0.1 only), its configuration and storage in a folder of the test.

#include "VdirRig.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>

namespace {

class Radicale
{
public:
    // The server runs with the given environment, else with this process's own.
    explicit Radicale(const QString& base, const QProcessEnvironment& environment = {}) : m_base(base)
    {
        QVERIFY(QDir().mkpath(collection()));
        writeBytes(collection() + u"/.Radicale.props"_s, R"({"tag": "VCALENDAR", "D:displayname": "Planning"})");
        writeBytes(m_base + u"/rights"_s, "[all]\nuser: .*\ncollection: .*\npermissions: RrWw\n");
        writeBytes(m_base + u"/radicale.conf"_s,
                   QStringLiteral("[server]\nhosts = 127.0.0.1:0\n[auth]\ntype = none\n"
                                  "[rights]\ntype = from_file\nfile = %1/rights\n"
                                  "[storage]\nfilesystem_folder = %1/storage\n[logging]\nlevel = info\n")
                       .arg(m_base)
                       .toUtf8());
        if (!environment.isEmpty())
            m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(u"radicale"_s, {u"--config"_s, m_base + u"/radicale.conf"_s});
        QVERIFY2(m_server.waitForStarted(10000), qPrintable(m_server.errorString()));
        QString log;
        QDeadlineTimer deadline(20000);
        while (!log.contains(u"Radicale server ready"_s) && !deadline.hasExpired()
               && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            log += QString::fromUtf8(m_server.readAll());
        }
        const QRegularExpressionMatch found =
            QRegularExpression(uR"(Listening on '\[?127\.0\.0\.1\]?:(\d+)')"_s).match(log);
        QVERIFY2(found.hasMatch() && log.contains(u"Radicale server ready"_s), qPrintable(log));
        port = found.captured(1);
    }
    ~Radicale()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    // The calendar's address on the server.
    QString url() const { return u"http://127.0.0.1:"_s + port + u"/lou/planning/"_s; }
    // Where the server keeps the calendar's items, a file each.
    QString collection() const { return m_base + u"/storage/collection-root/lou/planning"_s; }
    // The server's copy of the calendar: every item's text, unfolded.
    QStringList items() const
    {
        QStringList texts;
        for (const QString& f : QDir(collection()).entryList({u"*.ics"_s}, QDir::Files))
            texts.append(unfolded(fileBytes(collection() + u'/' + f)).join(u'\n'));
        return texts;
    }
    // Another device puts an event on the server over HTTP.
    bool put(const QString& name, const QByteArray& text) const
    {
        QProcess curl;
        curl.start(u"curl"_s, {u"-sf"_s, u"-X"_s, u"PUT"_s, u"-H"_s, u"Content-Type: text/calendar"_s,
                               u"--data-binary"_s, u"@-"_s, url() + name});
        curl.write(text);
        curl.closeWriteChannel();
        return curl.waitForFinished(20000) && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
    }

    // Empty when the server did not start.
    QString port;

private:
    QString m_base;
    QProcess m_server;
};

} // namespace
