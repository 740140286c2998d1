#include "platform/VdirCalendarStore.h"

#include <libical/ical.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <map>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString rootKey = QStringLiteral("calendar.root");
const QString accessKey = QStringLiteral("calendar.access");
constexpr qint64 maxEventFileSize = 16 * 1024 * 1024;
constexpr qint64 maxDisplayNameSize = 4096;
const char *const busyStatusName = "X-MICROSOFT-CDO-BUSYSTATUS";

struct ComponentDeleter {
    void operator()(icalcomponent *c) const
    {
        if (c)
            icalcomponent_free(c);
    }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

QString fromIcal(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

QString withUnixLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString quoted(const QString &name)
{
    return QStringLiteral("« %1 »").arg(name);
}

// ---------------------------------------------------------------------------------------
// Calendar folders

struct Folder {
    CalendarInfo info;
    QString path;
};

QList<QFileInfo> subFolders(const QString &path)
{
    return QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool holdsEventFiles(const QString &path)
{
    return QDirIterator(path, {QStringLiteral("*.ics")}, QDir::Files).hasNext();
}

QString displayName(const QString &folder)
{
    QFile file(folder + QStringLiteral("/displayname"));
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > maxDisplayNameSize || !file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.read(maxDisplayNameSize));
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool isCalendarFolder(const QString &path, bool leafCounts)
{
    if (holdsEventFiles(path) || QFileInfo(path + QStringLiteral("/displayname")).isFile())
        return true;
    return leafCounts && subFolders(path).isEmpty();
}

Folder makeFolder(const QFileInfo &dir, const QString &id, const QString &source)
{
    const QString name = displayName(dir.filePath());
    return {{id, name.isEmpty() ? dir.fileName() : name, source, dir.isWritable()}, dir.filePath()};
}

// Calendars one level down (source: the root's name) and two levels down (source: the
// account folder between), in path order.
QList<Folder> scanFolders(const QString &root)
{
    QList<Folder> result;
    const QString rootName = QFileInfo(root).fileName();
    for (const QFileInfo &first : subFolders(root)) {
        if (isCalendarFolder(first.filePath(), true))
            result.append(makeFolder(first, first.fileName(), rootName));
        for (const QFileInfo &second : subFolders(first.filePath())) {
            if (isCalendarFolder(second.filePath(), true))
                result.append(makeFolder(second, first.fileName() + QLatin1Char('/') + second.fileName(),
                                         first.fileName()));
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Reading

QByteArray tzidOf(icalproperty *prop)
{
    icalparameter *param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    return param ? QByteArray(icalparameter_get_tzid(param)) : QByteArray();
}

QDate dateOf(const icaltimetype &t)
{
    return QDate(t.year, t.month, t.day);
}

// Time zones named in the files, looked up once per fetch.
class ZoneCache
{
public:
    const QTimeZone &zone(const QByteArray &tzid)
    {
        auto it = m_zones.find(tzid);
        if (it == m_zones.end())
            it = m_zones.insert(tzid, QTimeZone::isTimeZoneIdAvailable(tzid) ? QTimeZone(tzid) : QTimeZone());
        return *it;
    }

private:
    QHash<QByteArray, QTimeZone> m_zones;
};

// A DATE-TIME as a local instant: UTC, a named zone (system zone data first, then the
// file's VTIMEZONE), or floating wall-clock time.
QDateTime toLocal(icaltimetype t, const QByteArray &tzid, icalcomponent *root, ZoneCache &zones)
{
    const QDate date = dateOf(t);
    if (t.is_date)
        return date.startOfDay();
    const QTime time(t.hour, t.minute, t.second);
    if (icaltime_is_utc(t))
        return QDateTime(date, time, QTimeZone::utc()).toLocalTime();
    if (!tzid.isEmpty()) {
        const QTimeZone &zone = zones.zone(tzid);
        if (zone.isValid())
            return QDateTime(date, time, zone).toLocalTime();
        icaltimezone *own = root ? icalcomponent_get_timezone(root, tzid.constData()) : nullptr;
        if (own && date.isValid() && time.isValid()) {
            t.zone = nullptr;
            return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, own)).toLocalTime();
        }
    }
    return QDateTime(date, time);
}

// How an occurrence is named: its day, or its UTC instant.
QString occurrenceKey(const QDateTime &start, bool allDay)
{
    if (allDay)
        return start.date().toString(QStringLiteral("yyyyMMdd"));
    return start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

icalproperty *busyStatusProperty(icalcomponent *c)
{
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), busyStatusName) == 0)
            return p;
    }
    return nullptr;
}

EventAvailability availabilityOf(icalcomponent *c)
{
    if (icalproperty *busy = busyStatusProperty(c)) {
        const QByteArray value = QByteArray(icalproperty_get_x(busy)).trimmed().toUpper();
        if (value == "FREE")
            return EventAvailability::Free;
        if (value == "TENTATIVE")
            return EventAvailability::Tentative;
        if (value == "BUSY")
            return EventAvailability::Busy;
        if (value == "OOF")
            return EventAvailability::Unavailable;
    }
    if (icalproperty *transp = icalcomponent_get_first_property(c, ICAL_TRANSP_PROPERTY)) {
        const icalproperty_transp value = icalproperty_get_transp(transp);
        if (value == ICAL_TRANSP_TRANSPARENT || value == ICAL_TRANSP_TRANSPARENTNOCONFLICT)
            return EventAvailability::Free;
    }
    return EventAvailability::Busy;
}

EventStatus statusOf(icalcomponent *c)
{
    icalproperty *p = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
    if (!p)
        return EventStatus::None;
    switch (icalproperty_get_status(p)) {
    case ICAL_STATUS_CANCELLED:
        return EventStatus::Cancelled;
    case ICAL_STATUS_CONFIRMED:
        return EventStatus::Confirmed;
    case ICAL_STATUS_TENTATIVE:
        return EventStatus::Tentative;
    default:
        return EventStatus::None;
    }
}

std::optional<QString> textOf(icalcomponent *c, icalproperty_kind kind)
{
    icalproperty *p = icalcomponent_get_first_property(c, kind);
    if (!p)
        return std::nullopt;
    return withUnixLineBreaks(fromIcal(icalvalue_get_text(icalproperty_get_value(p))));
}

// The fields of a VEVENT other than its times.
CalendarEvent describe(icalcomponent *c)
{
    CalendarEvent event;
    event.title = textOf(c, ICAL_SUMMARY_PROPERTY);
    event.location = textOf(c, ICAL_LOCATION_PROPERTY);
    event.notes = textOf(c, ICAL_DESCRIPTION_PROPERTY).value_or(QString());
    event.availability = availabilityOf(c);
    event.status = statusOf(c);
    return event;
}

// Start, end and all-day of a VEVENT. An all-day event lasts at least one day; a timed
// event never ends before it starts.
bool readSpan(icalcomponent *c, icalcomponent *root, ZoneCache &zones, CalendarEvent &event)
{
    icalproperty *startProp = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
    if (!startProp)
        return false;
    const icaltimetype start = icalproperty_get_dtstart(startProp);
    if (icaltime_is_null_time(start) || !dateOf(start).isValid())
        return false;
    event.allDay = start.is_date;
    event.start = toLocal(start, tzidOf(startProp), root, zones);

    std::optional<QDateTime> end;
    std::optional<QDate> endDate;
    if (icalproperty *endProp = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY)) {
        const icaltimetype t = icalproperty_get_dtend(endProp);
        endDate = dateOf(t);
        end = toLocal(t, tzidOf(endProp), root, zones);
    } else if (icalproperty *durationProp = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
        const int seconds = icaldurationtype_as_int(icalproperty_get_duration(durationProp));
        endDate = dateOf(start).addDays(seconds / 86400);
        end = event.start.addSecs(seconds);
    }
    if (event.allDay) {
        QDate last = endDate.value_or(QDate());
        if (!last.isValid() || last <= dateOf(start))
            last = dateOf(start).addDays(1);
        event.end = last.startOfDay();
    } else {
        event.end = end && end->isValid() && *end >= event.start ? *end : event.start;
    }
    return event.start.isValid() && event.end.isValid();
}

