#pragma once

#include "model/Mission.h"
#include "model/Person.h"

#include <QList>
#include <QStringList>

// The names of the crew members of `mission` who cannot join it, in the order
// of `people`: someone marked unavailable on a day of the mission, or booked by
// another mission on one of its days. Tentative days and days without an entry
// never conflict; crew ids matching nobody are ignored. The days are compared
// by their keys, so a mission ending far away costs no more than a short one.
QStringList crewConflicts(const QList<Person>& people, const QList<Mission>& missions, const Mission& mission);
