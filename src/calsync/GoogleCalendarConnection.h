#pragma once

#include "calsync/RemoteDay.h"
#include "platform/CalendarInfo.h"
#include "platform/CalendarStore.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class Store;

// The application's one way to the calendar store: access, the calendars a collaborator
// can be linked to, the links, and the two-way synchronisation of a period. Every
// published field signals on each assignment, also of an equal value.
class GoogleCalendarConnection : public QObject
{
    Q_OBJECT

public:
    // Over a store that outlives the connection (tests hand in their own).
    explicit GoogleCalendarConnection(CalendarStore& eventStore, QObject* parent = nullptr);
    ~GoogleCalendarConnection() override;

    CalendarStore& eventStore() const { return m_eventStore; }
    // Writable calendars, by source title then title (joined, plain string order).
    const QList<CalendarInfo>& calendars() const { return m_calendars; }
    bool authorized() const { return m_authorized; }
    bool working() const { return m_working; }
    const std::optional<QString>& message() const { return m_message; }
    // Person id (upper-case text) → calendar identifier; never an empty identifier.
    const QHash<QString, QString>& links() const { return m_links; }
    // The opening of the marker line in the notes of the app's events.
    const QString& marker() const { return m_marker; }

    // The calendar linked to the person, or "" (whether or not it is still listed).
    QString calendarID(const QUuid& personID) const;
    // Links the person, or unlinks with "", saves the links and clears the message.
    void setLink(const QString& calendarID, const QUuid& personID);
    // Re-reads the access and the calendar list.
    void refreshCalendars();
    // Asks for access; returns at once, `working` stays true until the answer.
    void requestAccess();

    // Synchronises the person's days from start to end (both included, at most 367
    // days) with the linked calendar; the outcome is left in message(). Calendar
    // changes are committed before the planning is saved; on failure neither the
    // planning, nor the calendar, nor the remembered days change.
    void sync(QUuid personID, Store& store, const QDate& start, const QDate& end, bool preferGoogle);

    RemoteDay remoteValue(const Person& person, const QDate& day, const QList<CalendarEvent>& events) const;

    // The names of the other collaborators of `people` linked to the person's calendar;
    // a run refuses to start while there is any.
    QStringList sharingCalendar(const QUuid& personID, const QList<Person>& people) const;

signals:
    void calendarsChanged();
    void authorizedChanged();
    void workingChanged();
    void messageChanged();
    void linksChanged();

private:
    void setCalendars(const QList<CalendarInfo>& calendars);
    void setAuthorized(bool authorized);
    void setWorking(bool working);
    void setMessage(const std::optional<QString>& message);
    void finish(const QString& message);
    void fail(const QString& reason);
    bool writeDay(const CalendarSyncValue& value, const QDate& day, const QList<CalendarEvent>& ownEvents,
                  const Person& person, const QString& calendarID, QList<CalendarEvent>& expected, QString* error);

    CalendarStore& m_eventStore;
    QList<CalendarInfo> m_calendars;
    bool m_authorized = false;
    bool m_working = false;
    std::optional<QString> m_message;
    QHash<QString, QString> m_links;
    const QString m_marker;
};

// The names in French quotation marks, joined with ", ".
QString quotedNames(const QStringList& names);
