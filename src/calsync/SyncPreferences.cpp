/*
 * Reads and writes the synchronisation's state through short-lived QSettings objects. Each reader
 * checks the stored type first and answers with an empty result if it differs. Only the baselines
 * are kept in memory between calls, and only their writer reports failure.
 */
#include "calsync/SyncPreferences.h"

#include "calsync/EventText.h"

#include <QSettings>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

const QString linksKey = u"calendar.links"_s;
const QString baselinesKey = u"calendar.baselines"_s;

} // namespace

namespace SyncPreferences {

QHash<QString, QString> links()
{
    const QVariant stored = QSettings().value(linksKey);
    QHash<QString, QString> table;
    if (stored.typeId() != QMetaType::QVariantMap)
        return table;
    const QVariantMap map = stored.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // One value of the wrong kind and nothing of the map is trusted.
        if (it.value().typeId() != QMetaType::QString)
            return {};
        table.insert(it.key(), it.value().toString());
    }
    return table;
}

void setLinks(const QHash<QString, QString>& links)
{
    QVariantMap map;
    for (auto it = links.constBegin(); it != links.constEnd(); ++it)
        map.insert(it.key(), it.value());
    // Replaces the whole stored map: a person absent from the given table loses the link, so
    // callers pass the full table.
    QSettings().setValue(linksKey, map);
}

CalendarSyncBaselines baselines()
{
    const QVariant stored = QSettings().value(baselinesKey);
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    // Every run reads the table again; the same bytes are decoded once.
    static QByteArray lastBytes;
    static CalendarSyncBaselines lastTable;
    const QByteArray bytes = stored.toByteArray();
    // Comparing bytes also covers writes: setBaselines() leaves the cache alone, and the next read
    // decodes again because the stored bytes differ.
    if (bytes != lastBytes) {
        lastTable = decodeBaselines(bytes);
        lastBytes = bytes;
    }
    return lastTable;
}

bool setBaselines(const CalendarSyncBaselines& baselines, QString* error)
{
    QSettings settings;
    settings.setValue(baselinesKey, encodeBaselines(baselines));
    // setValue() alone may only buffer the change; sync() writes it out, so that the status
    // checked next reflects the write.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    if (error)
        *error = u"Les préférences n’ont pas pu être enregistrées."_s;
    return false;
}

QString lastSyncKey(const QUuid& personID)
{
    // Reader and writer both build their key here, so the two cannot drift apart.
    return u"calendar.lastSync."_s + uuidString(personID);
}

std::optional<QDateTime> lastSync(const QUuid& personID)
{
    const QVariant stored = QSettings().value(lastSyncKey(personID));
    if (stored.typeId() != QMetaType::QDateTime || !stored.toDateTime().isValid())
        return std::nullopt;
    return stored.toDateTime();
}

void setLastSync(const QUuid& personID, const QDateTime& when)
{
    QSettings().setValue(lastSyncKey(personID), when);
}

} // namespace SyncPreferences
