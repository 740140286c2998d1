/*
 * Turns the mission into a first and a last day key in local time, then tests each crew member
 * against their own day entries and, failing that, against the other missions. Keys are compared
 * as text, so their text order must be their date order.
 */
#include "team/CrewConflicts.h"

#include "model/DayKeys.h"

namespace {

bool unavailableWithin(const Person& person, const QString& firstKey, const QString& lastKey)
{
    for (auto it = person.days.lowerBound(firstKey); it != person.days.cend() && it.key() <= lastKey; ++it) {
        if (it.value() == Availability::unavailable)
            return true;
    }
    return false;
}

// Another mission books the person on some day of the period when its own span
// of day keys overlaps the period's.
bool bookedWithin(const QUuid& personID, const QList<Mission>& missions, const Mission& mission,
                  const QString& firstKey, const QString& lastKey)
{
    for (const Mission& other : missions) {
        // Compared by id, so an edited copy of a mission does not conflict with its stored self.
        if (other.id == mission.id || !other.crew.contains(personID))
            continue;
        const QString otherFirst = dateKey(other.start);
        const QString otherLast = dateKey(other.end);
        // Both end days count: days 3 to 5 and 5 to 8 conflict, as 5 <= 5, but 3 to 5 and 6 to 8
        // do not.
        if (std::max(firstKey, otherFirst) <= std::min(lastKey, otherLast))
            return true;
    }
    return false;
}

} // namespace

QStringList crewConflicts(const QList<Person>& people, const QList<Mission>& missions, const Mission& mission)
{
    QStringList names;
    if (!mission.start.isValid() || !mission.end.isValid())
        return names;
    const QDate firstDay = mission.start.toLocalTime().date();
    const QDate lastDay = mission.end.toLocalTime().date();
    // A reversed span has no days, hence no conflicts.
    if (firstDay > lastDay)
        return names;
    const QString firstKey = dateKey(firstDay);
    const QString lastKey = dateKey(lastDay);
    for (const Person& person : people) {
        if (!mission.crew.contains(person.id))
            continue;
        if (unavailableWithin(person, firstKey, lastKey)
            || bookedWithin(person.id, missions, mission, firstKey, lastKey))
            names.append(person.name);
    }
    return names;
}
