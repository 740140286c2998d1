#pragma once

#include "platform/CalendarEvent.h"

#include <QDateTime>
#include <QString>

// A new event of the given calendar, as the tests stage them.
inline CalendarEvent makeEvent(const QString& calendarId, const QString& title, const QDateTime& start,
                               const QDateTime& end, bool allDay = false)
{
    CalendarEvent e;
    e.calendarId = calendarId;
    e.title = title;
    e.start = start;
    e.end = end;
    e.allDay = allDay;
    return e;
}
