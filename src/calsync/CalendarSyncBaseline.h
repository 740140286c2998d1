#pragma once

#include "calsync/CalendarSyncValue.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// Both sides of a day as they were at the end of its last successful synchronisation.
struct CalendarSyncBaseline
{
    CalendarSyncValue local;
    CalendarSyncValue remote;

    bool operator==(const CalendarSyncBaseline&) const = default;

    QJsonObject toJson() const;
    // "local" and "remote" required; other keys ignored.
    static std::optional<CalendarSyncBaseline> fromJson(const QJsonValue& value);
};

// Every remembered day, keyed "<person id>|<calendar id>|<day key>".
using CalendarSyncBaselines = QHash<QString, CalendarSyncBaseline>;

// The stored table, read entry by entry: an entry that does not read is skipped and
// the others are kept; data that are no JSON object give an empty table.
CalendarSyncBaselines decodeBaselines(const QByteArray& data);
QByteArray encodeBaselines(const CalendarSyncBaselines& baselines);
