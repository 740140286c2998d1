/*
 * Keeps calendars and events in memory and puts event changes through two steps: saveEvent and
 * removeEvent append to a staged list, and commit replays that list into the committed map that
 * events reads. A staged change therefore stays out of fetches until commit, and reset drops it.
 * Countdowns set by failStage and failFetch make one later call fail, while a commit fault lasts
 * until it is cleared. The access status gates calendars and events, but not staging or
 * committing.
 */
#include "platform/MemoryCalendarStore.h"

#include <QTimer>

#include <algorithm>

namespace {

// Committed events are keyed by identifier, so this last tie-break leaves no two of them equal and
// std::sort, which is not stable, still gives one fixed order.
bool eventBefore(const CalendarEvent& a, const CalendarEvent& b)
{
    if (a.start != b.start)
        return a.start < b.start;
    if (a.end != b.end)
        return a.end < b.end;
    return a.identifier < b.identifier;
}

} // namespace

MemoryCalendarStore::MemoryCalendarStore() = default;

void MemoryCalendarStore::requestAccess(AccessCompletion completion)
{
    // The exchange empties the stored error, so it spoils one request and the next goes through
    // normally.
    const QString requestError = std::exchange(m_requestError, QString());
    bool granted = false;
    if (requestError.isEmpty()) {
        if (m_status == CalendarAccessStatus::NotDetermined && hasAccessQuestion())
            m_status = askUser(QStringLiteral("KorvanelCalendar souhaite accéder à vos agendas."))
                           ? CalendarAccessStatus::FullAccess
                           : CalendarAccessStatus::Denied;
        granted = m_status == CalendarAccessStatus::FullAccess;
    }
    // The completion runs from the event loop after this method has returned, with the outcome as
    // it stood at the call; a later setAccessStatus does not alter it.
    QTimer::singleShot(0, [completion = std::move(completion), granted, requestError] {
        if (completion)
            completion(granted, requestError);
    });
}

QList<CalendarInfo> MemoryCalendarStore::calendars() const
{
    if (m_status != CalendarAccessStatus::FullAccess)
        return {};
    return m_calendars;
}

void MemoryCalendarStore::addCalendar(const CalendarInfo& calendar)
{
    // Adding a known identifier replaces that calendar and moves it to the end of the list.
    removeCalendar(calendar.identifier);
    m_calendars.append(calendar);
}

void MemoryCalendarStore::removeCalendar(const QString& identifier)
{
    // Events of the calendar stay in m_events and show again in fetches if the calendar is added
    // back.
    m_calendars.removeIf([&](const CalendarInfo& c) { return c.identifier == identifier; });
}

QString MemoryCalendarStore::addEvent(CalendarEvent event)
{
    if (event.identifier.isEmpty())
        event.identifier = QStringLiteral("mem-%1").arg(m_nextId++);
    m_events.insert(event.identifier, event);
    return event.identifier;
}

QList<CalendarEvent> MemoryCalendarStore::committedEvents() const
{
    return m_events.values();
}

std::optional<CalendarEvent> MemoryCalendarStore::committedEvent(const QString& identifier) const
{
    const auto it = m_events.constFind(identifier);
    if (it == m_events.cend())
        return std::nullopt;
    return *it;
}

bool MemoryCalendarStore::fail(QString* error, const QString& text) const
{
    if (error)
        *error = text;
    return false;
}

std::optional<QList<CalendarEvent>> MemoryCalendarStore::events(const QDateTime& start, const QDateTime& end,
                                                                const QStringList& calendarIds, QString* error)
{
    ++m_fetches;
    // With failFetch(2) the first call lowers the count to 1 and goes on, the second reaches 0 and
    // fails, and 0 then means no fault.
    if (m_fetchFault > 0 && --m_fetchFault == 0) {
        fail(error, m_fetchError);
        return std::nullopt;
    }
    if (m_status != CalendarAccessStatus::FullAccess) {
        fail(error, QStringLiteral("L’accès aux agendas n’est pas autorisé."));
        return std::nullopt;
    }
    for (const QString& id : calendarIds) {
        const bool known = std::any_of(m_calendars.cbegin(), m_calendars.cend(),
                                       [&](const CalendarInfo& c) { return c.identifier == id; });
        if (!known) {
            fail(error, QStringLiteral("L’agenda « %1 » est introuvable.").arg(id));
            return std::nullopt;
        }
    }
    QList<CalendarEvent> result;
    for (const CalendarEvent& e : m_events) {
        // The period is half-open: for 10:00 to 12:00, an event from 9:00 to 10:00 is left out,
        // and so is one starting at 12:00.
        if (calendarIds.contains(e.calendarId) && e.start < end && e.end > start)
            result.append(e);
    }
    std::sort(result.begin(), result.end(), eventBefore);
    return result;
}

bool MemoryCalendarStore::saveEvent(CalendarEvent& event, QString* error)
{
    // The countdown is shared with removeEvent and runs before the checks below, so refused calls
    // count too.
    if (m_stageFault > 0 && --m_stageFault == 0)
        return fail(error, m_stageError);
    const auto calendar = std::find_if(m_calendars.cbegin(), m_calendars.cend(),
                                       [&](const CalendarInfo& c) { return c.identifier == event.calendarId; });
    if (calendar == m_calendars.cend())
        return fail(error, QStringLiteral("L’événement n’appartient à aucun agenda."));
    if (!calendar->writable)
        return fail(error, QStringLiteral("L’agenda « %1 » n’est pas modifiable.").arg(calendar->title));
    if (!event.end.isValid() || !event.start.isValid() || event.end < event.start)
        return fail(error, QStringLiteral("Les dates de l’événement ne sont pas valides."));
    // The caller's event receives its identifier at staging, but only a committed event can be
    // saved again under it.
    if (event.identifier.isEmpty())
        event.identifier = QStringLiteral("mem-%1").arg(m_nextId++);
    else if (!m_events.contains(event.identifier))
        return fail(error, QStringLiteral("L’événement n’existe plus."));
    m_staged.append({event.identifier, event});
    return true;
}

bool MemoryCalendarStore::removeEvent(const CalendarEvent& event, QString* error)
{
    if (m_stageFault > 0 && --m_stageFault == 0)
        return fail(error, m_stageError);
    if (!m_events.contains(event.identifier))
        return fail(error, QStringLiteral("L’événement n’existe plus."));
    m_staged.append({event.identifier, std::nullopt});
    return true;
}

bool MemoryCalendarStore::commit(QString* error)
{
    // The staged list survives a failed commit, to be committed after clearFaults or dropped by
    // reset.
    if (m_commitError)
        return fail(error, *m_commitError);
    // Replayed in staging order, so the last change to an identifier wins.
    for (const Staged& s : std::as_const(m_staged)) {
        if (s.event)
            m_events.insert(s.identifier, *s.event);
        else
            m_events.remove(s.identifier);
    }
    m_staged.clear();
    ++m_commits;
    return true;
}

void MemoryCalendarStore::reset()
{
    m_staged.clear();
}

void MemoryCalendarStore::failStage(int n, const QString& error)
{
    m_stageFault = n;
    m_stageError = error;
}

void MemoryCalendarStore::failFetch(int n, const QString& error)
{
    m_fetchFault = n;
    m_fetchError = error;
}

void MemoryCalendarStore::failCommit(const QString& error)
{
    m_commitError = error;
}

void MemoryCalendarStore::clearFaults()
{
    m_stageFault = 0;
    m_fetchFault = 0;
    // An error waiting for requestAccess is not cleared here.
    m_commitError.reset();
}
