#include "platform/VdirReading.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace vdir {

namespace {

QString fromIcal(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

QString withUnixLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

EventAvailability availabilityOf(icalcomponent* c)
{
    if (icalproperty* busy = busyStatusProperty(c)) {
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
    if (icalproperty* transp = icalcomponent_get_first_property(c, ICAL_TRANSP_PROPERTY)) {
        const icalproperty_transp value = icalproperty_get_transp(transp);
        if (value == ICAL_TRANSP_TRANSPARENT || value == ICAL_TRANSP_TRANSPARENTNOCONFLICT)
            return EventAvailability::Free;
    }
    return EventAvailability::Busy;
}

std::optional<EventAvailability> transparencyOf(icalcomponent* c)
{
    icalproperty* transp = icalcomponent_get_first_property(c, ICAL_TRANSP_PROPERTY);
    if (!transp)
        return std::nullopt;
    const icalproperty_transp value = icalproperty_get_transp(transp);
    return value == ICAL_TRANSP_TRANSPARENT || value == ICAL_TRANSP_TRANSPARENTNOCONFLICT ? EventAvailability::Free
                                                                                          : EventAvailability::Busy;
}

EventStatus statusOf(icalcomponent* c)
{
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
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

std::optional<QString> textOf(icalcomponent* c, icalproperty_kind kind)
{
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    if (!p)
        return std::nullopt;
    return withUnixLineBreaks(fromIcal(icalvalue_get_text(icalproperty_get_value(p))));
}

// libical refuses a property without a value ("DESCRIPTION:", common in what Google
// sends) and leaves an error property in its place. Such a property is read as empty
// text; an error of any other kind still makes the file unreadable. False when an
// error property cannot be told apart.
bool restoreEmptyValues(icalcomponent* c)
{
    static const QByteArray opening = "No value for ";
    QList<icalproperty*> errors;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
        errors.append(p);
    for (icalproperty* error : std::as_const(errors)) {
        const QByteArray text(icalproperty_get_xlicerror(error) ? icalproperty_get_xlicerror(error) : "");
        if (!text.startsWith(opening))
            continue;
        const QByteArray name = text.mid(opening.size()).split(' ').value(0);
        const icalproperty_kind kind = icalproperty_string_to_kind(name.constData());
        if (kind == ICAL_NO_PROPERTY)
            continue;
        icalcomponent_remove_property(c, error);
        icalproperty_free(error);
        // An empty X- property is not named in the error: it is dropped.
        if (kind == ICAL_X_PROPERTY)
            continue;
        const icalvalue_kind valueKind = icalproperty_kind_to_value_kind(kind);
        if (valueKind != ICAL_TEXT_VALUE && valueKind != ICAL_URI_VALUE)
            return false;
        icalproperty* empty = icalproperty_new(kind);
        icalproperty_set_value(empty, valueKind == ICAL_URI_VALUE ? icalvalue_new_uri("") : icalvalue_new_text(""));
        icalcomponent_add_property(c, empty);
    }
    for (icalcomponent* child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        if (!restoreEmptyValues(child))
            return false;
    }
    return true;
}

} // namespace

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString quoted(const QString& name)
{
    return QStringLiteral("« %1 »").arg(name);
}

QByteArray tzidOf(icalproperty* prop)
{
    icalparameter* param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    return param ? QByteArray(icalparameter_get_tzid(param)) : QByteArray();
}

QDate dateOf(const icaltimetype& t)
{
    return QDate(t.year, t.month, t.day);
}

const QTimeZone& ZoneCache::zone(const QByteArray& tzid)
{
    auto it = m_zones.find(tzid);
    if (it == m_zones.end())
        it = m_zones.insert(tzid, QTimeZone::isTimeZoneIdAvailable(tzid) ? QTimeZone(tzid) : QTimeZone());
    return *it;
}

QDateTime toLocal(icaltimetype t, const QByteArray& tzid, icalcomponent* root, ZoneCache& zones)
{
    const QDate date = dateOf(t);
    if (t.is_date)
        return date.startOfDay();
    const QTime time(t.hour, t.minute, t.second);
    if (icaltime_is_utc(t))
        return QDateTime(date, time, QTimeZone::utc()).toLocalTime();
    if (!tzid.isEmpty()) {
        const QTimeZone& zone = zones.zone(tzid);
        if (zone.isValid())
            return QDateTime(date, time, zone).toLocalTime();
        icaltimezone* own = root ? icalcomponent_get_timezone(root, tzid.constData()) : nullptr;
        if (own && date.isValid() && time.isValid()) {
            t.zone = nullptr;
            return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, own)).toLocalTime();
        }
    }
    return QDateTime(date, time);
}

QString occurrenceKey(const QDateTime& start, bool allDay)
{
    if (allDay)
        return start.date().toString(QStringLiteral("yyyyMMdd"));
    return start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

icalproperty* busyStatusProperty(icalcomponent* c)
{
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), busyStatusName) == 0)
            return p;
    }
    return nullptr;
}