bool isRecurringMaster(icalcomponent *c)
{
    return icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)
        || icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
}

bool isItem(icalcomponent *c)
{
    const icalcomponent_kind kind = icalcomponent_isa(c);
    return kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT;
}

// The VEVENTs of one UID: the master and the components that change single occurrences.
struct Series {
    QByteArray uid;
    icalcomponent *master = nullptr;
    QList<icalcomponent *> overrides;
};

QList<Series> seriesOf(icalcomponent *root)
{
    QList<Series> result;
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const QByteArray uid(icalcomponent_get_uid(c) ? icalcomponent_get_uid(c) : "");
        const bool isOverride = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        auto it = std::find_if(result.begin(), result.end(), [&](const Series &s) {
            return s.uid == uid && (isOverride || !s.master);
        });
        if (it == result.end()) {
            result.append(Series{uid, nullptr, {}});
            it = result.end() - 1;
        }
        if (isOverride)
            it->overrides.append(c);
        else
            it->master = c;
    }
    return result;
}

// The key of a RECURRENCE-ID or EXDATE value; floating values take the series' zone.
QString keyOfTime(icalproperty *prop, icaltimetype t, const QByteArray &seriesTzid, bool allDaySeries,
                  icalcomponent *root, ZoneCache &zones)
{
    if (t.is_date || allDaySeries)
        return dateOf(t).toString(QStringLiteral("yyyyMMdd"));
    QByteArray tzid = tzidOf(prop);
    if (tzid.isEmpty() && !icaltime_is_utc(t))
        tzid = seriesTzid;
    return occurrenceKey(toLocal(t, tzid, root, zones), false);
}

// The key of the occurrence an overriding component replaces.
QString overrideKey(const Series &series, icalcomponent *c, icalcomponent *root, ZoneCache &zones)
{
    icalproperty *rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
    const icaltimetype t = icalproperty_get_recurrenceid(rid);
    QByteArray seriesTzid;
    bool allDaySeries = t.is_date;
    if (icalproperty *masterStart =
            series.master ? icalcomponent_get_first_property(series.master, ICAL_DTSTART_PROPERTY) : nullptr) {
        seriesTzid = tzidOf(masterStart);
        allDaySeries = icalproperty_get_dtstart(masterStart).is_date;
    }
    return keyOfTime(rid, t, seriesTzid, allDaySeries, root, zones);
}

