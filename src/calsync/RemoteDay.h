#pragma once

#include "calsync/CalendarSyncValue.h"
#include "model/Person.h"
#include "platform/CalendarEvent.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

// The calendar's side of one day.
struct RemoteDay
{
    CalendarSyncValue value;
    // The app's own, not cancelled events of this person that start on this day, in
    // fetch order: first those written for this day, then those moved or copied onto it.
    QList<CalendarEvent> ownEvents;
    // Some other busy event (not free, not cancelled) overlaps the day.
    bool foreignBusy = false;
    // The day's own event cannot be read back: its payload is damaged, too long or gone,
    // or its marker was removed. Such a day is left alone on both sides.
    bool unreadable = false;
};

// The events of a fetch, sorted once by the days they touch, so that reading a day looks
// only at the events that start on it or overlap it.
class RemoteCalendar
{
public:
    // Days outside first … last are read as empty.
    RemoteCalendar(const Person& person, const QList<CalendarEvent>& events, const QDate& first, const QDate& last);

    // The day's value comes from its first own event; without one, from the foreign busy
    // events merged into one taken day.
    RemoteDay day(const QDate& day) const;

private:
    struct Entry {
        const CalendarEvent* event = nullptr;
        qint64 startMs = 0;
        QDate markedDay; // the day named by this person's marker (null when unreadable)
    };
    CalendarSyncValue readOwn(const CalendarEvent& event, bool& unreadable) const;

    // The index of the day in first … last, or -1 outside.
    int dayIndex(const QDate& day) const;

    Person m_person; // its id and name
    QDate m_first;
    std::vector<qint64> m_dayStarts; // start of each day of the period and of the day after
    std::vector<Entry> m_entries;
    // By day of the period: this person's events by the day they start, the busy events
    // of others on each day they overlap, and how many events are titled for this person
    // without a marker.
    std::vector<QList<int>> m_ownByStart;
    std::vector<QList<int>> m_foreignByDay;
    std::vector<int> m_unmarkedOwnByStart;
};

// One day out of the events fetched for the whole period (builds the index for it).
RemoteDay remoteValue(const Person& person, const QDate& day, const QList<CalendarEvent>& events);
