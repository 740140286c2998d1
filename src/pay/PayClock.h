#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// The present moment of the remuneration screen: the system clock, unless a
// test sets another one (an empty function restores the system clock).
QDateTime payNow();
void setPayClock(std::function<QDateTime()> clock);

// The first day of the month of payNow().
QDate startOfCurrentMonth();