ComponentPtr parseCalendar(const QByteArray &bytes)
{
    const QByteArray trimmed = bytes.trimmed();
    if (!trimmed.toUpper().startsWith("BEGIN:VCALENDAR") || !trimmed.toUpper().endsWith("END:VCALENDAR")
        || bytes.contains('\0'))
        return nullptr;
    ComponentPtr root(icalparser_parse_string(bytes.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT
        || icalcomponent_count_errors(root.get()) > 0)
        return nullptr;
    return root;
}

bool readFile(const QString &path, QByteArray &bytes, QString *error, const QString &shownName)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(error, QStringLiteral("Le fichier %1 n’est pas un fichier ordinaire.").arg(quoted(shownName)));
    if (info.size() > maxEventFileSize)
        return fail(error, QStringLiteral("Le fichier %1 est trop volumineux.").arg(quoted(shownName)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Le fichier %1 est illisible.").arg(quoted(shownName)));
    // Read in pieces: a buffer sized for the cap would cost more than the small file.
    bytes.clear();
    char chunk[65536];
    qint64 got = 0;
    while (bytes.size() <= maxEventFileSize && (got = file.read(chunk, sizeof chunk)) > 0)
        bytes.append(chunk, got);
    if (got < 0)
        return fail(error, QStringLiteral("Le fichier %1 est illisible.").arg(quoted(shownName)));
    if (bytes.size() > maxEventFileSize)
        return fail(error, QStringLiteral("Le fichier %1 est trop volumineux.").arg(quoted(shownName)));
    return true;
}

// ---------------------------------------------------------------------------------------
// Writing

icaltimetype icalDate(const QDate &date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

icaltimetype icalWallTime(const QDateTime &dt)
{
    icaltimetype t = icaltime_null_time();
    t.year = dt.date().year();
    t.month = dt.date().month();
    t.day = dt.date().day();
    t.hour = dt.time().hour();
    t.minute = dt.time().minute();
    t.second = dt.time().second();
    return t;
}

icaltimetype icalUtcTime(const QDateTime &dt)
{
    icaltimetype t = icalWallTime(dt.toUTC());
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

void removeAll(icalcomponent *c, icalproperty_kind kind)
{
    while (icalproperty *p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

void setText(icalcomponent *c, icalproperty_kind kind, const std::optional<QString> &text)
{
    removeAll(c, kind);
    if (!text)
        return;
    icalproperty *p = icalproperty_new(kind);
    icalproperty_set_value(p, icalvalue_new_text(text->toUtf8().constData()));
    icalcomponent_add_property(c, p);
}

// The zone timed events are written in: the system's named zone, when it has a name
// other programs know.
QTimeZone writingZone()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid() || zone.id() == "UTC" || !QTimeZone::isTimeZoneIdAvailable(zone.id()))
        return QTimeZone();
    return zone;
}

// A VTIMEZONE for the zone's changes around the event (a year either side), enough for
// any reader to place the event's times.
icalcomponent *makeTimeZone(const QTimeZone &zone, const QDateTime &from, const QDateTime &to)
{
    icalcomponent *vtz = icalcomponent_new(ICAL_VTIMEZONE_COMPONENT);
    icalcomponent_add_property(vtz, icalproperty_new_tzid(zone.id().constData()));
    QList<QTimeZone::OffsetData> changes;
    const QTimeZone::OffsetData before = zone.previousTransition(from.addYears(-1));
    if (before.atUtc.isValid())
        changes.append(before);
    changes.append(zone.transitions(from.addYears(-1), to.addYears(1)));
    if (changes.isEmpty()) {
        QTimeZone::OffsetData fixed = zone.offsetData(from);
        fixed.atUtc = QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc());
        changes.append(fixed);
    }
    int previousOffset = zone.offsetFromUtc(changes.first().atUtc.addSecs(-1));
    for (const QTimeZone::OffsetData &change : std::as_const(changes)) {
        icalcomponent *part = icalcomponent_new(change.daylightTimeOffset != 0 ? ICAL_XDAYLIGHT_COMPONENT
                                                                                : ICAL_XSTANDARD_COMPONENT);
        const QDateTime wall = change.atUtc.addSecs(previousOffset);
        icalcomponent_add_property(part, icalproperty_new_dtstart(icalWallTime(wall.toUTC())));
        icalcomponent_add_property(part, icalproperty_new_tzoffsetfrom(previousOffset));
        icalcomponent_add_property(part, icalproperty_new_tzoffsetto(change.offsetFromUtc));
        if (!change.abbreviation.isEmpty())
            icalcomponent_add_property(part, icalproperty_new_tzname(change.abbreviation.toUtf8().constData()));
        icalcomponent_add_component(vtz, part);
        previousOffset = change.offsetFromUtc;
    }
    return vtz;
}

void ensureTimeZone(icalcomponent *root, const QTimeZone &zone, const QDateTime &from, const QDateTime &to)
{
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *tzid = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        if (tzid && zone.id() == icalproperty_get_tzid(tzid))
            return;
    }
    icalcomponent_add_component(root, makeTimeZone(zone, from, to));
}

icalproperty *timeProperty(icalproperty_kind kind, const icaltimetype &t, const QByteArray &tzid)
{
    icalproperty *p = icalproperty_new(kind);
    icalproperty_set_value(p, t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t));
    if (!tzid.isEmpty())
        icalproperty_add_parameter(p, icalparameter_new_tzid(tzid.constData()));
    return p;
}

void writeSpan(icalcomponent *root, icalcomponent *c, const CalendarEvent &event)
{
    removeAll(c, ICAL_DTSTART_PROPERTY);
    removeAll(c, ICAL_DTEND_PROPERTY);
    removeAll(c, ICAL_DURATION_PROPERTY);
    if (event.allDay) {
        const QDate first = event.start.date();
        QDate after = event.end.time() == QTime(0, 0) ? event.end.date() : event.end.date().addDays(1);
        if (after <= first)
            after = first.addDays(1);
        icalcomponent_add_property(c, timeProperty(ICAL_DTSTART_PROPERTY, icalDate(first), {}));
        icalcomponent_add_property(c, timeProperty(ICAL_DTEND_PROPERTY, icalDate(after), {}));
        return;
    }
    const QTimeZone zone = writingZone();
    if (!zone.isValid()) {
        icalcomponent_add_property(c, timeProperty(ICAL_DTSTART_PROPERTY, icalUtcTime(event.start), {}));
        icalcomponent_add_property(c, timeProperty(ICAL_DTEND_PROPERTY, icalUtcTime(event.end), {}));
        return;
    }
    ensureTimeZone(root, zone, event.start, event.end);
    icalcomponent_add_property(
        c, timeProperty(ICAL_DTSTART_PROPERTY, icalWallTime(event.start.toTimeZone(zone)), zone.id()));
    icalcomponent_add_property(
        c, timeProperty(ICAL_DTEND_PROPERTY, icalWallTime(event.end.toTimeZone(zone)), zone.id()));
}

void writeAvailability(icalcomponent *c, EventAvailability availability)
{
    removeAll(c, ICAL_TRANSP_PROPERTY);
    while (icalproperty *p = busyStatusProperty(c)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
    icalcomponent_add_property(c, icalproperty_new_transp(availability == EventAvailability::Free
                                                              ? ICAL_TRANSP_TRANSPARENT
                                                              : ICAL_TRANSP_OPAQUE));
    const char *value = nullptr;
    switch (availability) {
    case EventAvailability::Free:
        value = "FREE";
        break;
    case EventAvailability::Tentative:
        value = "TENTATIVE";
        break;
    case EventAvailability::Busy:
        value = "BUSY";
        break;
    case EventAvailability::Unavailable:
        value = "OOF";
        break;
    case EventAvailability::NotSupported:
        break;
    }
    if (value) {
        icalproperty *p = icalproperty_new_x(value);
        icalproperty_set_x_name(p, busyStatusName);
        icalcomponent_add_property(c, p);
    }
}

void writeStatus(icalcomponent *c, EventStatus status)
{
    removeAll(c, ICAL_STATUS_PROPERTY);
    switch (status) {
    case EventStatus::None:
        break;
    case EventStatus::Confirmed:
        icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_CONFIRMED));
        break;
    case EventStatus::Tentative:
        icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_TENTATIVE));
        break;
    case EventStatus::Cancelled:
        icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_CANCELLED));
        break;
    }
}

