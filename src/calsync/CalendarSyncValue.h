#pragma once

#include "model/Availability.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

struct Person;

// One day of one side of the synchronisation: the availability and the part of the
// day's details that travels to the calendar. Pay fields never travel.
struct CalendarSyncValue
{
    std::optional<Availability> status;
    QString provider;
    QString location;
    bool hasHours = false;
    int startMinute = 540; // minutes after midnight, wall-clock
    int endMinute = 1080;
    QString notes;

    // No status, empty texts, no hours, 09:00–18:00: an empty day on either side.
    static CalendarSyncValue empty() { return {}; }

    // Every field; texts by canonical equivalence, without trimming or folding.
    bool operator==(const CalendarSyncValue& other) const;

    // Writes the value into the person's day: availability and details, keeping the
    // day's pay fields. Times are wall-clock times of that day.
    void apply(Person& person, const QDate& day) const;
    void apply(Person& person, const QDateTime& instant) const;

    // "status" is left out when absent.
    QJsonObject toJson() const;
    // Every key but "status" required with its JSON type; integers must be whole and
    // fit; "status" missing or null is absent, "À confirmer" reads as tentative.
    static std::optional<CalendarSyncValue> fromJson(const QJsonValue& value);
};

// The planning's side of a day.
CalendarSyncValue localValue(const Person& person, const QDate& day);
CalendarSyncValue localValue(const Person& person, const QDateTime& instant);

// Hour × 60 + minute of the instant's local wall-clock time.
int minuteOfDay(const QDateTime& instant);
// The wall-clock instant of a minute of the day (the next existing time inside a
// clock change's gap); the start of the day when the minute lies outside the day.
QDateTime instantOfMinute(const QDate& day, int minute);
