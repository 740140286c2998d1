#include "platform/CalendarStore.h"

#include <algorithm>
#include <tuple>

QString CalendarStore::accessDeniedMessage() const
{
    return QStringLiteral("Accès refusé. Ajoutez votre compte Google au dossier des agendas de cet ordinateur "
                          "(par exemple avec vdirsyncer), puis autorisez KorvanelCalendar à l’utiliser.");
}

CalendarEvent CalendarStore::newEvent() const
{
    return CalendarEvent{};
}

bool CalendarStore::askUser(const QString& question) const
{
    return m_question ? m_question(question) : false;
}

void CalendarStore::sortEvents(QList<CalendarEvent>& events)
{
    std::sort(events.begin(), events.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        return std::tie(a.start, a.end, a.identifier) < std::tie(b.start, b.end, b.identifier);
    });
}
