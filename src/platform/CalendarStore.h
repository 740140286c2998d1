#pragma once

#include "platform/CalendarEvent.h"
#include "platform/CalendarInfo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Whether the program may use the user's calendars; the numbers follow the usual
// system calendar stores. Only FullAccess allows reading and writing events.
enum class CalendarAccessStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    FullAccess = 3,
    WriteOnly = 4,
};

// The user's calendar store: the calendars, their events, and staged changes written by
// one commit. Everything runs on the GUI thread.
class CalendarStore
{
public:
    // Called once, later, on the GUI thread: granted, or an error text (then granted
    // is false and the error is what counts).
    using AccessCompletion = std::function<void(bool granted, const QString& error)>;
    // Asks the user whether the program may use the calendars; true = allowed.
    using AccessQuestion = std::function<bool(const QString& question)>;

    virtual ~CalendarStore() = default;

    virtual CalendarAccessStatus accessStatus() const = 0;
    // Asks for full access to events; the completion never runs before this returns.
    virtual void requestAccess(AccessCompletion completion) = 0;
    // The in-app stand-in for the system's permission prompt. Without one, a request that
    // needs the user's answer is not granted and nothing is remembered.
    void setAccessQuestion(AccessQuestion question) { m_question = std::move(question); }
    // What to tell the user when access is refused.
    virtual QString accessDeniedMessage() const;

    // Every calendar, in the store's own (deterministic) order; empty without access.
    virtual QList<CalendarInfo> calendars() const = 0;
    // The identifier the calendar named by calendarId is listed under: two identifiers
    // of one calendar give the same. The identifier itself when the store knows no other.
    virtual QString calendarIdentity(const QString& calendarId) const { return calendarId; }

    // The committed events of the given calendars that overlap [start, end) — strictly:
    // an event ending at start or beginning at end is left out. Recurring series come as
    // their occurrences. Ordered by start, then end, then identifier. Absent on failure
    // (unreadable data, missing calendar…), with the reason in *error: a failure never
    // looks like an empty calendar.
    virtual std::optional<QList<CalendarEvent>> events(const QDateTime& start, const QDateTime& end,
                                                       const QStringList& calendarIds, QString* error = nullptr) = 0;

    // A blank event, not yet in any calendar; set its calendarId before saving it.
    CalendarEvent newEvent() const;

    // Stage the creation or change of this one event (one occurrence for a recurring
    // series); nothing is written before commit(). A new event gets its identifier here.
    virtual bool saveEvent(CalendarEvent& event, QString* error = nullptr) = 0;
    // Stage the removal of this one event or occurrence.
    virtual bool removeEvent(const CalendarEvent& event, QString* error = nullptr) = 0;
    // Write every staged change, all or nothing. The staged changes are kept on failure
    // until reset().
    virtual bool commit(QString* error = nullptr) = 0;
    // Drop every staged change.
    virtual void reset() = 0;

protected:
    // The order events() hands events out in: by start, then end, then identifier.
    static void sortEvents(QList<CalendarEvent>& events);
    // What the store read under the identifier of an event to be changed; null, with the
    // reason in *error, once it is gone or when the change would move it to another calendar.
    template <typename Known>
    static const Known* knownForChange(const QHash<QString, Known>& known, const CalendarEvent& event, QString* error)
    {
        const auto where = known.constFind(event.identifier);
        QString fault;
        if (where == known.cend())
            fault = QStringLiteral("L’événement n’est plus dans l’agenda.");
        else if (where->calendarId != event.calendarId)
            fault = QStringLiteral("Un événement ne peut pas changer d’agenda.");
        else
            return &*where;
        if (error)
            *error = fault;
        return nullptr;
    }
    // Runs the question, or answers "no" when none is set.
    bool askUser(const QString& question) const;
    bool hasAccessQuestion() const { return bool(m_question); }

private:
    AccessQuestion m_question;
};
