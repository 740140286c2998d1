/*
 * Picks a day's action by adding one bit for each side that left its baseline.
 */
#include "calsync/CalendarSyncDecision.h"

CalendarSyncDecision decide(const CalendarSyncValue& local, const CalendarSyncValue& remote,
                            const std::optional<CalendarSyncBaseline>& baseline)
{
    // Equal sides need no transfer, even when both moved away from the baseline.
    if (local == remote)
        return CalendarSyncDecision::unchanged;
    const CalendarSyncBaseline base = baseline.value_or(CalendarSyncBaseline{});
    // Local changed alone gives 1 + 0 = 1, upload; both changed gives 1 + 2 = 3, conflict.
    const int code = (local == base.local ? 0 : 1) + (remote == base.remote ? 0 : 2);
    return static_cast<CalendarSyncDecision>(code);
}
