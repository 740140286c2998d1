#pragma once

#include <QString>

// One calendar of the calendar store.
struct CalendarInfo
{
    QString identifier; // stable across runs of the program
    QString title;
    QString sourceTitle; // the account the calendar belongs to
    bool writable = false;

    bool operator==(const CalendarInfo&) const = default;
};
