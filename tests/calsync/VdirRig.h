#pragma once

// A planning with one collaborator linked to a calendar of a real vdir folder tree, and
// the helpers that edit the .ics files as text, as another program would.

#include "support/FileBytes.h"
#include "SyncFixture.h"

#include "calsync/GoogleCalendarConnection.h"
#include "calsync/SyncPreferences.h"
#include "model/Store.h"
#include "platform/VdirCalendarStore.h"

#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The slash makes this a path of two levels, so folder() is root()/google/planning and the rig has
// to create both directories.
inline const QString calId = u"google/planning"_s;
const QDate monday(2025, 6, 9);
const QDate sunday(2025, 6, 15);

// Truncates and writes in place, so an existing file keeps its inode and fileStates() sees only
// its time and bytes change.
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
    // A fold is CRLF plus one space or tab, and it can fall inside a word. It has to go before the
    // split, which would otherwise leave the tail as a line of its own.
    text.replace(u"\r\n "_s, QString()).replace(u"\r\n\t"_s, QString());
    return text.split(u"\r\n"_s, Qt::SkipEmptyParts);
}

// Each line gets a CRLF, the last one too. Long lines are not folded again.
QByteArray joined(const QStringList& lines)
{
    return (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

// The index of the event's first line starting with `prefix`, or -1.
qsizetype eventLine(const QStringList& lines, const QString& prefix)
{
    // Starts at BEGIN:VEVENT because a VTIMEZONE placed before it, such as parisZone, has DTSTART
    // lines of its own. Without an event the loop does not start and the result is -1.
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
    // The prefix can be the bare property name: "DTSTART" also finds
    // "DTSTART;TZID=Europe/Paris:...", and the whole line is replaced, parameters included. When
    // nothing matches, the text must hold an END:VEVENT to insert before.
    const qsizetype at = eventLine(lines, prefix);
    if (at >= 0)
        lines[at] = line;
    else
        lines.insert(lines.indexOf(u"END:VEVENT"_s), line);
    return joined(lines);
}

// Picks the same line as withLine() for the same prefix, so a line can be read here, changed and
// put back there. No match gives a null string.
QString lineStarting(const QByteArray& bytes, const QString& prefix)
{
    const QStringList lines = unfolded(bytes);
    const qsizetype at = eventLine(lines, prefix);
    return at < 0 ? QString() : lines.at(at);
}

// Moves an event to another day by rewriting its DTSTART and DTEND dates
// ("yyyyMMdd"), as someone dragging it in a calendar application would.
void moveEventFile(const QString& file, const QString& fromDay, const QString& toDay)
{
    QByteArray text = fileBytes(file);
    // The added T ties the match to a date followed by a time. Moving 20250609 to 20250610 turns
    // "DTSTART;TZID=Europe/Paris:20250609T090000" into "...:20250610T090000". An end on another
    // day than fromDay stays as it is.
    for (const QString& name : {u"DTSTART"_s, u"DTEND"_s})
        text = withLine(text, name, lineStarting(text, name).replace(fromDay + u'T', toDay + u'T'));
    writeBytes(file, text);
}

// The lines in `before` land between the header and the event, which is where a time zone such as
// parisZone belongs. The event gets nothing but eventLines, so the caller supplies its UID and
// times.
QByteArray calendarText(const QStringList& eventLines, const QStringList& before = {})
{
    QStringList lines{u"BEGIN:VCALENDAR"_s, u"VERSION:2.0"_s, u"PRODID:-//Autre programme//FR"_s};
    lines += before;
    lines += u"BEGIN:VEVENT"_s;
    lines += eventLines;
    lines += {u"END:VEVENT"_s, u"END:VCALENDAR"_s};
    return joined(lines);
}

const QStringList parisZone{u"BEGIN:VTIMEZONE"_s,
                            u"TZID:Europe/Paris"_s,
                            u"BEGIN:DAYLIGHT"_s,
                            u"DTSTART:19810329T020000"_s,
                            u"RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"_s,
                            u"TZOFFSETFROM:+0100"_s,
                            u"TZOFFSETTO:+0200"_s,
                            u"END:DAYLIGHT"_s,
                            u"BEGIN:STANDARD"_s,
                            u"DTSTART:19961027T030000"_s,
                            u"RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU"_s,
                            u"TZOFFSETFROM:+0200"_s,
                            u"TZOFFSETTO:+0100"_s,
                            u"END:STANDARD"_s,
                            u"END:VTIMEZONE"_s};

// A calendar file as Google serves it over CalDAV.
QByteArray googleFile(const QStringList& eventLines, const QStringList& moreEvents = {})
{
    QStringList lines{u"BEGIN:VCALENDAR"_s,       u"PRODID:-//Google Inc//Google Calendar 70.9054//EN"_s,
                      u"VERSION:2.0"_s,           u"CALSCALE:GREGORIAN"_s,
                      u"X-WR-CALNAME:Planning"_s, u"X-WR-TIMEZONE:Europe/Paris"_s};
    lines += parisZone;
    lines += u"BEGIN:VEVENT"_s;
    lines += eventLines;
    lines += u"END:VEVENT"_s;
    lines += moreEvents;
    lines += u"END:VCALENDAR"_s;
    return joined(lines);
}

// The lines of a Google event: times in Paris, empty description and place.
QStringList googleEvent(const QString& uid, const QString& title, const QString& start, const QString& end)
{
    // Times are local and carry no Z, for example 20250609T090000, which is 07:00 UTC under the
    // summer rule of parisZone. The TZID must match the zone that googleFile() writes.
    return {u"DTSTART;TZID=Europe/Paris:"_s + start,
            u"DTEND;TZID=Europe/Paris:"_s + end,
            u"DTSTAMP:20250601T080000Z"_s,
            u"UID:"_s + uid + u"@google.com"_s,
            u"CREATED:20250601T075900Z"_s,
            u"DESCRIPTION:"_s,
            u"LAST-MODIFIED:20250601T080000Z"_s,
            u"LOCATION:"_s,
            u"SEQUENCE:0"_s,
            u"STATUS:CONFIRMED"_s,
            u"SUMMARY:"_s + title,
            u"TRANSP:OPAQUE"_s,
            u"X-GOOGLE-CONFERENCE:"_s};
}

struct FileState
{
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    QByteArray bytes;
    bool operator==(const FileState&) const = default;
};

// A planning with one collaborator linked to a calendar of the given store, the vdir
// tree of a Google calendar and private preferences, all in one temporary folder.
template <typename Calendars>
class LinkedRig
{
public:
    QString root() const { return dir.path() + u"/calendars"_s; }
    QString folder() const { return root() + u'/' + calId; }
    // Looks the person up on each call, and so shows what the latest edit or sync left in the
    // store. The person must still exist.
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
        // The message is read straight after sync(), without waiting. The placeholder lets a test
        // compare plain strings even when the sync leaves no message.
        connection->sync(id, store, from, to, preferGoogle);
        return connection->message().value_or(u"(aucun message)"_s);
    }

    PrivatePreferences preferences;
    QTemporaryDir dir;
    Store store;
    std::unique_ptr<Calendars> calendars;
    std::unique_ptr<GoogleCalendarConnection> connection;
    QUuid id;

protected:
    LinkedRig() : store(dir.path() + u"/data"_s) {}
    // The Google calendar's folder, access granted, and the collaborator planned and
    // linked to the calendar.
    void link(std::unique_ptr<Calendars> made, const QString& calendarId)
    {
        QVERIFY(QDir().mkpath(folder()));
        writeBytes(folder() + u"/displayname"_s, "Planning\n");
        calendars = std::move(made);
        calendars->setAccessQuestion([](const QString&) { return true; });
        connection = std::make_unique<GoogleCalendarConnection>(*calendars);
        connection->requestAccess();
        QTRY_VERIFY(!connection->working());
        QVERIFY(connection->authorized());
        Person p = person(u"Lou Marin"_s);
        id = p.id;
        store.upsertPerson(p);
        connection->setLink(calendarId, id);
    }
    // What the application writes into the notes of the collaborator's event of that day.
    QString marker(const QDate& day) const
    {
        return u"[KorvanelCalendar:"_s + uuidString(id) + u':' + dateKey(day) + u']';
    }
};

// The store on the vdir tree alone.
class VdirRig : public LinkedRig<VdirCalendarStore>
{
public:
    VdirRig() { link(std::make_unique<VdirCalendarStore>(root()), calId); }

    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QString path(const QString& file) const { return folder() + u'/' + file; }
    // The file of the collaborator's event of that day; "" when there is none.
    QString fileOf(const QDate& day) const
    {
        for (const QString& f : files()) {
            if (f.endsWith(u".ics"_s) && QString::fromUtf8(fileBytes(path(f))).remove(u"\r\n "_s).contains(marker(day)))
                return path(f);
        }
        return QString();
    }
    QMap<QString, FileState> fileStates() const
    {
        QMap<QString, FileState> states;
        for (const QString& f : files()) {
            struct stat info
            {};
            ::stat(QFile::encodeName(path(f)).constData(), &info);
            states.insert(
                f, {info.st_ino, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, fileBytes(path(f))});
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
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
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
};

// khal() returns nullopt for a missing program as for a failed one, so a test that wants to skip
// has to ask here first.
bool haveKhal()
{
    return !QStandardPaths::findExecutable(u"khal"_s).isEmpty();
}

} // namespace