void stamp(icalcomponent *c)
{
    const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    removeAll(c, ICAL_DTSTAMP_PROPERTY);
    removeAll(c, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(now));
    icalcomponent_add_property(c, icalproperty_new_lastmodified(now));
}

// Rewrites only the fields that differ from what the component holds, so whatever else
// the file says (alarms, attendees, other programs' properties) stays as written.
// Returns whether anything changed.
// A fresh component gets every field.
bool applyEvent(icalcomponent *root, icalcomponent *c, const CalendarEvent &event, ZoneCache &zones, bool fresh)
{
    CalendarEvent held = describe(c);
    const bool hasSpan = readSpan(c, root, zones, held);
    bool changed = false;
    if (fresh || held.title != event.title) {
        setText(c, ICAL_SUMMARY_PROPERTY, event.title);
        changed = true;
    }
    if (fresh || held.location != event.location) {
        setText(c, ICAL_LOCATION_PROPERTY, event.location);
        changed = true;
    }
    if (fresh || held.notes != event.notes) {
        setText(c, ICAL_DESCRIPTION_PROPERTY,
                event.notes.isEmpty() ? std::nullopt : std::optional<QString>(event.notes));
        changed = true;
    }
    if (fresh || !hasSpan || held.allDay != event.allDay || held.start != event.start || held.end != event.end) {
        writeSpan(root, c, event);
        changed = true;
    }
    if (fresh || held.availability != event.availability) {
        writeAvailability(c, event.availability);
        changed = true;
    }
    if (fresh || held.status != event.status) {
        writeStatus(c, event.status);
        changed = true;
    }
    if (changed)
        stamp(c);
    return changed;
}

QByteArray serialise(icalcomponent *root)
{
    char *text = icalcomponent_as_ical_string_r(root);
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

bool hasItems(icalcomponent *root)
{
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        if (isItem(c))
            return true;
    }
    return false;
}

void removeComponent(icalcomponent *root, icalcomponent *c)
{
    icalcomponent_remove_component(root, c);
    icalcomponent_free(c);
}

// A new hidden file in the target's folder, which other programs' *.ics globs skip.
bool openBeside(QFile &file, const QFileInfo &target)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
                         + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp"));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!file.exists())
            return false;
    }
    return false;
}

