#include "platform/EdsCalendarStore.h"

#include "platform/IcalEvents.h"
#include "platform/VdirWriting.h"

#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>
#pragma pop_macro("signals")

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <map>

using namespace ical;

using vdir::fail;
using vdir::quoted;

namespace {

// The message of a GLib error, which is freed.
QString takeMessage(GError* error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return text;
}

// Without a bus address GLib would launch a bus of its own: a machine without one has
// no desktop store to offer.
bool sessionBusReachable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

QByteArray utcText(const QDateTime& t)
{
    return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

icalcomponent* nativeOf(gpointer object)
{
    return static_cast<icalcomponent*>(i_cal_object_get_native(I_CAL_OBJECT(object)));
}

void collectZones(icalcomponent* c, QSet<QByteArray>& tzids)
{
    for (icalproperty_kind kind :
         {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_RECURRENCEID_PROPERTY, ICAL_EXDATE_PROPERTY}) {
        for (icalproperty* p = icalcomponent_get_first_property(c, kind); p;
             p = icalcomponent_get_next_property(c, kind)) {
            const QByteArray tzid = tzidOf(p);
            if (!tzid.isEmpty())
                tzids.insert(tzid);
        }
    }
}

// Which component of a series: its UID and, for a changed occurrence, its RECURRENCE-ID.
QByteArray identityOf(icalcomponent* c)
{
    QByteArray identity = icalcomponent_get_uid(c) ? QByteArray(icalcomponent_get_uid(c)) : QByteArray();
    identity += '|';
    if (icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
        identity += icaltime_as_ical_string(icalproperty_get_recurrenceid(rid));
    return identity;
}

// What a component holds, written the same way whichever tree it came from.
QByteArray contentOf(icalcomponent* c)
{
    ComponentPtr copy(icalcomponent_new_clone(c));
    return vdir::serialise(copy.get());
}

} // namespace

struct EdsCalendarStore::Private
{
    struct Known
    {
        QString calendarId;
        QByteArray uid;
        QString key; // occurrence key; empty for a single event
        CalendarEvent occurrence;
        std::shared_ptr<icalcomponent> root; // the fetch the event came from
        icalcomponent* component = nullptr;  // the event's own component, else its series' master
        bool own = true;
    };
    enum class Kind { Create, Change, Remove };
    struct Pending
    {
        Kind kind = Kind::Change;
        QString calendarId;
        QByteArray uid;
        QString key;
        ComponentPtr root; // a VCALENDAR with the one VEVENT to send and its zones
        // The component the change was made from, as read: nothing is sent when another
        // program changed it since.
        QByteArray baseIdentity;
        QByteArray baseText;
        QString title;
    };

    bool tried = false;
    ESourceRegistry* registry = nullptr;
    QHash<QString, ECalClient*> clients; // calendar identifier → connected client
    QHash<QString, Known> known;         // event identifier → where
    std::map<QString, Pending> pending;  // event identifier → staged change
    QSet<QString> committed;             // calendars written since their last refresh

    ~Private() { disconnect(); }
    void disconnect()
    {
        for (ECalClient* c : std::as_const(clients))
            g_object_unref(c);
        clients.clear();
        if (registry)
            g_object_unref(registry);
        registry = nullptr;
    }
    ESourceRegistry* sources()
    {
        if (!tried) {
            tried = true;
            if (sessionBusReachable()) {
                GError* e = nullptr;
                registry = e_source_registry_new_sync(nullptr, &e);
                takeMessage(e);
            }
        }
        return registry;
    }
    QString titleOf(const QString& calendarId)
    {
        ESource* s =
            sources() ? e_source_registry_ref_source(registry, calendarId.mid(prefix.size()).toUtf8()) : nullptr;
        const QString title = s ? QString::fromUtf8(e_source_get_display_name(s)) : calendarId;
        if (s)
            g_object_unref(s);
        return title;
    }
    ECalClient* client(const QString& calendarId, QString* error);
    bool readCalendar(const QString& calendarId, const QDateTime& start, const QDateTime& end,
                      QList<CalendarEvent>& out, QString* error);
    bool unchangedSinceRead(ECalClient* c, const QString& calendarId, QString* error);
    bool send(const QString& calendarId, QString* error);
};

ECalClient* EdsCalendarStore::Private::client(const QString& calendarId, QString* error)
{
    if (ECalClient* c = clients.value(calendarId))
        return c;
    if (!calendarId.startsWith(prefix) || !sources()) {
        fail(error, QStringLiteral("L’agenda %1 est introuvable.").arg(quoted(calendarId)));
        return nullptr;
    }
    ESource* source = e_source_registry_ref_source(registry, calendarId.mid(prefix.size()).toUtf8());
    if (!source) {
        fail(error, QStringLiteral("L’agenda %1 est introuvable.").arg(quoted(calendarId)));
        return nullptr;
    }
    // Waiting for no connection at all returns at once; a remote calendar that is not
    // reachable answers from its cache.
    GError* e = nullptr;
    EClient* c = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), nullptr, &e);
    const QString title = QString::fromUtf8(e_source_get_display_name(source));
    g_object_unref(source);
    if (!c) {
        fail(error, QStringLiteral("L’agenda %1 n’a pas pu être ouvert : %2").arg(quoted(title), takeMessage(e)));
        return nullptr;
    }
    clients.insert(calendarId, E_CAL_CLIENT(c));
    return E_CAL_CLIENT(c);
}

