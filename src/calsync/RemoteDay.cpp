#include "calsync/RemoteDay.h"

#include "calsync/EventText.h"
#include "model/DayKeys.h"
#include "model/Person.h"
#include "text/Unicode.h"

#include <QStringMatcher>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool cancelled(const CalendarEvent& event)
{
    return event.status == EventStatus::Cancelled;
}

bool startsOn(const CalendarEvent& event, const QDate& day)
{
    return event.start.toLocalTime().date() == day;
}

bool endsOn(const CalendarEvent& event, const QDate& day)
{
    return event.end.toLocalTime().date() == day;
}

// Distinct texts (canonical equivalence) in plain string order.
QStringList distinctSorted(const QStringList& texts)
{
    QStringList result;
    for (const QString& text : texts) {
        const bool seen = std::any_of(result.cbegin(), result.cend(),
                                      [&](const QString& kept) { return textEquals(kept, text); });
        if (!seen)
            result.append(text);
    }
    std::sort(result.begin(), result.end());
    return result;
}

CalendarSyncValue readOwnEvent(const CalendarEvent& event, const Person& person, const QDate& day)
{
    CalendarSyncValue value;
    switch (event.availability) {
    case EventAvailability::Free: value.status = Availability::available; break;
    case EventAvailability::Tentative: value.status = Availability::tentative; break;
    default: value.status = Availability::unavailable; break;
    }
    if (const auto payload = notesPayload(event.notes)) {
        const QString title = event.title.value_or(QString());
        value.provider = event.title && isWrittenTitle(title, *payload, person) ? payload->provider : title;
    }
    value.location = event.location.value_or(QString());
    value.notes = userNotes(event.notes);
    value.hasHours = !event.allDay;
    if (!event.allDay) {
        value.startMinute = minuteOfDay(event.start);
        value.endMinute = minuteOfDay(event.end);
    }
    // Dragged to another day in the calendar: this day is empty now.
    if (!startsOn(event, day))
        return CalendarSyncValue::empty();
    return value;
}

CalendarSyncValue mergeTakenDay(const QList<const CalendarEvent*>& all, const QDate& day)
{
    CalendarSyncValue value;
    const bool allTentative = std::all_of(all.cbegin(), all.cend(), [](const CalendarEvent* e) {
        return e->availability == EventAvailability::Tentative;
    });
    value.status = allTentative ? Availability::tentative : Availability::unavailable;
    QStringList titles;
    QStringList locations;
    QStringList notes;
    for (const CalendarEvent* e : all) {
        if (e->title)
            titles.append(*e->title);
        if (e->location && !e->location->isEmpty())
            locations.append(*e->location);
        const QString own = userNotes(e->notes);
        if (!own.isEmpty())
            notes.append(own);
    }
    value.provider = distinctSorted(titles).join(u" / "_s);
    value.location = distinctSorted(locations).join(u" / "_s);
    value.notes = notes.join(u'\n');
    if (all.size() == 1 && !all.first()->allDay && startsOn(*all.first(), day) && endsOn(*all.first(), day)) {
        value.hasHours = true;
        value.startMinute = minuteOfDay(all.first()->start);
        value.endMinute = minuteOfDay(all.first()->end);
    }
    return value;
}

} // namespace

RemoteDay remoteValue(const Person& person, const QDate& day, const QList<CalendarEvent>& events)
{
    const QDateTime dayStart = startOfDay(day).toUTC();
    const QDateTime dayEnd = startOfDay(day.addDays(1)).toUTC();
    // Called for every day with the whole period's events: the markers are searched with
    // matchers prepared once per day.
    const QStringMatcher ownMarker(dayMarker(person.id, day));
    const QStringMatcher personMarker(collaboratorMarker(person.id));

    RemoteDay result;
    QList<const CalendarEvent*> foreign;
    QList<const CalendarEvent*> movedIn;
    for (const CalendarEvent& e : events) {
        if (cancelled(e))
            continue;
        if (personMarker.indexIn(e.notes) >= 0) {
            if (ownMarker.indexIn(e.notes) >= 0)
                result.ownEvents.append(e);
            else if (e.start >= dayStart && e.start < dayEnd) // starts on this day
                movedIn.append(&e);
        } else if (e.availability != EventAvailability::Free && e.start < dayEnd && e.end > dayStart) {
            foreign.append(&e);
        }
    }
    std::stable_sort(foreign.begin(), foreign.end(),
                     [](const CalendarEvent* a, const CalendarEvent* b) { return a->start < b->start; });
    result.foreignBusy = !foreign.isEmpty();

    if (!result.ownEvents.isEmpty()) {
        result.value = readOwnEvent(result.ownEvents.first(), person, day);
        return result;
    }
    const QList<const CalendarEvent*> all = foreign + movedIn;
    if (!all.isEmpty())
        result.value = mergeTakenDay(all, day);
    return result;
}
