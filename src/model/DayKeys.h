#pragma once

#include "model/DayDetails.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

// Day keys "yyyy-MM-dd" (Gregorian, ASCII digits, year padded to four digits) and
// the date helpers every subsystem files its days with. Calendar days are taken
// in the current time zone at each call. A day's instant is its first instant
// (QDate::startOfDay), which is not midnight where the clocks change at midnight.

QString dateKey(const QDate& day);
// The key of the calendar day that contains the instant, in the current time zone.
QString dateKey(const QDateTime& instant);

// The calendar day of a key; nothing for a text that is no valid day key.
std::optional<QDate> dayFromKey(const QString& key);
// The first instant of that day; nothing for a text that is no valid day key.
std::optional<QDateTime> dateFromKey(const QString& key);

// The first instant of a calendar day in the current time zone.
QDateTime startOfDay(const QDate& day);
// The wall-clock time of a day: the next existing time when it falls in a gap,
// the first occurrence when it occurs twice.
QDateTime atTimeOfDay(const QDate& day, const QTime& time);

// Every day of the month that contains the day, in order.
QList<QDate> daysOfMonth(const QDate& day);
QList<QDateTime> daysOfMonth(const QDateTime& instant);

// Every day from the start's day to the end's day inclusive; empty when the end's
// day comes first.
QList<QDate> daysBetween(const QDate& start, const QDate& end);
QList<QDateTime> daysBetween(const QDateTime& start, const QDateTime& end);

// Empty texts, no hours, 09:00 and 18:00 of that day, no amount, type or status.
DayDetails defaultDayDetails(const QDate& day);
DayDetails defaultDayDetails(const QDateTime& instant);