bool EdsCalendarStore::Private::readCalendar(const QString& calendarId, const QDateTime& start, const QDateTime& end,
                                             QList<CalendarEvent>& out, QString* error)
{
    ECalClient* c = client(calendarId, error);
    if (!c)
        return false;
    GError* e = nullptr;
    // What the server holds now, not the last copy: refreshing queues ahead of the read.
    if (!committed.contains(calendarId) && e_client_check_refresh_supported(E_CLIENT(c))
        && !e_client_refresh_sync(E_CLIENT(c), nullptr, &e))
        return fail(error, QStringLiteral("L’agenda %1 n’a pas pu être actualisé : %2")
                               .arg(quoted(titleOf(calendarId)), takeMessage(e)));
    committed.remove(calendarId);

    const QByteArray query =
        "(occur-in-time-range? (make-time \"" + utcText(start) + "\") (make-time \"" + utcText(end) + "\"))";
    GSList* objects = nullptr;
    if (!e_cal_client_get_object_list_sync(c, query.constData(), &objects, nullptr, &e))
        return fail(
            error,
            QStringLiteral("L’agenda %1 n’a pas pu être lu : %2").arg(quoted(titleOf(calendarId)), takeMessage(e)));
    std::shared_ptr<icalcomponent> root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT), ComponentDeleter());
    QSet<QByteArray> tzids;
    const auto add = [&](icalcomponent* native) {
        if (!native || icalcomponent_isa(native) != ICAL_VEVENT_COMPONENT)
            return;
        icalcomponent* copy = icalcomponent_new_clone(native);
        collectZones(copy, tzids);
        icalcomponent_add_component(root.get(), copy);
    };
    // A series comes whole, with every occurrence changed on its own: the period's query
    // may leave out one moved away, or one it no longer indexes.
    QList<QByteArray> series;
    for (GSList* l = objects; l; l = l->next) {
        icalcomponent* native = nativeOf(l->data);
        if (native && isRecurringMaster(native) && icalcomponent_get_uid(native))
            series.append(icalcomponent_get_uid(native));
    }
    for (GSList* l = objects; l; l = l->next) {
        icalcomponent* native = nativeOf(l->data);
        const char* uid = native ? icalcomponent_get_uid(native) : nullptr;
        if (!uid || !series.contains(QByteArray(uid)))
            add(native);
    }
    g_slist_free_full(objects, g_object_unref);
    for (const QByteArray& uid : std::as_const(series)) {
        GSList* parts = nullptr;
        if (!e_cal_client_get_objects_for_uid_sync(c, uid.constData(), &parts, nullptr, &e))
            return fail(
                error,
                QStringLiteral("L’agenda %1 n’a pas pu être lu : %2").arg(quoted(titleOf(calendarId)), takeMessage(e)));
        for (GSList* l = parts; l; l = l->next)
            add(nativeOf(e_cal_component_get_icalcomponent(E_CAL_COMPONENT(l->data))));
        g_slist_free_full(parts, g_object_unref);
    }
    // Zones the system does not know by name come from the calendar itself.
    for (const QByteArray& tzid : std::as_const(tzids)) {
        ICalTimezone* zone = nullptr;
        if (QTimeZone::isTimeZoneIdAvailable(tzid)
            || !e_cal_client_get_timezone_sync(c, tzid.constData(), &zone, nullptr, nullptr) || !zone)
            continue;
        if (ICalComponent* vtimezone = i_cal_timezone_get_component(zone)) {
            icalcomponent_add_component(root.get(), icalcomponent_new_clone(nativeOf(vtimezone)));
            g_object_unref(vtimezone);
        }
    }

    for (auto it = known.begin(); it != known.end();)
        it = it->calendarId == calendarId ? known.erase(it) : std::next(it);
    ZoneCache zones;
    for (const Series& series : seriesOf(root.get())) {
        const QString baseId = calendarId + QLatin1Char('/') + QString::fromLatin1(series.uid.toPercentEncoding());
        const auto keep = [&](CalendarEvent event, const QString& key) {
            event.identifier = key.isEmpty() ? baseId : baseId + QLatin1Char('#') + key;
            event.calendarId = calendarId;
            event.recurring = !key.isEmpty();
            Known k{calendarId, series.uid, key, event, root, series.master, key.isEmpty()};
            for (icalcomponent* o : series.overrides) {
                if (!key.isEmpty() && overrideKey(series, o, root.get(), zones) == key) {
                    k.component = o;
                    k.own = true;
                }
            }
            if (k.component)
                known.insert(event.identifier, k);
            out.append(event);
        };
        const SeriesFault fault = expandSeries(series, root.get(), start, end, recurrenceLimit, zones, keep);
        if (fault == SeriesFault::None)
            continue;
        const QString title = quoted(titleOf(calendarId));
        switch (fault) {
        case SeriesFault::None:
            break;
        case SeriesFault::NoValidDate:
            return fail(error, QStringLiteral("L’agenda %1 contient un événement sans date valide.").arg(title));
        case SeriesFault::UnreadableRule:
            return fail(error, QStringLiteral("Une règle de répétition de l’agenda %1 est illisible.").arg(title));
        case SeriesFault::TooManyOccurrences:
            return fail(error, QStringLiteral("Un événement répété de l’agenda %1 a trop d’occurrences (plus de %2).")
                                   .arg(title)
                                   .arg(recurrenceLimit));
        }
    }
    return true;
}

