#pragma once

#include "platform/CalendarStore.h"
#include "platform/EdsCalendarStore.h"

#include <memory>

// The one calendar store of the application: the desktop's calendars (EDS) and the vdir
// folders side by side. Vdir identifiers are kept as they are, so existing links keep
// working; EDS identifiers carry their own prefix. Without an answering desktop store
// this is the vdir store alone.
class CompositeCalendarStore : public CalendarStore
{
public:
    CompositeCalendarStore(std::unique_ptr<CalendarStore> folders, std::unique_ptr<EdsCalendarStore> desktop);
    ~CompositeCalendarStore() override;

    CalendarAccessStatus accessStatus() const override;
    // The desktop store is asked again; the folders' question is asked unless the desktop
    // answered and there is no folder tree to offer.
    void requestAccess(AccessCompletion completion) override;
    QString accessDeniedMessage() const override;
    QList<CalendarInfo> calendars() const override;
    QString calendarIdentity(const QString& calendarId) const override;
    std::optional<QList<CalendarEvent>> events(const QDateTime& start, const QDateTime& end,
                                               const QStringList& calendarIds, QString* error = nullptr) override;
    bool saveEvent(CalendarEvent& event, QString* error = nullptr) override;
    bool removeEvent(const CalendarEvent& event, QString* error = nullptr) override;
    bool commit(QString* error = nullptr) override;
    void reset() override;

    // What is said first when the desktop's calendar service did not answer.
    static QString desktopSilentText();

private:
    bool desktopAnswers() const;
    CalendarStore& storeOf(const QString& calendarId) const;

    std::unique_ptr<CalendarStore> m_folders;
    std::unique_ptr<EdsCalendarStore> m_desktop;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
