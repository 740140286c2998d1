#include "platform/CompositeCalendarStore.h"

#include "platform/VdirCalendarStore.h"

#include <QFileInfo>

CompositeCalendarStore::CompositeCalendarStore(std::unique_ptr<CalendarStore> folders,
                                               std::unique_ptr<EdsCalendarStore> desktop)
    : m_folders(std::move(folders)), m_desktop(std::move(desktop))
{}

CompositeCalendarStore::~CompositeCalendarStore() = default;

QString CompositeCalendarStore::desktopSilentText()
{
    return QStringLiteral("Le service d’agendas du bureau (celui des comptes en ligne) n’a pas répondu : "
                          "seuls les agendas du dossier de cet ordinateur sont proposés.");
}

bool CompositeCalendarStore::desktopAnswers() const
{
    return m_desktop && m_desktop->answers();
}

CalendarStore& CompositeCalendarStore::storeOf(const QString& calendarId) const
{
    if (m_desktop && calendarId.startsWith(EdsCalendarStore::prefix))
        return *m_desktop;
    return *m_folders;
}

CalendarAccessStatus CompositeCalendarStore::accessStatus() const
{
    return desktopAnswers() ? CalendarAccessStatus::FullAccess : m_folders->accessStatus();
}

void CompositeCalendarStore::requestAccess(AccessCompletion completion)
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto askFolders = [this, alive, completion](bool desktopGranted) {
        if (alive.expired())
            return;
        const auto* vdir = dynamic_cast<const VdirCalendarStore*>(m_folders.get());
        if (desktopGranted && vdir && !QFileInfo(vdir->root()).isDir()) {
            completion(true, QString());
            return;
        }
        if (hasAccessQuestion()) {
            m_folders->setAccessQuestion([this, desktopGranted](const QString& question) {
                return askUser(desktopGranted ? question : desktopSilentText() + QStringLiteral("\n\n") + question);
            });
        } else {
            m_folders->setAccessQuestion({});
        }
        m_folders->requestAccess([completion, desktopGranted](bool granted, const QString& error) {
            if (completion)
                completion(desktopGranted || granted, desktopGranted ? QString() : error);
        });
    };
    if (!m_desktop) {
        askFolders(false);
        return;
    }
    m_desktop->requestAccess([askFolders](bool granted, const QString&) { askFolders(granted); });
}

QString CompositeCalendarStore::accessDeniedMessage() const
{
    if (desktopAnswers())
        return m_folders->accessDeniedMessage();
    return desktopSilentText() + QLatin1Char(' ') + m_folders->accessDeniedMessage();
}

QList<CalendarInfo> CompositeCalendarStore::calendars() const
{
    QList<CalendarInfo> result;
    if (desktopAnswers())
        result = m_desktop->calendars();
    result += m_folders->calendars();
    return result;
}

QString CompositeCalendarStore::calendarIdentity(const QString& calendarId) const
{
    return storeOf(calendarId).calendarIdentity(calendarId);
}

std::optional<QList<CalendarEvent>> CompositeCalendarStore::events(const QDateTime& start, const QDateTime& end,
                                                                   const QStringList& calendarIds, QString* error)
{
    QStringList desktopIds;
    QStringList folderIds;
    for (const QString& id : calendarIds)
        (&storeOf(id) == m_desktop.get() ? desktopIds : folderIds).append(id);
    QList<CalendarEvent> result;
    for (const auto& [store, ids] : {std::pair<CalendarStore*, QStringList*>{m_desktop.get(), &desktopIds},
                                     std::pair<CalendarStore*, QStringList*>{m_folders.get(), &folderIds}}) {
        if (ids->isEmpty())
            continue;
        const auto part = store->events(start, end, *ids, error);
        if (!part)
            return std::nullopt;
        result += *part;
    }
    if (!desktopIds.isEmpty() && !folderIds.isEmpty())
        sortEvents(result);
    return result;
}

bool CompositeCalendarStore::saveEvent(CalendarEvent& event, QString* error)
{
    return storeOf(event.calendarId).saveEvent(event, error);
}

bool CompositeCalendarStore::removeEvent(const CalendarEvent& event, QString* error)
{
    return storeOf(event.calendarId).removeEvent(event, error);
}

bool CompositeCalendarStore::commit(QString* error)
{
    if (!m_folders->commit(error))
        return false;
    return !m_desktop || m_desktop->commit(error);
}

void CompositeCalendarStore::reset()
{
    m_folders->reset();
    if (m_desktop)
        m_desktop->reset();
}
