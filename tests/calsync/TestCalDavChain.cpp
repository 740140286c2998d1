// The synchronisation between real peers: a Radicale CalDAV server standing in for
// Google, vdirsyncer keeping the app's calendar folder in step with it, and a second
// vdirsyncer folder as another device that edits the calendar and reads the server
// back. Everything runs in the test's temporary folder.

#include "Radicale.h"

namespace {

const QString server = u"radicale"_s;
const QString syncer = u"vdirsyncer"_s;

// The Radicale server, and vdirsyncer pairs for the app's folder ("planning") and the
// other device ("phone").
class CalDavChain
{
public:
    explicit CalDavChain(const VdirRig& rig)
        : m_base(rig.dir.path() + u"/caldav"_s), m_server(m_base, environment(m_base))
    {
        if (m_server.port.isEmpty())
            return;
        QVERIFY(QDir().mkpath(phoneFolder()));
        QVERIFY(QDir().mkpath(m_base + u"/status"_s));

        const QString url = m_server.url();
        QString config = QStringLiteral("[general]\nstatus_path = \"%1/status/\"\n\n").arg(m_base);
        for (const auto& [pair, folder] : {std::pair{u"planning"_s, rig.folder()}, {u"phone"_s, phoneFolder()}}) {
            config += QStringLiteral("[pair %1]\na = \"%1_folder\"\nb = \"%1_server\"\ncollections = null\n\n"
                                     "[storage %1_folder]\ntype = \"filesystem\"\npath = \"%2\"\n"
                                     "fileext = \".ics\"\n\n"
                                     "[storage %1_server]\ntype = \"caldav\"\nurl = \"%3\"\n\n")
                          .arg(pair, folder, url);
        }
        writeBytes(m_base + u"/vdirsyncer.conf"_s, config.toUtf8());
        QVERIFY(vdirsyncer({u"discover"_s}));
    }

    QString phoneFolder() const { return m_base + u"/phone/google/planning"_s; }

    // One `vdirsyncer sync` of the pair; the items it copied or deleted, one line each
    // ("Copying (uploading) item … to planning_server"); a failure fails the test.
    QStringList sync(const QString& pair) const
    {
        const auto out = vdirsyncer({u"sync"_s, pair});
        [&] { QVERIFY(out); }();
        if (!out)
            return {};
        QStringList changes;
        for (const QString& line : out->split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u"Copying"_s) || line.startsWith(u"Deleting"_s))
                changes.append(line);
        }
        return changes;
    }

    // The other device's calendar after it fetched the server's copy, read back.
    QList<CalendarEvent> serverEvents() const
    {
        sync(u"phone"_s);
        VdirCalendarStore phone(m_base + u"/phone"_s);
        phone.setAccessQuestion([](const QString&) { return true; });
        bool done = false;
        phone.requestAccess([&](bool, const QString&) { done = true; });
        [&] { QTRY_VERIFY(done); }();
        QString error;
        const auto events = phone.events(monday.startOfDay(), sunday.addDays(1).startOfDay(), {calId}, &error);
        [&] { QVERIFY2(events, qPrintable(error)); }();
        return events.value_or(QList<CalendarEvent>());
    }

    // Writes a file into the other device's folder and sends it to the server.
    void phoneWrites(const QString& name, const QByteArray& bytes) const
    {
        writeBytes(phoneFolder() + u'/' + name, bytes);
        QCOMPARE(sync(u"phone"_s).size(), 1);
    }
    // The other device's file of the event with that title, "" when there is none.
    QString phoneFile(const QString& title) const
    {
        for (const QString& f : QDir(phoneFolder()).entryList({u"*.ics"_s}, QDir::Files)) {
            if (unfolded(phoneBytes(phoneFolder() + u'/' + f)).contains(u"SUMMARY:"_s + title))
                return phoneFolder() + u'/' + f;
        }
        return QString();
    }
    // vdirsyncer writes bare line feeds; the editing helpers expect CRLF.
    static QByteArray phoneBytes(const QString& path)
    {
        return fileBytes(path).replace("\r\n", "\n").replace("\n", "\r\n");
    }

    // The items the server keeps, by name, with their bytes.
    QMap<QString, QByteArray> serverItems() const
    {
        QMap<QString, QByteArray> items;
        for (const QString& f : QDir(m_server.collection()).entryList(QDir::Files))
            items.insert(f, fileBytes(m_server.collection() + u'/' + f));
        return items;
    }

