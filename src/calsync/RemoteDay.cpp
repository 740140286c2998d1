#include "calsync/RemoteDay.h"

#include "calsync/EventText.h"
#include "model/DayKeys.h"
#include "text/Unicode.h"

#include <QStringMatcher>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Distinct texts (canonical equivalence) in plain string order.
QStringList distinctSorted(const QStringList& texts)
{
    QStringList result;
    for (const QString& text : texts) {
        // Compares against the texts already kept, so of several equivalent spellings the first
        // one met survives.
        const bool seen = std::any_of(result.cbegin(), result.cend(),
                                      [&](const QString& kept) { return textEquals(kept, text); });
        if (!seen)
            result.append(text);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// Wall-clock hours of a timed event. Across the hour repeated when the clocks go back,
// the end's wall-clock time can lie at or before the start's: the length then counts.
void readHours(const CalendarEvent& event, CalendarSyncValue& value)
{
    const QDateTime start = event.start.toLocalTime();
    const QDateTime end = event.end.toLocalTime();
    value.hasHours = true;
    value.startMinute = minuteOfDay(start);
    value.endMinute = minuteOfDay(end);
    // Start 02:30 before the change and end 02:15 after it gives minutes 150 and 135 but 45 real
    // minutes, so the end becomes 195. The cap of 1439 keeps it within the day.
    if (end > start && end.date() == start.date() && value.endMinute <= value.startMinute)
        value.endMinute = std::min(value.startMinute + int(start.secsTo(end) / 60), 24 * 60 - 1);
}

CalendarSyncValue mergeTakenDay(const QList<const CalendarEvent*>& all, const QDate& day)
{
    CalendarSyncValue value;
    // One firmly busy event is enough to make the whole day unavailable; tentative needs every
    // event to be tentative.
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
    // Unlike titles and places, notes are neither sorted nor deduplicated: they follow the order
    // of the events passed in.
    value.notes = notes.join(u'\n');
    // The list must not be empty; day() merges only when there is a foreign event. Hours are kept
    // only for a single timed event that starts and ends on this day, so one ending at midnight,
    // whose end date is the next day, gives none.
    const CalendarEvent& only = *all.first();
    if (all.size() == 1 && !only.allDay && only.start.toLocalTime().date() == day
        && only.end.toLocalTime().date() == day)
        readHours(only, value);
    return value;
}

} // namespace

RemoteCalendar::RemoteCalendar(const Person& person, const QList<CalendarEvent>& events, const QDate& first,
                               const QDate& last)
    : m_first(first)
{
    m_person.id = person.id;
    m_person.name = person.name;
    // Day starts once for the period: each event is placed on its days by its instants
    // alone, without a time zone lookup per event and day.
    const int dayCount = first.isValid() && last >= first ? int(first.daysTo(last)) + 1 : 0;
    m_dayStarts.reserve(size_t(dayCount) + 1);
    for (int i = 0; i <= dayCount; ++i)
        m_dayStarts.push_back(startOfDay(first.addDays(i)).toMSecsSinceEpoch());
    m_ownByStart.resize(size_t(dayCount));
    m_foreignByDay.resize(size_t(dayCount));
    m_unmarkedOwnByStart.resize(size_t(dayCount));

    const QString marker = collaboratorMarker(person.id);
    const QStringMatcher personMarker(marker);
    m_entries.reserve(size_t(events.size()));
    for (const CalendarEvent& e : events) {
        if (e.status == EventStatus::Cancelled)
            continue;
        const int index = int(m_entries.size());
        Entry entry {&e, e.start.toMSecsSinceEpoch(), {}};
        const qint64 endMs = e.end.toMSecsSinceEpoch();
        // The day it starts on, -1 before the period, dayCount after it.
        const int startDay = int(std::upper_bound(m_dayStarts.cbegin(), m_dayStarts.cend(), entry.startMs)
                                 - m_dayStarts.cbegin())
            - 1;
        const bool startsInPeriod = startDay >= 0 && startDay < dayCount;
        const qsizetype at = personMarker.indexIn(e.notes);
        if (at >= 0) {
            // The marker ends with the day key and "]"; it is parsed once here.
            const QStringView rest = QStringView(e.notes).mid(at + marker.size());
            if (rest.size() > 10 && rest.at(10) == u']')
                entry.markedDay = QDate::fromString(rest.left(10).toString(), Qt::ISODate);
            m_entries.push_back(entry);
            if (startsInPeriod)
                m_ownByStart[size_t(startDay)].append(index);
            continue;
        }
        // An event marked for another collaborator id is someone else's, however titled.
        if (e.title && startsInPeriod && looksWrittenFor(*e.title, m_person) && !carriesMarker(e.notes))
            m_unmarkedOwnByStart[size_t(startDay)] += 1;
        if (e.availability == EventAvailability::Free)
            continue;
        m_entries.push_back(entry);
        // Every day it overlaps, strictly: an event ending at a day's start is not on it.
        for (int day = std::max(startDay, 0); day < dayCount && endMs > m_dayStarts[size_t(day)]; ++day)
            m_foreignByDay[size_t(day)].append(index);
    }
}

int RemoteCalendar::dayIndex(const QDate& day) const
{
    // Compared as 64-bit before narrowing, so a far-off date cannot wrap into the period.
    const qint64 index = m_first.isValid() && day.isValid() ? m_first.daysTo(day) : -1;
    return index >= 0 && index < qint64(m_ownByStart.size()) ? int(index) : -1;
}

CalendarSyncValue RemoteCalendar::readOwn(const CalendarEvent& event, bool& unreadable) const
{
    CalendarSyncValue value;
    const auto payload = notesPayload(event.notes);
    EventAvailability availability = event.availability;
    // Some calendars change only the transparency when "show as" changes: when the two
    // disagree, the one that still says what was written is not the change.
    if (payload && payload->status && event.transparency
        && (*event.transparency == EventAvailability::Free) != (availability == EventAvailability::Free)
        && availability == writtenAvailability(*payload->status))
        availability = *event.transparency;
    switch (availability) {
    case EventAvailability::Free: value.status = Availability::available; break;
    case EventAvailability::Tentative: value.status = Availability::tentative; break;
    default: value.status = Availability::unavailable; break;
    }
    value.location = event.location.value_or(QString());
    value.notes = userNotes(event.notes);
    if (payload) {
        const QString title = event.title.value_or(QString());
        value.provider = event.title && isWrittenTitle(title, *payload, m_person) ? payload->provider
                                                                                  : providerOfTitle(title, m_person);
        // Calendar files lose the blanks around a text: what was written still reads back.
        if (sameBarOuterBlanks(value.location, payload->location))
            value.location = payload->location;
        if (sameBarOuterBlanks(value.notes, payload->notes))
            value.notes = payload->notes;
    } else {
        unreadable = true;
    }
    if (!event.allDay)
        readHours(event, value);
    return value;
}

RemoteDay RemoteCalendar::day(const QDate& day) const
{
    RemoteDay result;
    const int index = dayIndex(day);
    if (index < 0)
        return result;
    result.unreadable = m_unmarkedOwnByStart[size_t(index)] > 0;
    // Written for this day first, then moved or copied onto it.
    QList<int> own = m_ownByStart[size_t(index)];
    // Stable, so each of the two groups keeps its fetch order and the first own event, which gives
    // the value, is predictable.
    std::stable_partition(own.begin(), own.end(), [&](int i) { return m_entries[size_t(i)].markedDay == day; });
    for (int i : std::as_const(own))
        result.ownEvents.append(*m_entries[size_t(i)].event);

    QList<int> foreign = m_foreignByDay[size_t(index)];
    std::stable_sort(foreign.begin(), foreign.end(),
                     [&](int a, int b) { return m_entries[size_t(a)].startMs < m_entries[size_t(b)].startMs; });
    // Set before the own events are looked at, so a day with both still reports the foreign one.
    result.foreignBusy = !foreign.isEmpty();

    if (!result.ownEvents.isEmpty()) {
        result.value = readOwn(result.ownEvents.first(), result.unreadable);
        return result;
    }
    if (!foreign.isEmpty()) {
        QList<const CalendarEvent*> all;
        for (int i : std::as_const(foreign))
            all.append(m_entries[size_t(i)].event);
        result.value = mergeTakenDay(all, day);
    }
    return result;
}

RemoteDay remoteValue(const Person& person, const QDate& day, const QList<CalendarEvent>& events)
{
    // The index is a temporary, which is fine because the result holds copies of the events, not
    // pointers.
    return RemoteCalendar(person, events, day, day).day(day);
}