// Whether every event to change or remove is still as it was read, asked in one query.
bool EdsCalendarStore::Private::unchangedSinceRead(ECalClient* c, const QString& calendarId, QString* error)
{
    QSet<QByteArray> uids;
    for (const auto& [identifier, p] : pending) {
        if (p.calendarId == calendarId && p.kind != Kind::Create)
            uids.insert(p.uid);
    }
    if (uids.isEmpty())
        return true;
    QByteArray query;
    for (const QByteArray& uid : std::as_const(uids)) {
        QByteArray quotedUid = uid;
        quotedUid.replace('\\', "\\\\").replace('"', "\\\"");
        query += " (uid? \"" + quotedUid + "\")";
    }
    query = "(or" + query + ")";
    GSList* objects = nullptr;
    GError* e = nullptr;
    if (!e_cal_client_get_object_list_sync(c, query.constData(), &objects, nullptr, &e))
        return fail(
            error,
            QStringLiteral("L’agenda %1 n’a pas pu être lu : %2").arg(quoted(titleOf(calendarId)), takeMessage(e)));
    QHash<QByteArray, QByteArray> now;
    for (GSList* l = objects; l; l = l->next) {
        if (icalcomponent* native = nativeOf(l->data))
            now.insert(identityOf(native), contentOf(native));
    }
    g_slist_free_full(objects, g_object_unref);
    for (const auto& [identifier, p] : pending) {
        if (p.calendarId != calendarId || p.kind == Kind::Create)
            continue;
        const auto found = now.constFind(p.baseIdentity);
        if (found == now.cend())
            return fail(error, QStringLiteral("L’événement %1 a été supprimé par un autre programme depuis sa lecture.")
                                   .arg(quoted(p.title)));
        if (*found != p.baseText)
            return fail(error, QStringLiteral("L’événement %1 a été modifié par un autre programme depuis sa lecture.")
                                   .arg(quoted(p.title)));
    }
    return true;
}

