#include "calsync/GoogleCalendarConnection.h"

#include "calsync/CalendarSyncDecision.h"
#include "calsync/EventText.h"
#include "calsync/SyncPreferences.h"
#include "model/DayKeys.h"
#include "model/Store.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString preconditionMessage = u"Autorisez l’accès puis choisissez un agenda modifiable pour ce collaborateur."_s;
const QString periodMessage = u"Choisissez une période de 366 jours maximum."_s;
const QString failurePrefix = u"La synchronisation n’a pas abouti : "_s;
const QString localSaveMessage =
    u"Google a été mis à jour, mais la sauvegarde locale a échoué. Relancez la synchronisation après correction."_s;
constexpr qint64 maxDaySpan = 366;

EventAvailability eventAvailability(Availability status)
{
    switch (status) {
    case Availability::available: return EventAvailability::Free;
    case Availability::tentative: return EventAvailability::Tentative;
    case Availability::unavailable: break;
    }
    return EventAvailability::Busy;
}

// Each event is compared with every day of the period: in UTC the comparisons need
// no time zone lookup.
std::optional<QList<CalendarEvent>> inUtc(std::optional<QList<CalendarEvent>> events)
{
    if (events) {
        for (CalendarEvent& e : *events) {
            e.start = e.start.toUTC();
            e.end = e.end.toUTC();
        }
    }
    return events;
}

} // namespace

GoogleCalendarConnection::GoogleCalendarConnection(CalendarStore& eventStore, QObject* parent)
    : QObject(parent),
      m_eventStore(eventStore),
      m_authorized(eventStore.accessStatus() == CalendarAccessStatus::FullAccess),
      m_links(SyncPreferences::links()),
      m_marker(eventMarker())
{
}

GoogleCalendarConnection::~GoogleCalendarConnection() = default;

QString GoogleCalendarConnection::calendarID(const QUuid& personID) const
{
    return m_links.value(uuidString(personID));
}

void GoogleCalendarConnection::setLink(const QString& calendarID, const QUuid& personID)
{
    const QString key = uuidString(personID);
    if (calendarID.isEmpty())
        m_links.remove(key);
    else
        m_links.insert(key, calendarID);
    emit linksChanged();
    SyncPreferences::setLinks(m_links);
    setMessage(std::nullopt);
}

void GoogleCalendarConnection::refreshCalendars()
{
    setAuthorized(m_eventStore.accessStatus() == CalendarAccessStatus::FullAccess);
    QList<CalendarInfo> writable;
    if (m_authorized) {
        const QList<CalendarInfo> all = m_eventStore.calendars();
        std::copy_if(all.cbegin(), all.cend(), std::back_inserter(writable),
                     [](const CalendarInfo& c) { return c.writable; });
        std::stable_sort(writable.begin(), writable.end(), [](const CalendarInfo& a, const CalendarInfo& b) {
            return a.sourceTitle + a.title < b.sourceTitle + b.title;
        });
    }
    setCalendars(writable);
}

void GoogleCalendarConnection::requestAccess()
{
    setWorking(true);
    QPointer<GoogleCalendarConnection> self(this);
    m_eventStore.requestAccess([self](bool granted, const QString& error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            self->setMessage(error);
        } else {
            self->refreshCalendars();
            if (!granted)
                self->setMessage(self->m_eventStore.accessDeniedMessage());
        }
        self->setWorking(false);
    });
}

RemoteDay GoogleCalendarConnection::remoteValue(const Person& person, const QDate& day,
                                                const QList<CalendarEvent>& events) const
{
    return ::remoteValue(person, day, events);
}