// An occurrence's key back as a RECURRENCE-ID or EXDATE value: a DATE, or a UTC time.
icaltimetype timeOfKey(const QString &key)
{
    if (key.size() == 8)
        return icalDate(QDate::fromString(key, QStringLiteral("yyyyMMdd")));
    QDateTime utc = QDateTime::fromString(key, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    utc.setTimeZone(QTimeZone::utc());
    return icalUtcTime(utc);
}

} // namespace

// ---------------------------------------------------------------------------------------

struct VdirCalendarStore::Private {
    // What an identifier handed out points at.
    struct Known {
        QString path;
        QString calendarId;
        int series = 0;
        QString key;             // occurrence key; empty for a single event
        CalendarEvent occurrence; // as fetched, to build a changed occurrence from
    };
    // A file with staged changes: the state it was read in, and what it will become.
    struct Pending {
        QString calendarId;
        bool isNew = false;
        QByteArray readBytes;
        ComponentPtr tree; // null = the file goes
    };

    QString root;
    QList<Folder> folders; // as last scanned
    QHash<QString, QByteArray> readFiles; // path → bytes as last read
    QHash<QString, Known> known;          // identifier → where
    std::map<QString, Pending> pending;   // path → staged state

    QString shownName(const QString &path) const { return QDir(root).relativeFilePath(path); }
    const QList<Folder> &scan()
    {
        folders = scanFolders(root);
        return folders;
    }
    std::optional<Folder> folder(const QString &calendarId);
    bool readCalendar(const Folder &folder, const QDateTime &start, const QDateTime &end,
                      QList<CalendarEvent> &out, QString *error);
    bool readSeries(const Series &series, icalcomponent *root, const QString &baseId, const Known &where,
                    const QDateTime &start, const QDateTime &end, ZoneCache &zones, QList<CalendarEvent> &out,
                    QString *error);
    Pending *pendingFor(const Known &where, QString *error);
    // The staged file of the event and, in *series, its series there.
    Pending *stagedSeries(const Known &where, Series &series, QString *error);
    bool writeAll(QString *error);
};

// Staging many events looks their calendar up many times: the last scan serves unless
// the calendar is not in it.
std::optional<Folder> VdirCalendarStore::Private::folder(const QString &calendarId)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (const Folder &f : pass == 0 ? folders : scan()) {
            if (f.info.identifier == calendarId)
                return f;
        }
    }
    return std::nullopt;
}