// The staged changes of one calendar, in as few calls as EDS allows.
bool EdsCalendarStore::Private::send(const QString& calendarId, QString* error)
{
    ECalClient* c = client(calendarId, error);
    if (!c)
        return false;
    if (!unchangedSinceRead(c, calendarId, error))
        return false;
    GSList* creations = nullptr;
    GSList* seriesChanges = nullptr;
    GSList* occurrenceChanges = nullptr;
    GSList* seriesRemovals = nullptr;
    GSList* occurrenceRemovals = nullptr;
    QSet<QByteArray> zonesSent;
    GError* e = nullptr;
    bool ok = true;
    for (const auto& [identifier, p] : pending) {
        if (p.calendarId != calendarId)
            continue;
        if (p.kind == Kind::Remove) {
            ECalComponentId* id =
                e_cal_component_id_new(p.uid.constData(), p.key.isEmpty() ? nullptr : p.key.toLatin1().constData());
            (p.key.isEmpty() ? seriesRemovals : occurrenceRemovals) =
                g_slist_prepend(p.key.isEmpty() ? seriesRemovals : occurrenceRemovals, id);
            continue;
        }
        icalcomponent* vevent = icalcomponent_get_first_component(p.root.get(), ICAL_VEVENT_COMPONENT);
        // A zone EDS does not carry itself goes first.
        for (icalcomponent* z = icalcomponent_get_first_component(p.root.get(), ICAL_VTIMEZONE_COMPONENT); ok && z;
             z = icalcomponent_get_next_component(p.root.get(), ICAL_VTIMEZONE_COMPONENT)) {
            icalproperty* tzid = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY);
            const QByteArray name = tzid ? QByteArray(icalproperty_get_tzid(tzid)) : QByteArray();
            if (name.isEmpty() || zonesSent.contains(name) || i_cal_timezone_get_builtin_timezone(name.constData()))
                continue;
            zonesSent.insert(name);
            ICalComponent* zc = i_cal_component_new_from_string(vdir::serialise(z).constData());
            if (!zc) {
                ok = false;
                break;
            }
            ICalTimezone* zone = i_cal_timezone_new();
            i_cal_timezone_set_component(zone, zc);
            ok = e_cal_client_add_timezone_sync(c, zone, nullptr, &e);
            g_object_unref(zc);
            g_object_unref(zone);
        }
        ICalComponent* object = ok ? i_cal_component_new_from_string(vdir::serialise(vevent).constData()) : nullptr;
        if (!object) {
            ok = false;
            break;
        }
        GSList*& list = p.kind == Kind::Create ? creations : p.key.isEmpty() ? seriesChanges : occurrenceChanges;
        list = g_slist_prepend(list, object);
    }
    GSList* uids = nullptr;
    ok = ok
         && (!creations
             || e_cal_client_create_objects_sync(c, creations, E_CAL_OPERATION_FLAG_NONE, &uids, nullptr, &e));
    ok = ok
         && (!seriesChanges
             || e_cal_client_modify_objects_sync(c, seriesChanges, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                                 nullptr, &e));
    ok = ok
         && (!occurrenceChanges
             || e_cal_client_modify_objects_sync(c, occurrenceChanges, E_CAL_OBJ_MOD_THIS, E_CAL_OPERATION_FLAG_NONE,
                                                 nullptr, &e));
    ok = ok
         && (!seriesRemovals
             || e_cal_client_remove_objects_sync(c, seriesRemovals, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                                 nullptr, &e));
    ok = ok
         && (!occurrenceRemovals
             || e_cal_client_remove_objects_sync(c, occurrenceRemovals, E_CAL_OBJ_MOD_THIS, E_CAL_OPERATION_FLAG_NONE,
                                                 nullptr, &e));
    g_slist_free_full(uids, g_free);
    for (GSList* list : {creations, seriesChanges, occurrenceChanges})
        g_slist_free_full(list, g_object_unref);
    for (GSList* list : {seriesRemovals, occurrenceRemovals})
        g_slist_free_full(list, e_cal_component_id_free);
    if (!ok) {
        const QString reason = e ? takeMessage(e) : QStringLiteral("un événement n’a pas pu être préparé");
        return fail(error, QStringLiteral("L’agenda %1 n’a pas accepté les changements : %2")
                               .arg(quoted(titleOf(calendarId)), reason));
    }
    // Only a commit that went through spares the next fetch its refresh: after a refusal
    // the next run must see what the server holds.
    committed.insert(calendarId);
    return true;
}

