#pragma once

#include "calsync/CalendarSyncBaseline.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>

// The synchronisation's state in the user preferences (QSettings):
// "calendar.links" (person id → calendar id), "calendar.baselines" (the JSON table of
// remembered days, as bytes) and "calendar.lastSync.<PERSON-ID>" (the end of the
// person's last successful run).
namespace SyncPreferences {

// A stored map whose values are all texts; anything else gives an empty table.
QHash<QString, QString> links();
void setLinks(const QHash<QString, QString>& links);

// Missing or unreadable data give an empty table; bad entries are skipped.
CalendarSyncBaselines baselines();
// False when the preferences could not be written.
bool setBaselines(const CalendarSyncBaselines& baselines, QString* error = nullptr);

QString lastSyncKey(const QUuid& personID);
// Nothing when the stored value is missing or is not a date.
std::optional<QDateTime> lastSync(const QUuid& personID);
void setLastSync(const QUuid& personID, const QDateTime& when);

} // namespace SyncPreferences
