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
const QString emptiedCalendarMessage =
    u"La synchronisation n’a pas abouti : l’agenda ne contient plus aucun événement sur cette période, alors "
    u"qu’il en avait. Vérifiez qu’il est toujours synchronisé avec Google (dossier des agendas, compte, vdirsyncer), "
    u"puis relancez."_s;
constexpr qint64 maxDaySpan = 366;

QString sharedCalendarMessage(const QStringList& names)
{
    return u"La synchronisation n’a pas abouti : cet agenda est aussi lié à "_s + quotedNames(names)
        + u". Liez chaque collaborateur à son propre agenda."_s;
}

// Whether the remembered days of the period knew events in the calendar.
bool remembersEvents(const CalendarSyncBaselines& baselines, const QString& prefix, const QList<QDate>& days)
{
    return std::any_of(days.cbegin(), days.cend(), [&](const QDate& day) {
        const auto found = baselines.constFind(prefix + dateKey(day));
        return found != baselines.cend() && !(found->remote == CalendarSyncValue::empty());
    });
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

// The order of the store's fetches: by start, end, then identifier; each instant is
// read once.
QList<CalendarEvent> inStoreOrder(QList<CalendarEvent> events)
{
    struct Key {
        qint64 start;
        qint64 end;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i)
        keys.push_back({events.at(i).start.toMSecsSinceEpoch(), events.at(i).end.toMSecsSinceEpoch(), i});
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end < b.end;
        return events.at(a.index).identifier < events.at(b.index).identifier;
    });
    QList<CalendarEvent> sorted;
    sorted.reserve(events.size());
    for (const Key& key : keys)
        sorted.append(std::move(events[key.index]));
    return sorted;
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
    // Each would take the other's days for busy events of someone else.
    const QStringList sharing = sharingCalendar(personID, store.people());
    if (!sharing.isEmpty())
        return finish(sharedCalendarMessage(sharing));

    // One fetch for the whole period; a failed read is a failed run, never an empty calendar.
    const QDateTime fetchStart = startOfDay(start);
    const QDateTime fetchEnd = startOfDay(end.addDays(1));
    QString error;
    const auto events = inUtc(m_eventStore.events(fetchStart, fetchEnd, {link}, &error));
    if (!events)
        return fail(error);

    Person copy = *found;
    const CalendarSyncBaselines stored = SyncPreferences::baselines();
    CalendarSyncBaselines baselines = stored;
    const QString prefix = uuidString(personID) + u'|' + link + u'|';
    const QList<QDate> days = daysBetween(start, end);
    if (events->isEmpty() && remembersEvents(baselines, prefix, days))
        return finish(emptiedCalendarMessage);

    const RemoteCalendar calendar(copy, *events, start, end);
    QList<QDate> synchronised;
    QList<QDate> conflicts;
    QHash<QDate, CalendarSyncValue> remoteSides; // calendar side of the days not written
    QList<CalendarEvent> expected = *events; // the calendar as the staged changes will leave it
    int imported = 0;
    int sent = 0;

    for (const QDate& day : days) {
        const CalendarSyncValue local = localValue(copy, day);
        const RemoteDay remote = calendar.day(day);
        const auto stored = baselines.constFind(prefix + dateKey(day));
        const std::optional<CalendarSyncBaseline> baseline =
            stored == baselines.cend() ? std::nullopt : std::optional<CalendarSyncBaseline>(*stored);
        CalendarSyncDecision decision = decide(local, remote.value, baseline);
        // Details without a status put nothing in the calendar: a calendar without the day
        // agrees with them, whatever was remembered (a run stopped before its baselines).
        if (!local.status && remote.ownEvents.isEmpty() && remote.value == CalendarSyncValue::empty())
            decision = CalendarSyncDecision::unchanged;
        // A day whose own event does not read back is left as it is on both sides, unless
        // both sides already agree, the planning changed since the calendar was last seen
        // so, or the calendar is preferred.
        const bool settled = decision == CalendarSyncDecision::unchanged
                             || (decision == CalendarSyncDecision::upload && baseline)
                             || (preferGoogle && decision != CalendarSyncDecision::upload);
        if ((remote.unreadable && !settled)
            || (decision == CalendarSyncDecision::upload && local.status && !fitsInPayload(local))) {
            conflicts.append(day);
            continue;
        }
        switch (decision) {
        case CalendarSyncDecision::unchanged:
            remoteSides.insert(day, remote.value);
            synchronised.append(day);
            break;
        case CalendarSyncDecision::upload:
            // An available day is never sent over a busy event the app does not own.
            if (local.status == Availability::available && remote.foreignBusy) {
                conflicts.append(day);
                break;
            }
            // Details without a status put nothing in the calendar.
            if (!local.status && remote.ownEvents.isEmpty()) {
                remoteSides.insert(day, remote.value);
                synchronised.append(day);
                break;
            }
            if (!writeDay(local, day, remote.ownEvents, copy, link, expected, &error))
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
        case CalendarSyncDecision::download: {
            CalendarSyncValue value = remote.value;
            // Someone else's event on a day with details but no status only sets the status.
            if (!local.status && !(local == CalendarSyncValue::empty()) && remote.ownEvents.isEmpty()) {
                value = local;
                value.status = remote.value.status;
            }
            value.apply(copy, day);
            ++imported;
            remoteSides.insert(day, remote.value);
            synchronised.append(day);
            break;
        }
        }
    }

    if (!m_eventStore.commit(&error))
        return fail(error);
    // A run that changed nothing in the record does not save: the previous planning file
    // stays the backup.
    const bool changed = copy.days != found->days || copy.details != found->details;
    if (changed && !store.upsertPerson(copy))
        return finish(localSaveMessage);

    auto after = m_eventStore.events(fetchStart, fetchEnd, {link}, &error);
    if (!after)
        return fail(error);
    // The baselines take only what this run saw or made: a change landing in the calendar
    // meanwhile stays a change for the next run. Days written are compared with what the
    // run meant to write.
    std::optional<RemoteCalendar> readBack;
    std::optional<RemoteCalendar> intended;
    for (const QDate& day : std::as_const(synchronised)) {
        const QString key = prefix + dateKey(day);
        const auto side = remoteSides.constFind(day);
        if (side != remoteSides.cend()) {
            baselines.insert(key, CalendarSyncBaseline{localValue(copy, day), *side});
            continue;
        }
        if (!intended) {
            after = inUtc(std::move(after));
            readBack.emplace(copy, *after, start, end);
            expected = inStoreOrder(std::move(expected)); // the events stay where the reading points
            intended.emplace(copy, expected, start, end);
        }
        const CalendarSyncValue now = readBack->day(day).value;
        if (now == intended->day(day).value)
            baselines.insert(key, CalendarSyncBaseline{localValue(copy, day), now});
    }
    // Rewriting an equal table would change nothing but cost its encoding.
    if (!(baselines == stored) && !SyncPreferences::setBaselines(baselines, &error))
        return fail(error);
    SyncPreferences::setLastSync(personID, QDateTime::currentDateTime());

    QString text = QString::number(imported) + u" dates importées · "_s + QString::number(sent)
        + u" dates envoyées."_s;
    if (!conflicts.isEmpty()) {
        const QLocale locale;
        QStringList names;
        for (const QDate& day : std::as_const(conflicts))
            names.append(locale.toString(day, u"d MMM"_s));
        // Abbreviated months may end with their own full stop ("9 déc."): no second one.
        const QString list = names.join(u", "_s);
        text += u"\nConflits conservés sans modification : "_s + list + (list.endsWith(u'.') ? u" "_s : u". "_s)
            + u"Vérifiez ces dates dans les deux agendas."_s;
    }
    finish(text);
}

