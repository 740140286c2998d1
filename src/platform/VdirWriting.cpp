#include "platform/VdirWriting.h"

namespace vdir {

namespace {

// No value deletes the property, whereas a present but empty string still writes an empty one. The
// old property goes first in both cases, so the component never ends up with two of a kind.
void setText(icalcomponent* c, icalproperty_kind kind, const std::optional<QString>& text)
{
    removeAll(c, kind);
    if (!text)
        return;
    icalproperty* p = icalproperty_new(kind);
    icalproperty_set_value(p, icalvalue_new_text(text->toUtf8().constData()));
    icalcomponent_add_property(c, p);
}

// The zone timed events are written in: the system's named zone, when it has a name
// other programs know.
QTimeZone writingZone()
{
    // An invalid zone is the signal for writeSpan to fall back to UTC times, which need no
    // VTIMEZONE.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid() || zone.id() == "UTC" || !QTimeZone::isTimeZoneIdAvailable(zone.id()))
        return QTimeZone();
    return zone;
}

// A VTIMEZONE for the zone's changes around the event (a year either side), enough for
// any reader to place the event's times.
icalcomponent* makeTimeZone(const QTimeZone& zone, const QDateTime& from, const QDateTime& to)
{
    icalcomponent* vtz = icalcomponent_new(ICAL_VTIMEZONE_COMPONENT);
    icalcomponent_add_property(vtz, icalproperty_new_tzid(zone.id().constData()));
    QList<QTimeZone::OffsetData> changes;
    // The change in force when the window opens is needed too, otherwise times between the
    // window's start and its first change would have no rule to follow.
    const QTimeZone::OffsetData before = zone.previousTransition(from.addYears(-1));
    if (before.atUtc.isValid())
        changes.append(before);
    changes.append(zone.transitions(from.addYears(-1), to.addYears(1)));
    if (changes.isEmpty()) {
        // A zone without changes still needs one part to state its offset, so a single one is
        // dated 1970, well before present-day events.
        QTimeZone::OffsetData fixed = zone.offsetData(from);
        fixed.atUtc = QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc());
        changes.append(fixed);
    }
    // Each part states the offset before and after its change. For the first one, the offset
    // before is the zone's offset one second earlier; later parts take it from the part before
    // them.
    int previousOffset = zone.offsetFromUtc(changes.first().atUtc.addSecs(-1));
    for (const QTimeZone::OffsetData& change : std::as_const(changes)) {
        icalcomponent* part = icalcomponent_new(change.daylightTimeOffset != 0 ? ICAL_XDAYLIGHT_COMPONENT
                                                                               : ICAL_XSTANDARD_COMPONENT);
        // DTSTART of a part is the wall time shown by the offset being left. A change at 01:00 UTC
        // from +3600 to +7200 seconds gives 02:00, not 03:00.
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

// A definition that already carries this TZID is kept as it stands, so repeated writes don't add a
// second one for the same zone.
void ensureTimeZone(icalcomponent* root, const QTimeZone& zone, const QDateTime& from, const QDateTime& to)
{
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty* tzid = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        if (tzid && zone.id() == icalproperty_get_tzid(tzid))
            return;
    }
    icalcomponent_add_component(root, makeTimeZone(zone, from, to));
}

// TRANSP knows just free or not free, so the finer states go into the extra busy status property.
// NotSupported gets an opaque TRANSP and no extra property.
void writeAvailability(icalcomponent* c, EventAvailability availability)
{
    removeAll(c, ICAL_TRANSP_PROPERTY);
    // The search starts anew after each removal, because the property just found is freed and
    // can't serve as a starting point.
    while (icalproperty* p = busyStatusProperty(c)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
    icalcomponent_add_property(c,
                               icalproperty_new_transp(availability == EventAvailability::Free ? ICAL_TRANSP_TRANSPARENT
                                                                                               : ICAL_TRANSP_OPAQUE));
    const char* value = nullptr;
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
        icalproperty* p = icalproperty_new_x(value);
        icalproperty_set_x_name(p, busyStatusName);
        icalcomponent_add_property(c, p);
    }
}

// None leaves the component without a STATUS property, since the old one is removed before the
// switch.
void writeStatus(icalcomponent* c, EventStatus status)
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

} // namespace

// Fetches the first match again on every round, as removal upsets libical's iteration. Removing
// only detaches the property, hence the separate free.
void removeAll(icalcomponent* c, icalproperty_kind kind)
{
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// The caller owns the result until it is added to a component. An empty tzid leaves the parameter
// out, as dates and UTC times need.
icalproperty* timeProperty(icalproperty_kind kind, const icaltimetype& t, const QByteArray& tzid)
{
    icalproperty* p = icalproperty_new(kind);
    icalproperty_set_value(p, t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t));
    if (!tzid.isEmpty())
        icalproperty_add_parameter(p, icalparameter_new_tzid(tzid.constData()));
    return p;
}

void writeSpan(icalcomponent* root, icalcomponent* c, const CalendarEvent& event)
{
    removeAll(c, ICAL_DTSTART_PROPERTY);
    removeAll(c, ICAL_DTEND_PROPERTY);
    // DURATION has to go as well, because iCalendar forbids it next to the DTEND written below.
    removeAll(c, ICAL_DURATION_PROPERTY);
    if (event.allDay) {
        const QDate first = event.start.date();
        // DTEND of an all-day event is the first day after it. An end of 2 May 23:59 becomes 3
        // May, while 3 May 00:00 is already that day and stays.
        QDate after = event.end.time() == QTime(0, 0) ? event.end.date() : event.end.date().addDays(1);
        // Keeps the event at least one day long: start and end both at 2 May 00:00 give a DTEND of
        // 3 May.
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
    // The TZID used below must have its definition in the same file, so the root gets it along
    // with the times.
    ensureTimeZone(root, zone, event.start, event.end);
    icalcomponent_add_property(
        c, timeProperty(ICAL_DTSTART_PROPERTY, icalWallTime(event.start.toTimeZone(zone)), zone.id()));
    icalcomponent_add_property(c,
                               timeProperty(ICAL_DTEND_PROPERTY, icalWallTime(event.end.toTimeZone(zone)), zone.id()));
}

void stamp(icalcomponent* c)
{
    const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    removeAll(c, ICAL_DTSTAMP_PROPERTY);
    removeAll(c, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(c, icalproperty_new_dtstamp(now));
    icalcomponent_add_property(c, icalproperty_new_lastmodified(now));
}

bool applyEvent(icalcomponent* root, icalcomponent* c, const CalendarEvent& event, ZoneCache& zones, bool fresh)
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
    // Both free/busy properties follow the availability, also when only one disagreed.
    const bool transparencyAgrees =
        !held.transparency
        || (*held.transparency == EventAvailability::Free) == (event.availability == EventAvailability::Free);
    if (fresh || held.availability != event.availability || !transparencyAgrees) {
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

QByteArray serialise(icalcomponent* root)
{
    // The _r variant hands over a buffer the caller must free; the QByteArray makes its own copy
    // before that happens.
    char* text = icalcomponent_as_ical_string_r(root);
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

// Frees the component after detaching it, so c and pointers to its properties are invalid
// afterwards.
void removeComponent(icalcomponent* root, icalcomponent* c)
{
    icalcomponent_remove_component(root, c);
    icalcomponent_free(c);
}

icalcomponent* addOccurrence(icalcomponent* root, icalcomponent* master, const QString& key,
                             const CalendarEvent& occurrence)
{
    icalcomponent* copy = icalcomponent_new_clone(master);
    for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY,
                                   ICAL_RECURRENCEID_PROPERTY})
        removeAll(copy, kind);
    icalcomponent_add_property(copy, timeProperty(ICAL_RECURRENCEID_PROPERTY, timeOfKey(key), {}));
    writeSpan(root, copy, occurrence);
    icalcomponent_add_component(root, copy);
    return copy;
}

icaltimetype timeOfKey(const QString& key)
{
    // Eight characters can only be a day such as 20240502; an instant such as 20240502T080000Z has
    // sixteen.
    if (key.size() == 8)
        return icalDate(QDate::fromString(key, QStringLiteral("yyyyMMdd")));
    QDateTime utc = QDateTime::fromString(key, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    // The quoted Z is matched as plain text, so the parsed time counts as local. Setting the zone
    // relabels the digits without converting them: 08:00 stays 08:00, now in UTC.
    utc.setTimeZone(QTimeZone::utc());
    return icalUtcTime(utc);
}

} // namespace vdir