// ---------------------------------------------------------------------------------------

EdsCalendarStore::EdsCalendarStore() : d(std::make_unique<Private>())
{
    icalerror_set_errors_are_fatal(0);
}

EdsCalendarStore::~EdsCalendarStore() = default;

bool EdsCalendarStore::answers() const
{
    return d->sources() != nullptr;
}

CalendarAccessStatus EdsCalendarStore::accessStatus() const
{
    return answers() ? CalendarAccessStatus::FullAccess : CalendarAccessStatus::Denied;
}

void EdsCalendarStore::requestAccess(AccessCompletion completion)
{
    d->disconnect();
    d->tried = false;
    const bool granted = answers();
    QTimer::singleShot(0, [completion = std::move(completion), granted] {
        if (completion)
            completion(granted, QString());
    });
}

QString EdsCalendarStore::accessDeniedMessage() const
{
    return QStringLiteral("Le service d’agendas du bureau n’a pas répondu. Ajoutez votre compte Google dans les "
                          "comptes en ligne des paramètres du bureau, puis réessayez.");
}

QList<CalendarInfo> EdsCalendarStore::calendars() const
{
    QList<CalendarInfo> result;
    ESourceRegistry* registry = d->sources();
    if (!registry)
        return result;
    GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_CALENDAR);
    for (GList* l = sources; l; l = l->next) {
        ESource* source = E_SOURCE(l->data);
        CalendarInfo info;
        info.identifier = prefix + QString::fromUtf8(e_source_get_uid(source));
        info.title = QString::fromUtf8(e_source_get_display_name(source));
        auto* calendar = static_cast<ESourceBackend*>(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
        if (qstrcmp(e_source_backend_get_backend_name(calendar), "local") == 0) {
            info.sourceTitle = localSourceTitle;
        } else if (const gchar* parentUid = e_source_get_parent(source)) {
            if (ESource* parent = e_source_registry_ref_source(registry, parentUid)) {
                info.sourceTitle = QString::fromUtf8(e_source_get_display_name(parent));
                g_object_unref(parent);
            }
        }
        ECalClient* c = d->client(info.identifier, nullptr);
        if (!c)
            continue;
        info.writable = !e_client_is_readonly(E_CLIENT(c));
        result.append(info);
    }
    g_list_free_full(sources, g_object_unref);
    std::sort(result.begin(), result.end(),
              [](const CalendarInfo& a, const CalendarInfo& b) { return a.identifier < b.identifier; });
    return result;
}

std::optional<QList<CalendarEvent>> EdsCalendarStore::events(const QDateTime& start, const QDateTime& end,
                                                             const QStringList& calendarIds, QString* error)
{
    if (!answers()) {
        fail(error, accessDeniedMessage());
        return std::nullopt;
    }
    if (!start.isValid() || !end.isValid()) {
        fail(error, QStringLiteral("La période demandée n’est pas valide."));
        return std::nullopt;
    }
    QStringList ids = calendarIds;
    ids.removeDuplicates();
    QList<CalendarEvent> result;
    for (const QString& id : std::as_const(ids)) {
        if (!d->readCalendar(id, start, end, result, error))
            return std::nullopt;
    }
    sortEvents(result);
    return result;
}

