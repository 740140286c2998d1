#pragma once

#include "platform/CalendarStore.h"

#include <QMap>

// A calendar store held in memory, for tests: calendars and committed events are set up
// directly, and faults can be injected into staging, committing and fetching.
class MemoryCalendarStore : public CalendarStore
{
public:
    MemoryCalendarStore();

    CalendarAccessStatus accessStatus() const override { return m_status; }
    // NotDetermined asks the access question and remembers the answer; any other status
    // completes at once with (status == FullAccess).
    void requestAccess(AccessCompletion completion) override;
    QList<CalendarInfo> calendars() const override;
    std::optional<QList<CalendarEvent>> events(const QDateTime& start, const QDateTime& end,
                                               const QStringList& calendarIds, QString* error = nullptr) override;
    bool saveEvent(CalendarEvent& event, QString* error = nullptr) override;
    bool removeEvent(const CalendarEvent& event, QString* error = nullptr) override;
    bool commit(QString* error = nullptr) override;
    void reset() override;

    // Setting up.
    void setAccessStatus(CalendarAccessStatus status) { m_status = status; }
    // The next requestAccess completes with this error (and changes no status).
    void setRequestError(const QString& error) { m_requestError = error; }
    void addCalendar(const CalendarInfo& calendar);
    void removeCalendar(const QString& identifier);
    // Puts an event straight into the committed state; an empty identifier gets a fresh
    // one. Returns the identifier.
    QString addEvent(CalendarEvent event);

    // Looking at the result.
    QList<CalendarEvent> committedEvents() const; // in identifier order
    std::optional<CalendarEvent> committedEvent(const QString& identifier) const;
    int stagedCount() const { return int(m_staged.size()); }
    int commitCount() const { return m_commits; } // successful commits
    int fetchCount() const { return m_fetches; }  // events() calls, failed ones included

    // Faults. n counts from the next call: 1 = the next one.
    void failStage(int n, const QString& error = QStringLiteral("Échec simulé de l’enregistrement."));
    void failFetch(int n, const QString& error = QStringLiteral("Échec simulé de la lecture."));
    // Every commit fails until clearFaults().
    void failCommit(const QString& error = QStringLiteral("Échec simulé de l’écriture."));
    void clearFaults();

private:
    struct Staged
    {
        QString identifier;
        std::optional<CalendarEvent> event; // absent = removal
    };

    bool fail(QString* error, const QString& text) const;

    CalendarAccessStatus m_status = CalendarAccessStatus::NotDetermined;
    QString m_requestError;
    QList<CalendarInfo> m_calendars;
    QMap<QString, CalendarEvent> m_events;
    QList<Staged> m_staged;
    int m_nextId = 1;
    int m_commits = 0;
    int m_fetches = 0;
    int m_stageFault = 0;
    QString m_stageError;
    int m_fetchFault = 0;
    QString m_fetchError;
    std::optional<QString> m_commitError;
};
