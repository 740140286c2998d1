#pragma once

// Writing calendar data into the libical trees of a vdir's .ics files.

#include "platform/VdirReading.h"

namespace vdir {

void removeAll(icalcomponent* c, icalproperty_kind kind);
icalproperty* timeProperty(icalproperty_kind kind, const icaltimetype& t, const QByteArray& tzid);
void writeSpan(icalcomponent* root, icalcomponent* c, const CalendarEvent& event);
void stamp(icalcomponent* c);

// Rewrites only the fields that differ from what the component holds, so whatever else
// the file says (alarms, attendees, other programs' properties) stays as written.
// Returns whether anything changed.
// A fresh component gets every field.
bool applyEvent(icalcomponent* root, icalcomponent* c, const CalendarEvent& event, ZoneCache& zones, bool fresh);

QByteArray serialise(icalcomponent* root);
void removeComponent(icalcomponent* root, icalcomponent* c);

// A copy of the series' event for one occurrence changed on its own, added to root.
icalcomponent* addOccurrence(icalcomponent* root, icalcomponent* master, const QString& key,
                             const CalendarEvent& occurrence);

// An occurrence's key back as a RECURRENCE-ID or EXDATE value: a DATE, or a UTC time.
icaltimetype timeOfKey(const QString& key);

} // namespace vdir
