/*
 * Gives concrete calendar stores their shared defaults: a French refusal text, a blank event, and
 * a permission question that counts as refused without a callback.
 */
#include "platform/CalendarStore.h"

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
