/*
 * Stores the table of remembered days as one compact JSON object and reads it back. Each entry
 * nests the two sides' own JSON, so the checks on fields are those of
 * CalendarSyncValue::fromJson().
 */
#include "calsync/CalendarSyncBaseline.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

QJsonObject CalendarSyncBaseline::toJson() const
{
    QJsonObject object;
    object.insert("local"_L1, local.toJson());
    object.insert("remote"_L1, remote.toJson());
    return object;
}

std::optional<CalendarSyncBaseline> CalendarSyncBaseline::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto local = CalendarSyncValue::fromJson(object.value("local"_L1));
    const auto remote = CalendarSyncValue::fromJson(object.value("remote"_L1));
    // A baseline needs both halves, since decide() compares each side with its own; one unreadable
    // half drops the entry.
    if (!local || !remote)
        return std::nullopt;
    return CalendarSyncBaseline{*local, *remote};
}

CalendarSyncBaselines decodeBaselines(const QByteArray& data)
{
    CalendarSyncBaselines table;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return table;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // A skipped day has no baseline afterwards, so decide() starts from empty halves: two
        // different, filled sides then give a conflict instead of one overwriting the other.
        if (const auto baseline = CalendarSyncBaseline::fromJson(it.value()))
            table.insert(it.key(), *baseline);
    }
    return table;
}

QByteArray encodeBaselines(const CalendarSyncBaselines& baselines)
{
    QJsonObject object;
    for (auto it = baselines.constBegin(); it != baselines.constEnd(); ++it)
        object.insert(it.key(), it.value().toJson());
    // QJsonObject keeps its keys sorted, so the hash's iteration order does not show in the bytes.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
