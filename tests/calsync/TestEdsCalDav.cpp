// The whole chain to a CalDAV server through the desktop store: a Radicale server on
// 127.0.0.1 standing in for Google, an EDS CalDAV calendar of an online account pointing
// at it (on the test's private session bus), and the synchronisation writing through EDS.

#include "BackendRig.h"

#include <QRegularExpression>

namespace {

// Radicale on a loopback port of the system's choosing, one calendar, no login.
class Radicale
{
public:
    explicit Radicale(const QString& base) : m_base(base)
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
        curl.start(u"curl"_s,
                   {u"-sf"_s, u"-X"_s, u"PUT"_s, u"-H"_s, u"Content-Type: text/calendar"_s, u"--data-binary"_s, u"@-"_s,
                    u"http://127.0.0.1:"_s + port + u"/lou/planning/"_s + name});
        curl.write(text);
        curl.closeWriteChannel();
        return curl.waitForFinished(20000) && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
    }

    QString port;

private:
    QString m_base;
    QProcess m_server;
};

} // namespace

class TestEdsCalDav : public QObject
{
    Q_OBJECT

    EdsSession session;

private slots:
    void initTestCase()
    {
        useParisTime();
        if (!EdsSession::available() || QStandardPaths::findExecutable(u"radicale"_s).isEmpty()
            || QStandardPaths::findExecutable(u"curl"_s).isEmpty())
            QSKIP("EDS, radicale or curl is not installed");
        QVERIFY(session.start());
    }

    void runsWriteToTheServerAndReadItBack()
    {
        Radicale server(session.home() + u"/caldav"_s);
        if (QTest::currentTestFailed())
            return;
        const auto uid =
            EdsSession::peer({u"add-caldav"_s, u"Planning"_s, u"lou@example.org"_s, server.port, u"/lou/planning/"_s});
        QVERIFY(uid);
        BackendRig rig(u"eds"_s, *uid);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(rig.connection->calendars().contains(
            (CalendarInfo{rig.calendar(), u"Planning"_s, u"lou@example.org"_s, true})));

        rig.plan(monday, syncValue(Availability::available));
        rig.plan(monday.addDays(1), timed(syncValue(Availability::unavailable, u"Arte"_s), 600, 720));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        QStringList items = server.items();
        QCOMPARE(items.size(), 2);
        QVERIFY(std::any_of(items.cbegin(), items.cend(),
                            [](const QString& t) { return t.contains(u"SUMMARY:Disponible · Lou Marin"_s); }));
        QVERIFY(std::any_of(items.cbegin(), items.cend(), [](const QString& t) {
            return t.contains(u"SUMMARY:Indisponible · Lou Marin · Arte"_s)
                   && t.contains(u"DTSTART;TZID=Europe/Paris:20250610T100000"_s);
        }));

        // Put on the server by another device: the next run sees it, not EDS's old copy.
        QVERIFY(server.put(u"phone-1.ics"_s,
                           calendarText({u"UID:phone-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Tournage"_s,
                                         u"DTSTART:20250612T120000Z"_s, u"DTEND:20250612T150000Z"_s})));
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday.addDays(3)),
                 timed(syncValue(Availability::unavailable, u"Tournage"_s), 840, 1020));
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(server.items().size(), 3);
    }

    void cleanupTestCase() { session.stop(); }
};

QTEST_GUILESS_MAIN(TestEdsCalDav)
#include "TestEdsCalDav.moc"
