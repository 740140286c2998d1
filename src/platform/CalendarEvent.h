#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// How an event blocks its time; the numbers are those other calendar stores use.
enum class EventAvailability {
    NotSupported = -1,
    Busy = 0,
    Free = 1,
    Tentative = 2,
    Unavailable = 3,
};

enum class EventStatus {
    None = 0,
    Confirmed = 1,
    Tentative = 2,
    Cancelled = 3,
};

// One event (or one occurrence of a recurring series) as the calendar store hands it out.
// It is a plain value: changing it changes nothing until it is given back to
// CalendarStore::saveEvent and committed.
struct CalendarEvent
{
    // Stable across fetches; empty for an event made by CalendarStore::newEvent
    // until its first save gives it one.
    QString identifier;
    QString calendarId;
    std::optional<QString> title;    // absent when the event has no title at all
    std::optional<QString> location; // absent when the event has no location
    QString notes;                   // "" when absent; line breaks are "\n"
    // Local times. An all-day event starts at the start of its first day and ends at the
    // start of the day after its last day.
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    EventAvailability availability = EventAvailability::Busy;
    // What the event's transparency alone says (Free or Busy) when it disagrees with
    // `availability` (stores that keep the two apart); absent when they agree. Read only:
    // saving writes the transparency that goes with `availability`.
    std::optional<EventAvailability> transparency;
    EventStatus status = EventStatus::None;
    // True for an occurrence of a recurring series: saving or removing it touches this
    // occurrence only.
    bool recurring = false;

    bool operator==(const CalendarEvent&) const = default;
};
