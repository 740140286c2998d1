#pragma once

#include "calsync/CalendarSyncValue.h"
#include "platform/CalendarEvent.h"

#include <QDate>
#include <QList>

struct Person;

// The calendar's side of one day.
struct RemoteDay
{
    CalendarSyncValue value;
    // The app's own, not cancelled events of this person and day, in fetch order.
    QList<CalendarEvent> ownEvents;
    // Some other busy event (not free, not cancelled) overlaps the day.
    bool foreignBusy = false;
};

// Reads one day out of the events fetched for the whole period. The day's value comes
// from its first own event; without one, from the foreign busy events and from the
// person's own events moved onto this day, merged into one taken day.
RemoteDay remoteValue(const Person& person, const QDate& day, const QList<CalendarEvent>& events);