CalendarEvent describe(icalcomponent* c)
{
    CalendarEvent event;
    event.title = textOf(c, ICAL_SUMMARY_PROPERTY);
    event.location = textOf(c, ICAL_LOCATION_PROPERTY);
    event.notes = textOf(c, ICAL_DESCRIPTION_PROPERTY).value_or(QString());
    event.availability = availabilityOf(c);
    const auto transparency = transparencyOf(c);
    if (transparency && (*transparency == EventAvailability::Free) != (event.availability == EventAvailability::Free))
        event.transparency = transparency;
    event.status = statusOf(c);
    return event;
}

bool readSpan(icalcomponent* c, icalcomponent* root, ZoneCache& zones, CalendarEvent& event)
{
    icalproperty* startProp = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
    if (!startProp)
        return false;
    const icaltimetype start = icalproperty_get_dtstart(startProp);
    if (icaltime_is_null_time(start) || !dateOf(start).isValid())
        return false;
    event.allDay = start.is_date;
    event.start = toLocal(start, tzidOf(startProp), root, zones);

    std::optional<QDateTime> end;
    std::optional<QDate> endDate;
    if (icalproperty* endProp = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY)) {
        const icaltimetype t = icalproperty_get_dtend(endProp);
        endDate = dateOf(t);
        end = toLocal(t, tzidOf(endProp), root, zones);
    } else if (icalproperty* durationProp = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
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

bool isRecurringMaster(icalcomponent* c)
{
    return icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)
        || icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
}

bool isItem(icalcomponent* c)
{
    const icalcomponent_kind kind = icalcomponent_isa(c);
    return kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT;
}

bool hasItems(icalcomponent* root)
{
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        if (isItem(c))
            return true;
    }
    return false;
}

QList<Series> seriesOf(icalcomponent* root)
{
    QList<Series> result;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const QByteArray uid(icalcomponent_get_uid(c) ? icalcomponent_get_uid(c) : "");
        const bool isOverride = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        auto it = std::find_if(result.begin(), result.end(),
                               [&](const Series& s) { return s.uid == uid && (isOverride || !s.master); });
        if (it == result.end()) {
            result.append(Series {uid, nullptr, {}});
            it = result.end() - 1;
        }
        if (isOverride)
            it->overrides.append(c);
        else
            it->master = c;
    }
    return result;
}

QString keyOfTime(icalproperty* prop, icaltimetype t, const QByteArray& seriesTzid, bool allDaySeries,
                  icalcomponent* root, ZoneCache& zones)
{
    if (t.is_date || allDaySeries)
        return dateOf(t).toString(QStringLiteral("yyyyMMdd"));
    QByteArray tzid = tzidOf(prop);
    if (tzid.isEmpty() && !icaltime_is_utc(t))
        tzid = seriesTzid;
    return occurrenceKey(toLocal(t, tzid, root, zones), false);
}

QString overrideKey(const Series& series, icalcomponent* c, icalcomponent* root, ZoneCache& zones)
{
    icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
    const icaltimetype t = icalproperty_get_recurrenceid(rid);
    QByteArray seriesTzid;
    bool allDaySeries = t.is_date;
    if (icalproperty* masterStart = series.master
            ? icalcomponent_get_first_property(series.master, ICAL_DTSTART_PROPERTY)
            : nullptr) {
        seriesTzid = tzidOf(masterStart);
        allDaySeries = icalproperty_get_dtstart(masterStart).is_date;
    }
    return keyOfTime(rid, t, seriesTzid, allDaySeries, root, zones);
}

QString fromWindows1252(const QByteArray& bytes)
{
    // 0x80–0x9F differ from Latin-1; the five unassigned codes stay as Latin-1 has them.
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes.at(i));
        text[i] = QChar(c >= 0x80 && c < 0xA0 ? high[c - 0x80] : char16_t(c));
    }
    return text;
}

ComponentPtr parseCalendar(const QByteArray& bytes)
{
    // Some programs start their files with a UTF-8 byte-order mark.
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    if (utf8.hasError())
        text = fromWindows1252(text).toUtf8();
    const QByteArray trimmed = text.trimmed();
    if (!trimmed.toUpper().startsWith("BEGIN:VCALENDAR") || !trimmed.toUpper().endsWith("END:VCALENDAR")
        || text.contains('\0'))
        return nullptr;
    ComponentPtr root(icalparser_parse_string(text.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT || !restoreEmptyValues(root.get())
        || icalcomponent_count_errors(root.get()) > 0 || !hasItems(root.get()))
        return nullptr;
    return root;
}

bool readFile(const QString& path, QByteArray& bytes, QString* error, const QString& shownName)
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

} // namespace vdir
