#pragma once

// What a run left behind, read back from the files themselves: the remembered days and
// the planning file as a fresh start would load them.

#include "VdirRig.h"

namespace {

inline std::optional<CalendarSyncBaseline> baselineOf(const VdirRig& rig, const QDate& day,
                                                      const QString& calendar = calId)
{
    const CalendarSyncBaselines all = SyncPreferences::baselines();
    const auto found = all.constFind(uuidString(rig.id) + u'|' + calendar + u'|' + dateKey(day));
    return found == all.cend() ? std::nullopt : std::optional<CalendarSyncBaseline>(*found);
}

// The day as the planning file holds it.
inline CalendarSyncValue savedValue(const VdirRig& rig, const QDate& day)
{
    const Store reread(QFileInfo(rig.store.url()).absolutePath());
    const Person* p = reread.person(rig.id);
    return p ? localValue(*p, day) : CalendarSyncValue::empty();
}

inline const QString steady = u"0 dates importées · 0 dates envoyées."_s;

inline QString conflictText(const QString& counts, const QString& days)
{
    return counts + u"\nConflits conservés sans modification : "_s + days
           + u". Vérifiez ces dates dans les deux agendas."_s;
}

// The text of the event's DESCRIPTION as the file holds it (escaped).
inline QString descriptionOf(const QString& file)
{
    return lineStarting(fileBytes(file), u"DESCRIPTION:"_s).mid(12);
}

inline void setDescription(const QString& file, const QString& escaped)
{
    writeBytes(file, withLine(fileBytes(file), u"DESCRIPTION:"_s, u"DESCRIPTION:"_s + escaped));
}

} // namespace
