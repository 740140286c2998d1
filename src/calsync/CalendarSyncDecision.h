#pragma once

#include "calsync/CalendarSyncBaseline.h"

#include <optional>

// What to do with one day; the numbers say which sides changed (1 planning, 2 calendar).
enum class CalendarSyncDecision { unchanged = 0, upload = 1, download = 2, conflict = 3 };

// Three-way: each side is compared with its own half of the baseline; without a
// baseline both halves are the empty value.
CalendarSyncDecision decide(const CalendarSyncValue& local, const CalendarSyncValue& remote,
                            const std::optional<CalendarSyncBaseline>& baseline);
