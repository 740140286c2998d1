#include "platform/IcalEvents.h"

#include <QSet>

#include <algorithm>

namespace ical {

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

} // namespace

icaltimetype icalDate(const QDate& date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

icaltimetype icalWallTime(const QDateTime& dt)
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

icaltimetype icalUtcTime(const QDateTime& dt)
{
    icaltimetype t = icalWallTime(dt.toUTC());
    t.zone = icaltimezone_get_utc_timezone();
    return t;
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
    if (icalproperty* masterStart =
            series.master ? icalcomponent_get_first_property(series.master, ICAL_DTSTART_PROPERTY) : nullptr) {
        seriesTzid = tzidOf(masterStart);
        allDaySeries = icalproperty_get_dtstart(masterStart).is_date;
    }
    return keyOfTime(rid, t, seriesTzid, allDaySeries, root, zones);
}

SeriesFault expandSeries(const Series& series, icalcomponent* tree, const QDateTime& start, const QDateTime& end,
                         int limit, ZoneCache& zones, const std::function<void(CalendarEvent, const QString&)>& keep)
{
    // Only what overlaps the period is handed on.
    const auto offer = [&](const CalendarEvent& event, const QString& key) {
        if (event.start < end && event.end > start)
            keep(event, key);
    };

    if (series.master && !isRecurringMaster(series.master)) {
        CalendarEvent event = describe(series.master);
        if (!readSpan(series.master, tree, zones, event))
            return SeriesFault::NoValidDate;
        offer(event, {});
        return SeriesFault::None;
    }

    QSet<QString> replaced;
    for (icalcomponent* c : series.overrides) {
        CalendarEvent event = describe(c);
        if (!readSpan(c, tree, zones, event))
            return SeriesFault::NoValidDate;
        const QString key = overrideKey(series, c, tree, zones);
        replaced.insert(key);
        offer(event, key);
    }
    if (!series.master)
        return SeriesFault::None;

    CalendarEvent master = describe(series.master);
    if (!readSpan(series.master, tree, zones, master))
        return SeriesFault::NoValidDate;
    icalproperty* startProp = icalcomponent_get_first_property(series.master, ICAL_DTSTART_PROPERTY);
    const icaltimetype dtstart = icalproperty_get_dtstart(startProp);
    const QByteArray tzid = tzidOf(startProp);
    const qint64 seconds = master.start.secsTo(master.end);
    const qint64 days = master.start.date().daysTo(master.end.date());

    QSet<QString> excluded = replaced;
    QSet<QDate> excludedDays; // DATE values on a timed series leave out that whole day
    for (icalproperty* p = icalcomponent_get_first_property(series.master, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(series.master, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_exdate(p);
        if (t.is_date && !master.allDay)
            excludedDays.insert(dateOf(t));
        else
            excluded.insert(keyOfTime(p, t, tzid, master.allDay, tree, zones));
    }

    const auto occurrence = [&](icaltimetype t, const QByteArray& zone) {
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
        if (!excluded.contains(key) && !excludedDays.contains(dateOf(t)) && event.start.isValid()) {
            excluded.insert(key);
            offer(event, key);
        }
    };

    // Occurrences are produced in wall-clock time; stop two days past the end of the
    // period in UTC, which covers every zone's offset.
    icaltimetype stop = icalWallTime(end.toUTC().addDays(2));
    // Expansion starts near the period, early enough for an occurrence that began
    // before it and still runs; the same two days cover the zones.
    icaltimetype from = icalWallTime(start.toUTC().addSecs(-seconds).addDays(-2));
    from.is_date = dtstart.is_date;
    int iterations = 0;
    int skipped = 0;
    for (icalproperty* p = icalcomponent_get_first_property(series.master, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(series.master, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        icalrecur_iterator* it = icalrecur_iterator_new(rule, dtstart);
        if (!it)
            return SeriesFault::UnreadableRule;
        icaltimetype wallStart = dtstart;
        wallStart.zone = nullptr;
        const bool ended = !icaltime_is_null_time(rule.until) && icaltime_compare(rule.until, from) < 0;
        // Rules with a COUNT cannot start late: their occurrences before the period are
        // run through, within a bound of their own.
        if (!ended && rule.count == 0 && icaltime_compare(from, wallStart) > 0) {
            icaltimetype at = from;
            at.zone = dtstart.zone;
            icalrecur_iterator_set_start(it, at);
        }
        for (icaltimetype t = ended ? icaltime_null_time() : icalrecur_iterator_next(it); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it)) {
            icaltimetype wall = t;
            wall.zone = nullptr;
            if (icaltime_compare(wall, from) < 0 && ++skipped <= 20 * limit)
                continue;
            if (++iterations > limit || skipped > 20 * limit) {
                icalrecur_iterator_free(it);
                return SeriesFault::TooManyOccurrences;
            }
            if (icaltime_compare(wall, stop) > 0)
                break;
            occurrence(t, tzid);
        }
        icalrecur_iterator_free(it);
    }
    for (icalproperty* p = icalcomponent_get_first_property(series.master, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(series.master, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        const QByteArray zone = tzidOf(p);
        occurrence(t, zone.isEmpty() ? tzid : zone);
    }
    return SeriesFault::None;
}

} // namespace ical
