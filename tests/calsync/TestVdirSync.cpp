// The synchronisation end to end on a real vdir folder, with another program editing
// the .ics files as text and with khal reading and writing the same folder.

#include "SyncFixture.h"

#include "calsync/GoogleCalendarConnection.h"
#include "calsync/SyncPreferences.h"
#include "model/Store.h"
#include "platform/VdirCalendarStore.h"

#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString calId = u"google/planning"_s;
const QDate monday(2025, 6, 9);
const QDate sunday(2025, 6, 15);

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The content lines of an iCalendar text, unfolded, as another program would edit them.
QStringList unfolded(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(u"\r\n "_s, QString()).replace(u"\r\n\t"_s, QString());
    return text.split(u"\r\n"_s, Qt::SkipEmptyParts);
}

QByteArray joined(const QStringList& lines)
{
    return (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

// The index of the event's first line starting with `prefix`, or -1.
qsizetype eventLine(const QStringList& lines, const QString& prefix)
{
    for (qsizetype i = lines.indexOf(u"BEGIN:VEVENT"_s); i >= 0 && i < lines.size(); ++i) {
        if (lines.at(i).startsWith(prefix))
            return i;
    }
    return -1;
}

// Replaces the event's first line starting with `prefix`, or adds the line at its end.
QByteArray withLine(const QByteArray& bytes, const QString& prefix, const QString& line)
{
    QStringList lines = unfolded(bytes);
    const qsizetype at = eventLine(lines, prefix);
    if (at >= 0)
        lines[at] = line;
    else
        lines.insert(lines.indexOf(u"END:VEVENT"_s), line);
    return joined(lines);
}

QString lineStarting(const QByteArray& bytes, const QString& prefix)
{
    const QStringList lines = unfolded(bytes);
    const qsizetype at = eventLine(lines, prefix);
    return at < 0 ? QString() : lines.at(at);
}

QByteArray calendarText(const QStringList& eventLines, const QStringList& before = {})
{
    QStringList lines{u"BEGIN:VCALENDAR"_s, u"VERSION:2.0"_s, u"PRODID:-//Autre programme//FR"_s};
    lines += before;
    lines += u"BEGIN:VEVENT"_s;
    lines += eventLines;
    lines += {u"END:VEVENT"_s, u"END:VCALENDAR"_s};
    return joined(lines);
}

const QStringList parisZone{
    u"BEGIN:VTIMEZONE"_s, u"TZID:Europe/Paris"_s, u"BEGIN:DAYLIGHT"_s, u"DTSTART:19810329T020000"_s,
    u"RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"_s, u"TZOFFSETFROM:+0100"_s, u"TZOFFSETTO:+0200"_s, u"END:DAYLIGHT"_s,
    u"BEGIN:STANDARD"_s, u"DTSTART:19961027T030000"_s, u"RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU"_s,
    u"TZOFFSETFROM:+0200"_s, u"TZOFFSETTO:+0100"_s, u"END:STANDARD"_s, u"END:VTIMEZONE"_s};

struct FileState {
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    QByteArray bytes;
    bool operator==(const FileState&) const = default;
};

// A planning with one collaborator, a vdir tree with one Google calendar linked to it,
// and private preferences, all in one temporary folder.
class VdirRig
{
public:
    VdirRig() : store(dir.path() + u"/data"_s)
    {
        QVERIFY(QDir().mkpath(folder()));
        writeBytes(folder() + u"/displayname"_s, "Planning\n");
        calendars = std::make_unique<VdirCalendarStore>(root());
        calendars->setAccessQuestion([](const QString&) { return true; });
        connection = std::make_unique<GoogleCalendarConnection>(*calendars);
        connection->requestAccess();
        QTRY_VERIFY(!connection->working());
        QVERIFY(connection->authorized());
        Person p = person(u"Lou Marin"_s);
        id = p.id;
        store.upsertPerson(p);
        connection->setLink(calId, id);
    }

    QString root() const { return dir.path() + u"/calendars"_s; }
    QString folder() const { return root() + u'/' + calId; }
    const Person& lou() const { return *store.person(id); }

    void edit(const std::function<void(Person&)>& change)
    {
        store.editPerson(id, change);
        QVERIFY(store.save());
    }
    void plan(const QDate& day, const CalendarSyncValue& value)
    {
        edit([&](Person& p) { value.apply(p, day); });
    }
    QString run(const QDate& from = monday, const QDate& to = sunday, bool preferGoogle = false)
    {
        connection->sync(id, store, from, to, preferGoogle);
        return connection->message().value_or(u"(aucun message)"_s);
    }

    QStringList files() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString path(const QString& file) const { return folder() + u'/' + file; }
    // The file of the collaborator's event of that day; "" when there is none.
    QString fileOf(const QDate& day) const
    {
        const QString marker = u"[KorvanelCalendar:"_s + uuidString(id) + u':' + dateKey(day) + u']';
        for (const QString& f : files()) {
            if (f.endsWith(u".ics"_s) && QString::fromUtf8(readBytes(path(f))).remove(u"\r\n "_s).contains(marker))
                return path(f);
        }
        return QString();
    }
    QMap<QString, FileState> fileStates() const
    {
        QMap<QString, FileState> states;
        for (const QString& f : files()) {
            struct stat info {};
            ::stat(QFile::encodeName(path(f)).constData(), &info);
            states.insert(f, {info.st_ino, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                              readBytes(path(f))});
        }
        return states;
    }

    // khal with a configuration of its own in the test folder, never the user's.
    std::optional<QString> khal(const QStringList& arguments) const
    {
        const QString config = dir.path() + u"/khal.conf"_s;
        if (!QFile::exists(config)) {
            writeBytes(config, QStringLiteral("[calendars]\n[[planning]]\npath = %1\ntype = calendar\n\n"
                                              "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                                              "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                                              "longdatetimeformat = %Y-%m-%d %H:%M\n"
                                              "local_timezone = Europe/Paris\ndefault_timezone = Europe/Paris\n\n"
                                              "[default]\ndefault_calendar = planning\n\n[sqlite]\npath = %2\n")
                                   .arg(folder(), dir.path() + u"/khal.db"_s)
                                   .toUtf8());
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, dir.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, dir.path() + u"/xdg-config"_s);
        environment.insert(u"XDG_DATA_HOME"_s, dir.path() + u"/xdg-data"_s);
        environment.insert(u"TZ"_s, u"Europe/Paris"_s);
        environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        process.setProcessEnvironment(environment);
        process.start(u"khal"_s, QStringList{u"-c"_s, config} + arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("khal failed: %s", process.readAllStandardError().constData());
            return std::nullopt;
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    std::optional<QStringList> khalList(const QDate& from, int days) const
    {
        const auto out = khal({u"list"_s, u"--day-format"_s, QString(), u"--format"_s, u"{start} {end} {title}"_s,
                               from.toString(Qt::ISODate), QString::number(days) + u'd'});
        if (!out)
            return std::nullopt;
        return out->split(u'\n', Qt::SkipEmptyParts);
    }

    PrivatePreferences preferences;
    QTemporaryDir dir;
    Store store;
    std::unique_ptr<VdirCalendarStore> calendars;
    std::unique_ptr<GoogleCalendarConnection> connection;
    QUuid id;
};

bool haveKhal()
{
    return !QStandardPaths::findExecutable(u"khal"_s).isEmpty();
}

} // namespace

class TestVdirSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useParisTime(); }

    void writtenEventsAreListedByKhal()
    {
        if (!haveKhal())
            QSKIP("khal is not installed");
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::available));
        rig.plan(monday.addDays(1), timed(syncValue(Availability::tentative, u"Arte"_s, u"Nantes"_s), 600, 750));
        rig.plan(monday.addDays(2), syncValue(Availability::unavailable, u"Société Générale"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 3 dates envoyées."_s);

        QCOMPARE(rig.files().size(), 4); // three events and the displayname file
        for (const QString& f : rig.files()) {
            if (f != u"displayname"_s)
                QVERIFY2(!QUuid(f.chopped(4)).isNull() && f.endsWith(u".ics"_s), qPrintable(f));
        }
        const QByteArray free = readBytes(rig.fileOf(monday));
        QCOMPARE(lineStarting(free, u"TRANSP"_s), u"TRANSP:TRANSPARENT"_s);
        QCOMPARE(lineStarting(free, u"X-MICROSOFT-CDO-BUSYSTATUS"_s), u"X-MICROSOFT-CDO-BUSYSTATUS:FREE"_s);
        QCOMPARE(lineStarting(readBytes(rig.fileOf(monday.addDays(1))), u"X-MICROSOFT-CDO-BUSYSTATUS"_s),
                 u"X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE"_s);

        const auto listed = rig.khalList(monday, 7);
        QVERIFY(listed);
        QCOMPARE(*listed, (QStringList{u"2025-06-09 2025-06-09 Disponible · Lou Marin"_s,
                                       u"2025-06-10 10:00 2025-06-10 12:30 Option · Lou Marin · Arte"_s,
                                       u"2025-06-11 2025-06-11 Indisponible · Lou Marin · Société Générale"_s}));
    }

    void khalEventsAreForeignBusyDays()
    {
        if (!haveKhal())
            QSKIP("khal is not installed");
        VdirRig rig;
        QVERIFY(rig.khal({u"new"_s, u"-a"_s, u"planning"_s, u"2025-06-10"_s, u"10:00"_s, u"12:00"_s, u"Tournage Arte"_s,
                          u"::"_s, u"Appeler Jo"_s}));
        QVERIFY(rig.khal({u"new"_s, u"-a"_s, u"planning"_s, u"2025-06-12"_s, u"Congés"_s}));
        QCOMPARE(rig.run(), u"2 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)),
                 timed(syncValue(Availability::unavailable, u"Tournage Arte"_s, QString(), u"Appeler Jo"_s), 600, 720));
        QCOMPARE(localValue(rig.lou(), monday.addDays(3)), syncValue(Availability::unavailable, u"Congés"_s));
        QCOMPARE(rig.files().size(), 3); // nothing written back over khal's events
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    void secondRunRewritesNothing()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::available, u"Arte"_s, u"Paris"_s, u"Badge à l’accueil\nParking B"_s));
        rig.plan(monday.addDays(2), timed(syncValue(Availability::unavailable), 480, 1200));
        writeBytes(rig.path(u"foreign.ics"_s),
                   calendarText({u"UID:foreign-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Réunion"_s,
                                 u"DTSTART:20250612T080000Z"_s, u"DTEND:20250612T100000Z"_s}));
        QCOMPARE(rig.run(), u"1 dates importées · 2 dates envoyées."_s);
        const auto before = rig.fileStates();
        const QByteArray planning = readBytes(rig.store.url());
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(rig.fileStates(), before); // same files, same inodes, same times
        QCOMPARE(readBytes(rig.store.url()), planning);
        QCOMPARE(localValue(rig.lou(), monday.addDays(3)), timed(syncValue(Availability::unavailable, u"Réunion"_s), 600, 720));
    }

    // Another program edits the files as text while the planning changes too.
    void editsOnBothSides()
    {
        VdirRig rig;
        const QDate a = monday;
        const QDate b = monday.addDays(1);
        rig.plan(a, syncValue(Availability::available));
        rig.plan(b, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);

        QByteArray text = readBytes(rig.fileOf(b));
        text = withLine(text, u"SUMMARY"_s, u"SUMMARY:Tournage Canal+"_s);
        text = withLine(text, u"LOCATION"_s, u"LOCATION:Rennes\\, studio 2"_s);
        text = withLine(text, u"X-AUTRE-PROGRAMME"_s, u"X-AUTRE-PROGRAMME:à garder"_s);
        text = withLine(text, u"END:VEVENT"_s,
                        u"BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Rappel\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT"_s);
        writeBytes(rig.fileOf(b), text);
        rig.plan(a, timed(syncValue(Availability::tentative, QString(), QString(), u"À confirmer lundi"_s), 540, 780));

        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), b), syncValue(Availability::unavailable, u"Tournage Canal+"_s, u"Rennes, studio 2"_s));
        const QByteArray sent = readBytes(rig.fileOf(a));
        QCOMPARE(lineStarting(sent, u"SUMMARY"_s), u"SUMMARY:Option · Lou Marin"_s);
        QVERIFY(lineStarting(sent, u"DTSTART"_s).endsWith(u"20250609T090000"_s));

        // The app now writes into the file the other program edited: what it does not
        // own stays.
        rig.plan(b, syncValue(Availability::unavailable, u"Tournage Canal+"_s, u"Rennes, studio 2"_s, u"Loges"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QByteArray rewritten = readBytes(rig.fileOf(b));
        QCOMPARE(lineStarting(rewritten, u"X-AUTRE-PROGRAMME"_s), u"X-AUTRE-PROGRAMME:à garder"_s);
        QVERIFY(unfolded(rewritten).contains(u"TRIGGER:-PT15M"_s));
        QCOMPARE(lineStarting(rewritten, u"SUMMARY"_s), u"SUMMARY:Indisponible · Lou Marin · Tournage Canal+"_s);
        QVERIFY(lineStarting(rewritten, u"DESCRIPTION"_s).startsWith(u"DESCRIPTION:Loges\\n\\n[KorvanelCalendar:"_s));
    }

    void conflictLeavesBothSides()
    {
        VdirRig rig;
        rig.plan(monday.addDays(1), syncValue(Availability::available));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday.addDays(1));
        writeBytes(file, withLine(readBytes(file), u"SUMMARY"_s, u"SUMMARY:Pris ailleurs"_s));
        rig.plan(monday.addDays(1), syncValue(Availability::tentative));
        const auto before = rig.fileStates();
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées.\nConflits conservés sans modification : 10 juin. "
                            u"Vérifiez ces dates dans les deux agendas."_s);
        QCOMPARE(rig.fileStates(), before);
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)).status, std::optional(Availability::tentative));
        // Preferring Google settles it the calendar's way.
        QCOMPARE(rig.run(monday, sunday, true), u"1 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)), syncValue(Availability::available, u"Pris ailleurs"_s));
    }

    void deletionsOnBothSides()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        rig.plan(monday.addDays(1), syncValue(Availability::tentative));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        QVERIFY(QFile::remove(rig.fileOf(monday)));                           // deleted in the calendar
        rig.edit([&](Person& p) { p.days.remove(dateKey(monday.addDays(1))); }); // cleared in the planning
        QCOMPARE(rig.run(), u"1 dates importées · 1 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday), CalendarSyncValue::empty());
        QCOMPARE(rig.files(), QStringList{u"displayname"_s});
    }

    void movedEvent()
    {
        VdirRig rig;
        rig.plan(monday, timed(syncValue(Availability::unavailable, u"Arte"_s), 600, 720));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        QByteArray text = readBytes(file);
        text = withLine(text, u"DTSTART"_s, lineStarting(text, u"DTSTART"_s).replace(u"20250609T"_s, u"20250611T"_s));
        text = withLine(text, u"DTEND"_s, lineStarting(text, u"DTEND"_s).replace(u"20250609T"_s, u"20250611T"_s));
        writeBytes(file, text);

        QCOMPARE(rig.run(), u"2 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday), CalendarSyncValue::empty());
        // The booking follows the move, read from the event's notes.
        QCOMPARE(localValue(rig.lou(), monday.addDays(2)), timed(syncValue(Availability::unavailable, u"Arte"_s), 600, 720));
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
    }

    void recurringForeignEvent()
    {
        VdirRig rig;
        writeBytes(rig.path(u"weekly.ics"_s),
                   calendarText({u"UID:weekly-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Cours de danse"_s,
                                 u"DTSTART;TZID=Europe/Paris:20250602T093000"_s,
                                 u"DTEND;TZID=Europe/Paris:20250602T110000"_s, u"RRULE:FREQ=WEEKLY;BYDAY=MO"_s,
                                 u"EXDATE;TZID=Europe/Paris:20250616T093000"_s},
                                parisZone));
        QCOMPARE(rig.run(monday, monday.addDays(20)), u"2 dates importées · 0 dates envoyées."_s);
        const CalendarSyncValue lesson = timed(syncValue(Availability::unavailable, u"Cours de danse"_s), 570, 660);
        QCOMPARE(localValue(rig.lou(), monday), lesson);
        QCOMPARE(localValue(rig.lou(), monday.addDays(7)), CalendarSyncValue::empty());
        QCOMPARE(localValue(rig.lou(), monday.addDays(14)), lesson);
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)), CalendarSyncValue::empty());
        QCOMPARE(rig.files().size(), 2);
    }

    void clockChangeDays()
    {
        VdirRig rig;
        const QDate spring(2025, 3, 30);
        const QDate autumn(2025, 10, 26);
        rig.plan(spring, timed(syncValue(Availability::unavailable, u"Arte"_s), 540, 1080));
        // 09:00–18:00 in Paris on the day the clocks go back, written in UTC by someone else.
        writeBytes(rig.path(u"utc.ics"_s),
                   calendarText({u"UID:utc-1"_s, u"DTSTAMP:20250601T080000Z"_s, u"SUMMARY:Salon"_s,
                                 u"DTSTART:20251026T080000Z"_s, u"DTEND:20251026T170000Z"_s}));
        QCOMPARE(rig.run(spring.addDays(-1), spring.addDays(1)), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(rig.run(autumn.addDays(-1), autumn.addDays(1)), u"1 dates importées · 0 dates envoyées."_s);

        const DayDetails imported = rig.lou().details->value(dateKey(autumn));
        QCOMPARE(imported.start, QDateTime(autumn, QTime(9, 0)));
        QCOMPARE(imported.end, QDateTime(autumn, QTime(18, 0)));
        QCOMPARE(localValue(rig.lou(), autumn), timed(syncValue(Availability::unavailable, u"Salon"_s), 540, 1080));

        VdirCalendarStore reader(rig.root());
        const auto events = reader.events(spring.startOfDay(), spring.addDays(1).startOfDay(), {calId});
        QVERIFY(events && events->size() == 1);
        QCOMPARE(events->first().start, QDateTime(spring, QTime(9, 0)));
        QCOMPARE(events->first().end, QDateTime(spring, QTime(18, 0)));
        if (haveKhal()) {
            const auto listed = rig.khalList(spring, 1);
            QVERIFY(listed);
            QCOMPARE(*listed, QStringList{u"2025-03-30 09:00 2025-03-30 18:00 Indisponible · Lou Marin · Arte"_s});
        }
        QCOMPARE(rig.run(spring.addDays(-1), autumn.addDays(1)), u"0 dates importées · 0 dates envoyées."_s);
    }

    void renamedCollaborator()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::tentative, u"Arte"_s));
        rig.plan(monday.addDays(1), syncValue(Availability::available));
        QCOMPARE(rig.run(), u"0 dates importées · 2 dates envoyées."_s);
        rig.edit([](Person& p) { p.name = u"Louise Marin-Durand"_s; });
        const auto before = rig.fileStates();
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(rig.fileStates(), before);
        QCOMPARE(localValue(rig.lou(), monday).provider, u"Arte"_s);
        QCOMPARE(localValue(rig.lou(), monday.addDays(1)).provider, QString());
        // The next change of the day carries the new name.
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        QCOMPARE(lineStarting(readBytes(rig.fileOf(monday)), u"SUMMARY"_s),
                 u"SUMMARY:Indisponible · Louise Marin-Durand · Arte"_s);
    }

    // Notes rewritten with CRLF line breaks (as some servers send them) read the same.
    void crlfNotes()
    {
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s, QString(), u"Ligne 1\nLigne 2"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        const QString file = rig.fileOf(monday);
        const QString description = lineStarting(readBytes(file), u"DESCRIPTION:"_s);
        QVERIFY(description.contains(u"\\n"_s));
        writeBytes(file, withLine(readBytes(file), u"DESCRIPTION:"_s, QString(description).replace(u"\\n"_s, u"\\r\\n"_s)));
        QCOMPARE(rig.run(), u"0 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday).notes, u"Ligne 1\nLigne 2"_s);
        QCOMPARE(localValue(rig.lou(), monday).provider, u"Arte"_s);

        // The user changes the notes in the calendar, still with CRLF.
        writeBytes(file, withLine(readBytes(file), u"DESCRIPTION:"_s,
                                  QString(description).replace(u"Ligne 2"_s, u"Ligne deux"_s).replace(u"\\n"_s, u"\\r\\n"_s)));
        QCOMPARE(rig.run(), u"1 dates importées · 0 dates envoyées."_s);
        QCOMPARE(localValue(rig.lou(), monday).notes, u"Ligne 1\nLigne deux"_s);
        QCOMPARE(localValue(rig.lou(), monday).provider, u"Arte"_s);
    }

    // A half-written file, a missing calendar folder: the run fails and changes nothing.
    void unreadableCalendarChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("half-written file") << u"truncated"_s << u"half"_s;
        QTest::newRow("missing calendar folder") << u"missing"_s << u"Le dossier de l’agenda « google/planning » est introuvable."_s;
    }
    void unreadableCalendarChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        VdirRig rig;
        rig.plan(monday, syncValue(Availability::unavailable, u"Arte"_s));
        QCOMPARE(rig.run(), u"0 dates importées · 1 dates envoyées."_s);
        rig.plan(monday, syncValue(Availability::tentative));
        rig.plan(monday.addDays(1), syncValue(Availability::available));
        const QByteArray planning = readBytes(rig.store.url());
        const QVariant baselines = QSettings().value(u"calendar.baselines"_s);
        const QVariant lastSync = QSettings().value(SyncPreferences::lastSyncKey(rig.id));
        if (fault == u"truncated") {
            const QByteArray whole = calendarText({u"UID:half-1"_s, u"SUMMARY:Réunion"_s, u"DTSTART:20250611T080000Z"_s,
                                                   u"DTEND:20250611T100000Z"_s});
            writeBytes(rig.path(u"half.ics"_s), whole.left(whole.indexOf("DTEND")));
        } else {
            QVERIFY(QDir(rig.folder()).removeRecursively());
        }
        const auto before = rig.fileStates();
        const QString message = rig.run();
        QVERIFY2(message.startsWith(u"La synchronisation n’a pas abouti : "_s), qPrintable(message));
        if (reason != u"half")
            QCOMPARE(message, u"La synchronisation n’a pas abouti : "_s + reason);
        else
            QVERIFY2(message.contains(u"half.ics"_s), qPrintable(message));
        QCOMPARE(rig.fileStates(), before);
        QCOMPARE(readBytes(rig.store.url()), planning);
        QCOMPARE(QSettings().value(u"calendar.baselines"_s), baselines);
        QCOMPARE(QSettings().value(SyncPreferences::lastSyncKey(rig.id)), lastSync);
        QCOMPARE(localValue(rig.lou(), monday).status, std::optional(Availability::tentative));
    }
};

QTEST_GUILESS_MAIN(TestVdirSync)
#include "TestVdirSync.moc"