void GoogleCalendarConnection::sync(QUuid personID, Store& store, const QDate& start, const QDate& end,
                                    bool preferGoogle)
{
    setWorking(true);
    setMessage(std::nullopt);
    refreshCalendars();

    const Person* found = store.person(personID);
    const QString link = calendarID(personID);
    if (!m_authorized || !found || link.isEmpty())
        return finish(preconditionMessage);
    const bool writable = std::any_of(m_calendars.cbegin(), m_calendars.cend(),
                                      [&](const CalendarInfo& c) { return c.identifier == link; });
    if (!writable) {
        // A calendar that is still there but read-only is the user's choice to mend; a
        // calendar gone from the store is a failed read, told by the fetch below.
        const QList<CalendarInfo> all = m_eventStore.calendars();
        if (std::any_of(all.cbegin(), all.cend(), [&](const CalendarInfo& c) { return c.identifier == link; }))
            return finish(preconditionMessage);
    }
    if (!start.isValid() || !end.isValid() || end < start || start.daysTo(end) > maxDaySpan)
        return finish(periodMessage);

    // One fetch for the whole period; a failed read is a failed run, never an empty calendar.
    const QDateTime fetchStart = startOfDay(start);
    const QDateTime fetchEnd = startOfDay(end.addDays(1));
    QString error;
    const auto events = inUtc(m_eventStore.events(fetchStart, fetchEnd, {link}, &error));
    if (!events)
        return fail(error);

    Person copy = *found;
    CalendarSyncBaselines baselines = SyncPreferences::baselines();
    const QString prefix = uuidString(personID) + u'|' + link + u'|';
    QList<QDate> synchronised;
    QList<QDate> conflicts;
    int imported = 0;
    int sent = 0;

    for (const QDate& day : daysBetween(start, end)) {
        const CalendarSyncValue local = localValue(copy, day);
        const RemoteDay remote = ::remoteValue(copy, day, *events);
        const auto stored = baselines.constFind(prefix + dateKey(day));
        const std::optional<CalendarSyncBaseline> baseline =
            stored == baselines.cend() ? std::nullopt : std::optional<CalendarSyncBaseline>(*stored);
        switch (decide(local, remote.value, baseline)) {
        case CalendarSyncDecision::unchanged:
            synchronised.append(day);
            break;
        case CalendarSyncDecision::upload:
            // An available day is never sent over a busy event the app does not own.
            if (local.status == Availability::available && remote.foreignBusy) {
                conflicts.append(day);
                break;
            }
            if (!writeDay(local, day, remote.ownEvents, copy, link, &error))
                return fail(error);
            ++sent;
            synchronised.append(day);
            break;
        case CalendarSyncDecision::conflict:
            if (!preferGoogle) {
                conflicts.append(day);
                break;
            }
            [[fallthrough]];
        case CalendarSyncDecision::download:
            remote.value.apply(copy, day);
            ++imported;
            synchronised.append(day);
            break;
        }
    }

    if (!m_eventStore.commit(&error))
        return fail(error);
    if (!store.upsertPerson(copy))
        return finish(localSaveMessage);

    const auto after = inUtc(m_eventStore.events(fetchStart, fetchEnd, {link}, &error));
    if (!after)
        return fail(error);
    for (const QDate& day : std::as_const(synchronised)) {
        baselines.insert(prefix + dateKey(day),
                         CalendarSyncBaseline{localValue(copy, day), ::remoteValue(copy, day, *after).value});
    }
    if (!SyncPreferences::setBaselines(baselines, &error))
        return fail(error);
    SyncPreferences::setLastSync(personID, QDateTime::currentDateTime());

    QString text = QString::number(imported) + u" dates importées · "_s + QString::number(sent)
        + u" dates envoyées."_s;
    if (!conflicts.isEmpty()) {
        const QLocale locale;
        QStringList days;
        for (const QDate& day : std::as_const(conflicts))
            days.append(locale.toString(day, u"d MMM"_s));
        // Abbreviated months may end with their own full stop ("9 déc."): no second one.
        const QString list = days.join(u", "_s);
        text += u"\nConflits conservés sans modification : "_s + list + (list.endsWith(u'.') ? u" "_s : u". "_s)
            + u"Vérifiez ces dates dans les deux agendas."_s;
    }
    finish(text);
}

bool GoogleCalendarConnection::writeDay(const CalendarSyncValue& value, const QDate& day,
                                        const QList<CalendarEvent>& ownEvents, const Person& person,
                                        const QString& calendarID, QString* error)
{
    if (!value.status) {
        for (const CalendarEvent& event : ownEvents) {
            if (!m_eventStore.removeEvent(event, error))
                return false;
        }
        return true;
    }
    CalendarEvent event = ownEvents.isEmpty() ? m_eventStore.newEvent() : ownEvents.first();
    event.calendarId = calendarID;
    event.title = eventTitle(value, person);
    event.location = value.location.isEmpty() ? std::nullopt : std::optional<QString>(value.location);
    event.allDay = !value.hasHours;
    if (event.allDay) {
        event.start = startOfDay(day);
        event.end = startOfDay(day.addDays(1));
    } else {
        // Wall-clock times of the day, so clock-change days keep their hours.
        event.start = instantOfMinute(day, value.startMinute);
        event.end = instantOfMinute(day, value.endMinute);
        if (event.end <= event.start)
            event.end = instantOfMinute(day.addDays(1), value.endMinute);
        if (event.end <= event.start)
            event.end = event.start.addDays(1);
    }
    event.availability = eventAvailability(*value.status);
    event.notes = eventNotes(value, person.id, day);
    return m_eventStore.saveEvent(event, error);
}

void GoogleCalendarConnection::setCalendars(const QList<CalendarInfo>& calendars)
{
    m_calendars = calendars;
    emit calendarsChanged();
}

void GoogleCalendarConnection::setAuthorized(bool authorized)
{
    m_authorized = authorized;
    emit authorizedChanged();
}

void GoogleCalendarConnection::setWorking(bool working)
{
    m_working = working;
    emit workingChanged();
}

void GoogleCalendarConnection::setMessage(const std::optional<QString>& message)
{
    m_message = message;
    emit messageChanged();
}

void GoogleCalendarConnection::finish(const QString& message)
{
    setMessage(message);
    setWorking(false);
}

// Staged changes are dropped and the copy of the person with them.
void GoogleCalendarConnection::fail(const QString& reason)
{
    m_eventStore.reset();
    refreshCalendars();
    finish(failurePrefix + (reason.isEmpty() ? u"erreur inconnue."_s : reason));
}
