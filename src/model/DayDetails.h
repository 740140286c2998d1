#pragma once

#include "model/PayStatus.h"

#include <QDateTime>
#include <QString>

#include <optional>

class JsonWriter;

// The details of one day of one collaborator. `start` and `end` are kept even
// when `hasHours` is false; build them with defaultDayDetails (model/DayKeys.h),
// since an invalid instant cannot be saved.
struct DayDetails
{
    QString provider;
    QString location;
    bool hasHours = false;
    QDateTime start;
    QDateTime end;
    QString notes;
    std::optional<double> amount;
    std::optional<bool> intermittent;  // absent: invoiced work
    std::optional<PayStatus> payStatus; // absent: "À facturer"

    // All nine fields; texts by canonical equivalence, a NaN amount never equal.
    bool operator==(const DayDetails& other) const;

    void writeJson(JsonWriter& writer) const;
};