private:
    static QProcessEnvironment environment(const QString& base)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, base);
        env.insert(u"XDG_CONFIG_HOME"_s, base + u"/xdg-config"_s);
        env.insert(u"XDG_DATA_HOME"_s, base + u"/xdg-data"_s);
        env.insert(u"XDG_CACHE_HOME"_s, base + u"/xdg-cache"_s);
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        // The peers talk over loopback only: no proxy of the machine in between.
        for (const QString& name :
             {u"http_proxy"_s, u"https_proxy"_s, u"all_proxy"_s, u"HTTP_PROXY"_s, u"HTTPS_PROXY"_s, u"ALL_PROXY"_s})
            env.remove(name);
        env.insert(u"no_proxy"_s, u"127.0.0.1,localhost"_s);
        return env;
    }

    std::optional<QString> vdirsyncer(const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(m_base));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(syncer, QStringList{u"-c"_s, m_base + u"/vdirsyncer.conf"_s} + arguments);
        const bool finished = process.waitForFinished(60000);
        const QString out = QString::fromUtf8(process.readAll());
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("vdirsyncer %s failed: %s", qPrintable(arguments.join(u' ')), qPrintable(out));
            return std::nullopt;
        }
        return out;
    }

    const QString m_base;
    Radicale m_server;
};

const QDate tuesday = monday.addDays(1);
const QDate wednesday = monday.addDays(2);
const QDate thursday = monday.addDays(3);

QStringList titles(const QList<CalendarEvent>& events)
{
    QStringList texts;
    for (const CalendarEvent& e : events)
        texts.append(e.title.value_or(QString()));
    return texts;
}

const CalendarEvent* titled(const QList<CalendarEvent>& events, const QString& title)
{
    const auto found =
        std::find_if(events.cbegin(), events.cend(), [&](const CalendarEvent& e) { return e.title == title; });
    return found == events.cend() ? nullptr : &*found;
}

} // namespace

class TestCalDavChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(server).isEmpty() || QStandardPaths::findExecutable(syncer).isEmpty())
            QSKIP("radicale or vdirsyncer is not installed");
        useParisTime();
    }

    // A meeting typed on the other device reaches the planning, the planning's days reach
    // the other device, and a second round moves nothing anywhere.
    void bothDirectionsThenIdempotentRound()
    {
        VdirRig rig;
        CalDavChain chain(rig);
        chain.phoneWrites(u"m1.ics"_s, googleFile(googleEvent(u"m1"_s, u"Tournage Arte"_s, u"20250610T100000"_s,
                                                              u"20250610T123000"_s)));
        rig.plan(wednesday, syncValue(Availability::available));
        rig.plan(thursday, timed(syncValue(Availability::tentative, u"M6"_s, u"Lyon"_s, u"Plateau B"_s), 480, 1140));

        QCOMPARE(chain.sync(u"planning"_s).size(), 1);
        QCOMPARE(rig.run(), u"1 dates importées · 2 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), tuesday),
                 timed(syncValue(Availability::unavailable, u"Tournage Arte"_s), 600, 750));
        const QStringList uploads = chain.sync(u"planning"_s);
        QCOMPARE(uploads.size(), 2);
        QVERIFY(uploads.first().startsWith(u"Copying (uploading) item"_s));

        const QList<CalendarEvent> events = chain.serverEvents();
        QCOMPARE(titles(events),
                 (QStringList{u"Tournage Arte"_s, u"Disponible · Lou Marin"_s, u"Option · Lou Marin · M6"_s}));
        const CalendarEvent* free = titled(events, u"Disponible · Lou Marin"_s);
        QVERIFY(free);
        QVERIFY(free->allDay);
        QCOMPARE(free->start, wednesday.startOfDay());
        QCOMPARE(free->availability, EventAvailability::Free);
        const CalendarEvent* option = titled(events, u"Option · Lou Marin · M6"_s);
        QVERIFY(option);
        QCOMPARE(option->start, at(thursday, 8));
        QCOMPARE(option->end, at(thursday, 19));
        QCOMPARE(option->location.value_or(QString()), u"Lyon"_s);
        QCOMPARE(option->availability, EventAvailability::Tentative);
        QCOMPARE(userNotes(option->notes), u"Plateau B"_s);
        QCOMPARE(notesPayload(option->notes).value_or(CalendarSyncValue::empty()),
                 timed(syncValue(Availability::tentative, u"M6"_s, u"Lyon"_s, u"Plateau B"_s), 480, 1140));

        // Second round: nothing fetched, written or uploaded; the planning is not saved.
        const auto files = rig.fileStates();
        const auto items = chain.serverItems();
        const QByteArray planning = fileBytes(rig.store.url());
        QCOMPARE(chain.sync(u"planning"_s), QStringList());
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(chain.sync(u"planning"_s), QStringList());
        QCOMPARE(rig.fileStates(), files);
        QCOMPARE(chain.serverItems(), items);
        QCOMPARE(fileBytes(rig.store.url()), planning);
        QCOMPARE(chain.sync(u"phone"_s), QStringList());
    }

    // A line typed at the end of an own event's notes on the other device reaches the
    // planning, stays in the calendar when the day is sent again, and the round after
    // moves nothing.
    void lineTypedOnTheOtherDevice()
    {
        VdirRig rig;
        CalDavChain chain(rig);
        rig.plan(wednesday, syncValue(Availability::unavailable, u"Arte"_s, QString(), u"Loges"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(chain.sync(u"planning"_s).size(), 1);
        chain.serverEvents();

        const QString onPhone = chain.phoneFile(u"Indisponible · Lou Marin · Arte"_s);
        QVERIFY(!onPhone.isEmpty());
        const QByteArray bytes = CalDavChain::phoneBytes(onPhone);
        const QString description = lineStarting(bytes, u"DESCRIPTION:"_s);
        chain.phoneWrites(QFileInfo(onPhone).fileName(),
                          withLine(bytes, u"DESCRIPTION:"_s, description + u"\\nAppeler Jo à 8h"_s));

        QCOMPARE(chain.sync(u"planning"_s).size(), 1);
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        const CalendarSyncValue typed =
            syncValue(Availability::unavailable, u"Arte"_s, QString(), u"Loges\nAppeler Jo à 8h"_s);
        QCOMPARE(localValue(rig.lou(), wednesday), typed);
        QCOMPARE(
            Store(QFileInfo(rig.store.url()).absolutePath()).person(rig.id)->details->value(dateKey(wednesday)).notes,
            typed.notes);
        QCOMPARE(SyncPreferences::baselines().value(uuidString(rig.id) + u'|' + calId + u'|' + dateKey(wednesday)),
                 (CalendarSyncBaseline{typed, typed}));

        // Steady: nothing moves on any side.
        const auto files = rig.fileStates();
        const auto items = chain.serverItems();
        QCOMPARE(chain.sync(u"planning"_s), QStringList());
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(chain.sync(u"planning"_s), QStringList());
        QCOMPARE(rig.fileStates(), files);
        QCOMPARE(chain.serverItems(), items);

        // The next change of the day keeps the line on the other device.
        CalendarSyncValue confirmed = typed;
        confirmed.status = Availability::tentative;
        rig.plan(wednesday, confirmed);
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(chain.sync(u"planning"_s).size(), 1);
        const CalendarEvent* sent = titled(chain.serverEvents(), u"Option · Lou Marin · Arte"_s);
        QVERIFY(sent);
        QCOMPARE(userNotes(sent->notes), u"Loges\nAppeler Jo à 8h"_s);
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    // A day changed on the other device and in the planning stays as each side has it,
    // on the server too, until the user settles it.
    void conflictKeepsBothSides()
    {
        VdirRig rig;
        CalDavChain chain(rig);
        rig.plan(wednesday, syncValue(Availability::tentative, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(chain.sync(u"planning"_s).size(), 1);
        QCOMPARE(titles(chain.serverEvents()), QStringList{u"Option · Lou Marin · Arte"_s});

        const QString onPhone = chain.phoneFile(u"Option · Lou Marin · Arte"_s);
        QVERIFY(!onPhone.isEmpty());
        const QByteArray edited =
            withLine(CalDavChain::phoneBytes(onPhone), u"SUMMARY"_s, u"SUMMARY:Tournage Canal+"_s);
        chain.phoneWrites(QFileInfo(onPhone).fileName(), edited);
        rig.plan(wednesday, syncValue(Availability::unavailable, u"Arte"_s, QString(), u"Confirmé"_s));

        QCOMPARE(chain.sync(u"planning"_s).size(), 1);
        const auto files = rig.fileStates();
        const QLocale locale;
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées.\nConflits conservés sans modification : "_s
                                + locale.toString(wednesday, u"d MMM"_s)
                                + u". Vérifiez ces dates dans les deux agendas."_s);
        QCOMPARE(rig.fileStates(), files);
        QCOMPARE(localValue(rig.lou(), wednesday),
                 syncValue(Availability::unavailable, u"Arte"_s, QString(), u"Confirmé"_s));
        QCOMPARE(chain.sync(u"planning"_s), QStringList());
        QCOMPARE(titles(chain.serverEvents()), QStringList{u"Tournage Canal+"_s});
    }

    // A meeting deleted on the other device leaves the planning; a day cleared in the
    // planning leaves the server and the other device. (A fair left on Friday keeps
    // vdirsyncer from refusing a folder that became empty.)
    void deletionsTravelBothWays()
    {
        VdirRig rig;
        CalDavChain chain(rig);
        chain.phoneWrites(u"s1.ics"_s,
                          googleFile(googleEvent(u"s1"_s, u"Salon"_s, u"20250613T090000"_s, u"20250613T180000"_s)));
        chain.phoneWrites(
            u"r1.ics"_s, googleFile(googleEvent(u"r1"_s, u"Répétition"_s, u"20250610T140000"_s, u"20250610T170000"_s)));
        rig.plan(wednesday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(chain.sync(u"planning"_s).size(), 2);
        QCOMPARE(rig.run(), u"2 dates importées · 1 dates envoyées."_s);
        QCOMPARE(chain.sync(u"planning"_s).size(), 1);
        QCOMPARE(titles(chain.serverEvents()),
                 (QStringList{u"Répétition"_s, u"Indisponible · Lou Marin · Arte"_s, u"Salon"_s}));

        QVERIFY(QFile::remove(chain.phoneFile(u"Répétition"_s)));
        const QStringList removal = chain.sync(u"phone"_s);
        QCOMPARE(removal.size(), 1);
        QVERIFY(removal.first().startsWith(u"Deleting item"_s));
        rig.edit([&](Person& p) { p.days.remove(dateKey(wednesday)); });

        QCOMPARE(chain.sync(u"planning"_s).size(), 1);
        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), tuesday), CalendarSyncValue::empty());
        QVERIFY(!rig.lou().days.contains(dateKey(wednesday)));
        QCOMPARE(rig.files().filter(u".ics"_s).size(), 1);
        const QStringList deletions = chain.sync(u"planning"_s);
        QCOMPARE(deletions.size(), 1);
        QVERIFY(deletions.first().startsWith(u"Deleting item"_s));
        QCOMPARE(titles(chain.serverEvents()), QStringList{u"Salon"_s});
        QCOMPARE(chain.serverItems().size(), 1);
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }
};

QTEST_MAIN(TestCalDavChain)
#include "TestCalDavChain.moc"