QString quotedNames(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(u"« "_s + name + u" »"_s);
    return quoted.join(u", "_s);
}

QStringList GoogleCalendarConnection::sharingCalendar(const QUuid& personID, const QList<Person>& people) const
{
    QStringList names;
    const QString link = calendarID(personID);
    if (link.isEmpty())
        return names;
    // One calendar may go by several identifiers (a folder and a link to it).
    const QString identity = m_eventStore.calendarIdentity(link);
    for (const Person& other : people) {
        const QString otherLink = calendarID(other.id);
        if (other.id != personID && !otherLink.isEmpty()
            && (otherLink == link || m_eventStore.calendarIdentity(otherLink) == identity))
            names.append(other.name);
    }
    return names;
}

bool GoogleCalendarConnection::writeDay(const CalendarSyncValue& value, const QDate& day,
                                        const QList<CalendarEvent>& ownEvents, const Person& person,
                                        const QString& calendarID, QList<CalendarEvent>& expected, QString* error)
{
    const auto drop = [&](const CalendarEvent& event) {
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&](const CalendarEvent& e) { return e.identifier == event.identifier; }),
                       expected.end());
    };
    if (!value.status) {
        for (const CalendarEvent& event : ownEvents) {
            if (!m_eventStore.removeEvent(event, error))
                return false;
            drop(event);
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
        if (value.endMinute > value.startMinute) {
            event.end = instantOfMinute(day, value.endMinute);
            // Both ends inside the hour skipped in spring: the slot keeps its length.
            if (event.end <= event.start)
                event.end = event.start.addSecs(60 * (value.endMinute - value.startMinute));
        } else {
            event.end = instantOfMinute(day.addDays(1), value.endMinute);
            if (event.end <= event.start)
                event.end = event.start.addDays(1);
        }
    }
    event.availability = writtenAvailability(*value.status);
    event.transparency.reset(); // the store writes the one that goes with it
    event.notes = eventNotes(value, person.id, day);
    if (!m_eventStore.saveEvent(event, error))
        return false;
    drop(event);
    CalendarEvent inUtcTime = event;
    inUtcTime.start = event.start.toUTC();
    inUtcTime.end = event.end.toUTC();
    expected.append(inUtcTime);
    return true;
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
