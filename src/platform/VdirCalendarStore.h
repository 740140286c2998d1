#pragma once

#include "platform/CalendarStore.h"

#include <memory>

// The calendar store kept as a vdir folder tree, the layout khal reads and vdirsyncer
// keeps in step with online calendars: under the root, each folder holding .ics files
// (or a `displayname` file) is one calendar, one event per file. The folder above a
// calendar names its account.
//
// Changes are staged in memory; commit() checks that no file changed since it was read,
// then writes every file beside its target and renames them into place, removals last.
class VdirCalendarStore : public CalendarStore
{
public:
    // Series beyond this many occurrences up to the end of a fetch make the fetch fail.
    static constexpr int recurrenceLimit = 100000;

    // An empty root means the preference "calendar.root", else defaultRoot().
    explicit VdirCalendarStore(const QString& root = QString());
    ~VdirCalendarStore() override;

    static QString defaultRoot();
    QString root() const;

    CalendarAccessStatus accessStatus() const override;
    // Asks the access question unless the user already allowed access (someone who
    // said no can change their mind from the same button); the answer is remembered.
    void requestAccess(AccessCompletion completion) override;
    QString accessDeniedMessage() const override;
    QList<CalendarInfo> calendars() const override;
    // A folder reached through symbolic links is one calendar, whatever its name.
    QString calendarIdentity(const QString& calendarId) const override;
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
