#pragma once

#include "platform/CalendarStore.h"

#include <memory>

// The calendars of the desktop's own store, Evolution Data Server: the accounts added in
// the desktop's settings (Google, CalDAV, Nextcloud) and the calendars kept on this
// computer, which the desktop's calendar and clock read and write too. Reached over the
// session bus; without an answering source registry the store simply has no calendars.
//
// Calendar identifiers start with `prefix`. Changes are staged in memory and sent by
// commit(), creations first, then changes, then removals.
class EdsCalendarStore : public CalendarStore
{
public:
    static constexpr int recurrenceLimit = 100000;
    static inline const QString prefix = QStringLiteral("eds:");
    static inline const QString localSourceTitle = QStringLiteral("Sur cet ordinateur");

    EdsCalendarStore();
    ~EdsCalendarStore() override;

    // Whether the source registry answered on the session bus. Asked once; again only by
    // requestAccess().
    bool answers() const;

    // Full access when the registry answers, else denied: the desktop's own settings
    // decide which accounts the user shares.
    CalendarAccessStatus accessStatus() const override;
    // Asks the registry again (it may have started since).
    void requestAccess(AccessCompletion completion) override;
    QString accessDeniedMessage() const override;
    QList<CalendarInfo> calendars() const override;
    // A calendar kept on a server is refreshed from it first, except right after this
    // store's own commit to it.
    std::optional<QList<CalendarEvent>> events(const QDateTime& start, const QDateTime& end,
                                               const QStringList& calendarIds, QString* error = nullptr) override;
    bool saveEvent(CalendarEvent& event, QString* error = nullptr) override;
    bool removeEvent(const CalendarEvent& event, QString* error = nullptr) override;
    bool commit(QString* error = nullptr) override;
    void reset() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