bool EdsCalendarStore::saveEvent(CalendarEvent& event, QString* error)
{
    if (!event.start.isValid() || !event.end.isValid() || event.end < event.start)
        return fail(error, QStringLiteral("Les dates de l’événement ne sont pas valides."));
    ECalClient* c = d->client(event.calendarId, error);
    if (!c)
        return false;
    if (e_client_is_readonly(E_CLIENT(c)))
        return fail(error,
                    QStringLiteral("L’agenda %1 n’est pas modifiable.").arg(quoted(d->titleOf(event.calendarId))));
    ZoneCache zones;

    if (event.identifier.isEmpty()) {
        const QByteArray uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
        ComponentPtr root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(vevent, icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(
            vevent, icalproperty_new_created(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
        icalcomponent_add_component(root.get(), vevent);
        vdir::applyEvent(root.get(), vevent, event, zones, true);
        event.identifier = event.calendarId + QLatin1Char('/') + QString::fromLatin1(uid.toPercentEncoding());
        event.recurring = false;
        d->pending[event.identifier] = {Private::Kind::Create, event.calendarId, uid, {}, std::move(root)};
        return true;
    }

    const auto staged = d->pending.find(event.identifier);
    if (staged != d->pending.end()) {
        if (staged->second.kind == Private::Kind::Remove)
            return fail(error, QStringLiteral("L’événement a déjà été supprimé."));
        icalcomponent* root = staged->second.root.get();
        vdir::applyEvent(root, icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT), event, zones, false);
        return true;
    }
    const auto* where = knownForChange(d->known, event, error);
    if (!where)
        return false;
    ComponentPtr root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent* target = nullptr;
    if (where->own) {
        target = icalcomponent_new_clone(where->component);
        icalcomponent_add_component(root.get(), target);
    } else {
        // This occurrence is changed on its own: a copy of the series' event for it.
        target = vdir::addOccurrence(root.get(), where->component, where->key, where->occurrence);
    }
    if (!vdir::applyEvent(root.get(), target, event, zones, false))
        return true; // nothing to send
    d->pending[event.identifier] = {Private::Kind::Change,
                                    event.calendarId,
                                    where->uid,
                                    where->key,
                                    std::move(root),
                                    identityOf(where->component),
                                    contentOf(where->component),
                                    event.title.value_or(QString())};
    return true;
}

bool EdsCalendarStore::removeEvent(const CalendarEvent& event, QString* error)
{
    const auto staged = d->pending.find(event.identifier);
    if (staged != d->pending.end() && staged->second.kind == Private::Kind::Create) {
        d->pending.erase(staged);
        return true;
    }
    if (staged != d->pending.end() && staged->second.kind == Private::Kind::Remove)
        return fail(error, QStringLiteral("L’événement a déjà été supprimé."));
    const auto where = d->known.constFind(event.identifier);
    if (where == d->known.cend())
        return fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
    ECalClient* c = d->client(where->calendarId, error);
    if (!c)
        return false;
    if (e_client_is_readonly(E_CLIENT(c)))
        return fail(error,
                    QStringLiteral("L’agenda %1 n’est pas modifiable.").arg(quoted(d->titleOf(where->calendarId))));
    d->pending[event.identifier] = {Private::Kind::Remove,
                                    where->calendarId,
                                    where->uid,
                                    where->key,
                                    nullptr,
                                    identityOf(where->component),
                                    contentOf(where->component),
                                    where->occurrence.title.value_or(QString())};
    d->known.erase(where);
    return true;
}

bool EdsCalendarStore::commit(QString* error)
{
    QStringList calendars;
    for (const auto& [identifier, p] : d->pending) {
        if (!calendars.contains(p.calendarId))
            calendars.append(p.calendarId);
    }
    for (const QString& id : std::as_const(calendars)) {
        if (!d->send(id, error))
            return false;
    }
    d->pending.clear();
    return true;
}

void EdsCalendarStore::reset()
{
    d->pending.clear();
}
