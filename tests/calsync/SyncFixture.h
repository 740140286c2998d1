/*
 * Builds the inputs of the synchronisation tests and prints their values when a comparison fails.
 * A test describes a day with syncValue, adds hours with timed, then plans it, compares it or
 * turns it into a calendar event with ownEvent. allDayEvent and ownEvent go through foreignEvent,
 * so their events get a fresh identifier and the same calendar id. Time zone, locale and settings
 * path are process-wide: set them before the code under test reads them.
 */
#pragma once

// Shared set-up of the synchronisation tests: Paris time, French locale, private
// preferences, and short ways to write values and events.

#include "support/Events.h"
#include "calsync/CalendarSyncValue.h"
#include "calsync/EventText.h"
#include "model/DayKeys.h"
#include "model/Person.h"
#include "platform/CalendarEvent.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

inline void useParisTime()
{
    qputenv("TZ", "Europe/Paris");
    // The C library picks up the changed TZ only after this call.
    tzset();
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
}

// Preferences in a folder of their own, emptied for each test.
class PrivatePreferences
{
public:
    PrivatePreferences()
    {
        // A default-constructed QSettings finds its store from these two names, so they and the
        // paths must be set before the clear below. setPath affects only QSettings objects created
        // later.
        QCoreApplication::setOrganizationName(QStringLiteral("KorvanelCalendarTest"));
        QCoreApplication::setApplicationName(QStringLiteral("KorvanelCalendarTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        QSettings().clear();
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

inline QDateTime at(const QDate& day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

inline CalendarSyncValue syncValue(std::optional<Availability> status, const QString& provider = QString(),
                                   const QString& location = QString(), const QString& notes = QString())
{
    CalendarSyncValue v;
    v.status = status;
    v.provider = provider;
    v.location = location;
    v.notes = notes;
    return v;
}

// Minutes count from midnight, so 600 and 720 mean 10:00 to 12:00.
inline CalendarSyncValue timed(CalendarSyncValue v, int startMinute, int endMinute)
{
    v.hasHours = true;
    v.startMinute = startMinute;
    v.endMinute = endMinute;
    return v;
}

inline Person person(const QString& name)
{
    Person p;
    p.name = name;
    return p;
}

// An event someone else typed into the calendar.
inline CalendarEvent foreignEvent(const QString& title, const QDateTime& start, const QDateTime& end,
                                  EventAvailability availability = EventAvailability::Busy)
{
    CalendarEvent e = makeEvent(QStringLiteral("google/planning"), title, start, end);
    e.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.availability = availability;
    return e;
}

// The end is exclusive: the start of the next day. Using startOfDay on both ends keeps this right
// on days of 23 or 25 hours.
inline CalendarEvent allDayEvent(const QString& title, const QDate& day,
                                 EventAvailability availability = EventAvailability::Busy)
{
    CalendarEvent e = foreignEvent(title, day.startOfDay(), day.addDays(1).startOfDay(), availability);
    e.allDay = true;
    return e;
}

// An event as the synchronisation writes it for the person's day.
inline CalendarEvent ownEvent(const Person& p, const QDate& day, const CalendarSyncValue& v)
{
    CalendarEvent e;
    if (v.hasHours) {
        e = foreignEvent(eventTitle(v, p), atTimeOfDay(day, QTime(v.startMinute / 60, v.startMinute % 60)),
                         atTimeOfDay(day, QTime(v.endMinute / 60, v.endMinute % 60)));
    } else {
        e = allDayEvent(eventTitle(v, p), day);
    }
    e.location = v.location;
    // A value without a status also ends up as Busy.
    e.availability = v.status == Availability::available   ? EventAvailability::Free
                     : v.status == Availability::tentative ? EventAvailability::Tentative
                                                           : EventAvailability::Busy;
    e.notes = eventNotes(v, p.id, day);
    return e;
}

namespace QTest {
// Qt Test frees the result with delete[], hence qstrdup. Line breaks in the notes are escaped so
// that a failed comparison stays on one line.
template <>
inline char* toString(const CalendarSyncValue& v)
{
    const QString text = QStringLiteral("(%1, \"%2\", \"%3\", %4, %5–%6, \"%7\")")
                             .arg(v.status ? availabilityText(*v.status) : QStringLiteral("—"), v.provider,
                                  v.location, v.hasHours ? QStringLiteral("heures") : QStringLiteral("journée"))
                             .arg(v.startMinute)
                             .arg(v.endMinute)
                             .arg(QString(v.notes).replace(QLatin1Char('\n'), QStringLiteral("\\n")));
    return qstrdup(text.toUtf8().constData());
}
} // namespace QTest

// Lets data-driven tests carry these types in their columns.
Q_DECLARE_METATYPE(CalendarSyncValue)
Q_DECLARE_METATYPE(std::optional<Availability>)