bool VdirCalendarStore::Private::readSeries(const Series &series, icalcomponent *tree, const QString &baseId,
                                            const Known &where, const QDateTime &start, const QDateTime &end,
                                            ZoneCache &zones, QList<CalendarEvent> &out, QString *error)
{
    const QString name = shownName(where.path);
    const auto unreadable = [&] {
        return fail(error, QStringLiteral("Le fichier %1 contient un événement sans date valide.").arg(quoted(name)));
    };
    const auto keep = [&](CalendarEvent event, const QString &key) {
        if (!(event.start < end && event.end > start))
            return;
        event.identifier = key.isEmpty() ? baseId : baseId + QLatin1Char('#') + key;
        event.calendarId = where.calendarId;
        event.recurring = !key.isEmpty();
        Known k = where;
        k.key = key;
        k.occurrence = event;
        known.insert(event.identifier, k);
        out.append(event);
    };

    if (series.master && !isRecurringMaster(series.master)) {
        CalendarEvent event = describe(series.master);
        if (!readSpan(series.master, tree, zones, event))
            return unreadable();
        keep(event, {});
        return true;
    }

    QSet<QString> replaced;
    for (icalcomponent *c : series.overrides) {
        CalendarEvent event = describe(c);
        if (!readSpan(c, tree, zones, event))
            return unreadable();
        const QString key = overrideKey(series, c, tree, zones);
        replaced.insert(key);
        keep(event, key);
    }
    if (!series.master)
        return true;

    CalendarEvent master = describe(series.master);
    if (!readSpan(series.master, tree, zones, master))
        return unreadable();
    icalproperty *startProp = icalcomponent_get_first_property(series.master, ICAL_DTSTART_PROPERTY);
    const icaltimetype dtstart = icalproperty_get_dtstart(startProp);
    const QByteArray tzid = tzidOf(startProp);
    const qint64 seconds = master.start.secsTo(master.end);
    const qint64 days = master.start.date().daysTo(master.end.date());

    QSet<QString> excluded = replaced;
    for (icalproperty *p = icalcomponent_get_first_property(series.master, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(series.master, ICAL_EXDATE_PROPERTY))
        excluded.insert(keyOfTime(p, icalproperty_get_exdate(p), tzid, master.allDay, tree, zones));

    const auto occurrence = [&](icaltimetype t, const QByteArray &zone) {
        CalendarEvent event = master;
        if (master.allDay) {
            event.start = dateOf(t).startOfDay();
            event.end = dateOf(t).addDays(days).startOfDay();
        } else {
            t.is_date = 0;
            event.start = toLocal(t, zone, tree, zones);
            event.end = event.start.addSecs(seconds);
        }
        const QString key = occurrenceKey(event.start, master.allDay);
        if (!excluded.contains(key) && event.start.isValid()) {
            excluded.insert(key);
            keep(event, key);
        }
    };

    // Occurrences are produced in wall-clock time; stop two days past the end of the
    // period in UTC, which covers every zone's offset.
    icaltimetype stop = icalWallTime(end.toUTC().addDays(2));
    int iterations = 0;
    for (icalproperty *p = icalcomponent_get_first_property(series.master, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(series.master, ICAL_RRULE_PROPERTY)) {
        icalrecur_iterator *it = icalrecur_iterator_new(icalproperty_get_rrule(p), dtstart);
        if (!it)
            return fail(error, QStringLiteral("La règle de répétition du fichier %1 est illisible.").arg(quoted(name)));
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            if (++iterations > recurrenceLimit) {
                icalrecur_iterator_free(it);
                return fail(error, QStringLiteral("L’événement répété du fichier %1 a trop d’occurrences "
                                                  "(plus de %2).")
                                       .arg(quoted(name))
                                       .arg(recurrenceLimit));
            }
            icaltimetype wall = t;
            wall.zone = nullptr;
            if (icaltime_compare(wall, stop) > 0)
                break;
            occurrence(t, tzid);
        }
        icalrecur_iterator_free(it);
    }
    for (icalproperty *p = icalcomponent_get_first_property(series.master, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(series.master, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        const QByteArray zone = tzidOf(p);
        occurrence(t, zone.isEmpty() ? tzid : zone);
    }
    return true;
}

bool VdirCalendarStore::Private::readCalendar(const Folder &folder, const QDateTime &start, const QDateTime &end,
                                              QList<CalendarEvent> &out, QString *error)
{
    const QFileInfo dir(folder.path);
    if (!dir.isDir() || !dir.isReadable() || !dir.isExecutable())
        return fail(error, QStringLiteral("Le dossier de l’agenda %1 est illisible.").arg(quoted(folder.info.title)));
    ZoneCache zones;
    const QStringList files = QDir(folder.path).entryList({QStringLiteral("*.ics")},
                                                          QDir::Files | QDir::System, QDir::Name);
    for (const QString &fileName : files) {
        if (fileName.startsWith(QLatin1Char('.')))
            continue; // our own (or another program's) file being written
        const QString path = folder.path + QLatin1Char('/') + fileName;
        QByteArray bytes;
        if (!readFile(path, bytes, error, shownName(path)))
            return false;
        ComponentPtr tree = parseCalendar(bytes);
        if (!tree)
            return fail(error, QStringLiteral("Le fichier %1 est incomplet ou mal formé.").arg(quoted(shownName(path))));
        readFiles.insert(path, bytes);
        const QString fileId = folder.info.identifier + QLatin1Char('/') + fileName;
        const QList<Series> all = seriesOf(tree.get());
        for (int i = 0; i < all.size(); ++i) {
            const QString baseId = i == 0 ? fileId : fileId + QLatin1Char('%') + QString::number(i);
            Known where{path, folder.info.identifier, i, {}, {}};
            if (!readSeries(all[i], tree.get(), baseId, where, start, end, zones, out, error))
                return false;
        }
    }
    return true;
}

VdirCalendarStore::Private::Pending *VdirCalendarStore::Private::pendingFor(const Known &where, QString *error)
{
    auto it = pending.find(where.path);
    if (it != pending.end()) {
        if (!it->second.tree) {
            fail(error, QStringLiteral("L’événement a déjà été supprimé."));
            return nullptr;
        }
        return &it->second;
    }
    const auto read = readFiles.constFind(where.path);
    ComponentPtr tree = read == readFiles.cend() ? nullptr : parseCalendar(*read);
    if (!tree) {
        fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
        return nullptr;
    }
    Pending p{where.calendarId, false, *read, std::move(tree)};
    return &pending.emplace(where.path, std::move(p)).first->second;
}

VdirCalendarStore::Private::Pending *VdirCalendarStore::Private::stagedSeries(const Known &where, Series &series,
                                                                            QString *error)
{
    Pending *p = pendingFor(where, error);
    if (!p)
        return nullptr;
    const QList<Series> all = seriesOf(p->tree.get());
    if (where.series >= all.size()) {
        fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
        return nullptr;
    }
    series = all[where.series];
    return p;
}

// ---------------------------------------------------------------------------------------

VdirCalendarStore::VdirCalendarStore(const QString &root)
    : d(std::make_unique<Private>())
{
    icalerror_set_errors_are_fatal(0);
    d->root = root;
    if (d->root.isEmpty())
        d->root = QSettings().value(rootKey).toString();
    if (d->root.isEmpty())
        d->root = defaultRoot();
    d->root = QDir::cleanPath(d->root);
}

VdirCalendarStore::~VdirCalendarStore() = default;

QString VdirCalendarStore::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/calendars");
}

QString VdirCalendarStore::root() const
{
    return d->root;
}

CalendarAccessStatus VdirCalendarStore::accessStatus() const
{
    const QVariant answer = QSettings().value(accessKey);
    if (!answer.isValid())
        return CalendarAccessStatus::NotDetermined;
    if (!answer.toBool())
        return CalendarAccessStatus::Denied;
    const QFileInfo root(d->root);
    if (!root.isDir() || !root.isReadable() || !root.isExecutable())
        return CalendarAccessStatus::Denied;
    return CalendarAccessStatus::FullAccess;
}

void VdirCalendarStore::requestAccess(AccessCompletion completion)
{
    QString error;
    QSettings settings;
    if (!settings.value(accessKey).toBool() && hasAccessQuestion()) {
        const bool allowed = askUser(
            QStringLiteral("KorvanelCalendar souhaite accéder à vos agendas, dans le dossier « %1 », "
                           "pour y lire et y écrire les journées des collaborateurs.")
                .arg(QDir::toNativeSeparators(d->root)));
        settings.setValue(accessKey, allowed);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            error = QStringLiteral("La réponse n’a pas pu être enregistrée dans les préférences.");
    }
    const bool granted = error.isEmpty() && accessStatus() == CalendarAccessStatus::FullAccess;
    QTimer::singleShot(0, [completion = std::move(completion), granted, error] {
        if (completion)
            completion(granted, error);
    });
}

QString VdirCalendarStore::accessDeniedMessage() const
{
    return QStringLiteral("Accès refusé. Ajoutez votre compte Google au dossier des agendas de cet ordinateur "
                          "(« %1 », par exemple avec vdirsyncer), puis autorisez KorvanelCalendar à l’utiliser.")
        .arg(QDir::toNativeSeparators(d->root));
}

QList<CalendarInfo> VdirCalendarStore::calendars() const
{
    QList<CalendarInfo> result;
    if (accessStatus() != CalendarAccessStatus::FullAccess)
        return result;
    for (const Folder &f : d->scan())
        result.append(f.info);
    return result;
}

std::optional<QList<CalendarEvent>> VdirCalendarStore::events(const QDateTime &start, const QDateTime &end,
                                                              const QStringList &calendarIds, QString *error)
{
    if (accessStatus() != CalendarAccessStatus::FullAccess) {
        fail(error, QStringLiteral("L’accès aux agendas n’est pas autorisé."));
        return std::nullopt;
    }
    if (!start.isValid() || !end.isValid()) {
        fail(error, QStringLiteral("La période demandée n’est pas valide."));
        return std::nullopt;
    }
    const QList<Folder> &folders = d->scan();
    QStringList ids = calendarIds;
    ids.removeDuplicates();
    QList<CalendarEvent> result;
    for (const QString &id : std::as_const(ids)) {
        const auto folder = std::find_if(folders.cbegin(), folders.cend(),
                                         [&](const Folder &f) { return f.info.identifier == id; });
        if (folder == folders.cend()) {
            fail(error, QStringLiteral("Le dossier de l’agenda %1 est introuvable.").arg(quoted(id)));
            return std::nullopt;
        }
        if (!d->readCalendar(*folder, start, end, result, error))
            return std::nullopt;
    }
    std::sort(result.begin(), result.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end < b.end;
        return a.identifier < b.identifier;
    });
    return result;
}

bool VdirCalendarStore::saveEvent(CalendarEvent &event, QString *error)
{
    if (!event.start.isValid() || !event.end.isValid() || event.end < event.start)
        return fail(error, QStringLiteral("Les dates de l’événement ne sont pas valides."));
    if (accessStatus() != CalendarAccessStatus::FullAccess)
        return fail(error, QStringLiteral("L’accès aux agendas n’est pas autorisé."));
    const std::optional<Folder> folder = d->folder(event.calendarId);
    if (!folder)
        return fail(error, QStringLiteral("Le dossier de l’agenda %1 est introuvable.").arg(quoted(event.calendarId)));
    if (!folder->info.writable)
        return fail(error, QStringLiteral("L’agenda %1 n’est pas modifiable.").arg(quoted(folder->info.title)));
    ZoneCache zones;

    if (event.identifier.isEmpty()) {
        // The file is named after a fresh UUID, never after anything read from a file.
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString fileName = uid + QStringLiteral(".ics");
        const QString path = folder->path + QLatin1Char('/') + fileName;
        ComponentPtr tree(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(tree.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(tree.get(), icalproperty_new_prodid("-//KorvanelCalendar//KorvanelCalendar//FR"));
        icalcomponent *vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(vevent, icalproperty_new_uid(uid.toUtf8().constData()));
        icalcomponent_add_property(
            vevent, icalproperty_new_created(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
        icalcomponent_add_component(tree.get(), vevent);
        applyEvent(tree.get(), vevent, event, zones, true);
        event.identifier = event.calendarId + QLatin1Char('/') + fileName;
        event.recurring = false;
        d->pending.emplace(path, Private::Pending{event.calendarId, true, {}, std::move(tree)});
        d->known.insert(event.identifier, Private::Known{path, event.calendarId, 0, {}, event});
        return true;
    }

    const auto where = d->known.constFind(event.identifier);
    if (where == d->known.cend())
        return fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
    if (where->calendarId != event.calendarId)
        return fail(error, QStringLiteral("Un événement ne peut pas changer d’agenda."));
    const bool wasPending = d->pending.count(where->path) > 0;
    Series series;
    Private::Pending *p = d->stagedSeries(*where, series, error);
    if (!p)
        return false;
    icalcomponent *tree = p->tree.get();

    icalcomponent *target = nullptr;
    if (where->key.isEmpty()) {
        target = series.master;
    } else {
        for (icalcomponent *c : series.overrides) {
            if (overrideKey(series, c, tree, zones) == where->key)
                target = c;
        }
        if (!target && series.master) {
            // This occurrence is changed on its own: a copy of the series' event for it.
            target = icalcomponent_new_clone(series.master);
            for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY,
                                           ICAL_EXRULE_PROPERTY, ICAL_RECURRENCEID_PROPERTY})
                removeAll(target, kind);
            icalcomponent_add_property(target, timeProperty(ICAL_RECURRENCEID_PROPERTY, timeOfKey(where->key), {}));
            writeSpan(tree, target, where->occurrence);
            icalcomponent_add_component(tree, target);
        }
    }
    if (!target)
        return fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
    if (!applyEvent(tree, target, event, zones, false) && !wasPending)
        d->pending.erase(where->path); // nothing to write: the file stays as it is
    return true;
}

bool VdirCalendarStore::removeEvent(const CalendarEvent &event, QString *error)
{
    if (accessStatus() != CalendarAccessStatus::FullAccess)
        return fail(error, QStringLiteral("L’accès aux agendas n’est pas autorisé."));
    const auto where = d->known.constFind(event.identifier);
    if (where == d->known.cend())
        return fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
    const std::optional<Folder> folder = d->folder(where->calendarId);
    if (!folder || !folder->info.writable)
        return fail(error, QStringLiteral("L’agenda %1 n’est pas modifiable.").arg(quoted(where->calendarId)));
    Series series;
    Private::Pending *p = d->stagedSeries(*where, series, error);
    if (!p)
        return false;
    icalcomponent *tree = p->tree.get();
    ZoneCache zones;

    if (where->key.isEmpty()) {
        if (series.master)
            removeComponent(tree, series.master);
        for (icalcomponent *c : series.overrides)
            removeComponent(tree, c);
    } else {
        for (icalcomponent *c : series.overrides) {
            if (overrideKey(series, c, tree, zones) == where->key)
                removeComponent(tree, c);
        }
        if (series.master) {
            icalcomponent_add_property(series.master,
                                       timeProperty(ICAL_EXDATE_PROPERTY, timeOfKey(where->key), {}));
            stamp(series.master);
        }
    }
    const QString path = where->path;
    d->known.erase(where);
    if (!hasItems(tree)) {
        if (p->isNew)
            d->pending.erase(path);
        else
            p->tree.reset();
    }
    return true;
}

bool VdirCalendarStore::Private::writeAll(QString *error)
{
    // 1. Nothing is written when any file changed since it was read.
    for (const auto &[path, p] : pending) {
        const QFileInfo info(path);
        if (p.isNew) {
            if (info.exists())
                return fail(error, QStringLiteral("Le fichier %1 existe déjà.").arg(quoted(shownName(path))));
            continue;
        }
        QByteArray now;
        if (!info.exists())
            return fail(error, QStringLiteral("Le fichier %1 a été supprimé par un autre programme depuis sa "
                                              "lecture.")
                                   .arg(quoted(shownName(path))));
        if (!readFile(path, now, error, shownName(path)))
            return false;
        if (now != p.readBytes)
            return fail(error, QStringLiteral("Le fichier %1 a été modifié par un autre programme depuis sa "
                                              "lecture.")
                                   .arg(quoted(shownName(path))));
    }

    // 2. Every new content goes to a file beside its target.
    struct Written {
        QString path;
        QString temporary;
        QByteArray bytes;
    };
    QList<Written> written;
    const auto dropTemporaries = [&] {
        for (const Written &w : std::as_const(written))
            QFile::remove(w.temporary);
    };
    for (const auto &[path, p] : pending) {
        if (!p.tree)
            continue;
        QFile file;
        const QByteArray bytes = serialise(p.tree.get());
        bool ok = openBeside(file, QFileInfo(path));
        if (ok)
            written.append({path, file.fileName(), bytes});
        ok = ok && file.write(bytes) == bytes.size() && file.flush();
        if (ok) {
            const QFileDevice::Permissions mode = p.isNew
                ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
                : QFile::permissions(path);
            file.setPermissions(mode);
        }
        file.close();
        if (!ok) {
            dropTemporaries();
            return fail(error, QStringLiteral("Le fichier %1 n’a pas pu être écrit.").arg(quoted(shownName(path))));
        }
    }

    // Every new content reaches the disk before any file is replaced: one flush of the
    // file system rather than one per file.
    QSet<QString> folders;
    for (const Written &w : std::as_const(written))
        folders.insert(QFileInfo(w.path).absolutePath());
    for (const QString &folder : std::as_const(folders)) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced) {
            dropTemporaries();
            return fail(error, QStringLiteral("Les fichiers de l’agenda n’ont pas pu être écrits sur le disque."));
        }
    }

    // 3. Then renamed into place, and removals last.
    for (int i = 0; i < written.size(); ++i) {
        const Written &w = written[i];
        if (std::rename(QFile::encodeName(w.temporary).constData(), QFile::encodeName(w.path).constData()) != 0) {
            for (int j = i; j < written.size(); ++j)
                QFile::remove(written[j].temporary);
            return fail(error, QStringLiteral("Le fichier %1 n’a pas pu être remplacé.").arg(quoted(shownName(w.path))));
        }
        readFiles.insert(w.path, w.bytes);
    }
    for (const auto &[path, p] : pending) {
        if (p.tree)
            continue;
        if (!QFile::remove(path))
            return fail(error, QStringLiteral("Le fichier %1 n’a pas pu être supprimé.").arg(quoted(shownName(path))));
        readFiles.remove(path);
    }
    return true;
}

bool VdirCalendarStore::commit(QString *error)
{
    if (!d->writeAll(error))
        return false;
    d->pending.clear();
    return true;
}

void VdirCalendarStore::reset()
{
    d->pending.clear();
}
