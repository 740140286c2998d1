#pragma once

#include "model/Availability.h"
#include "model/DayDetails.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

// A collaborator with an availability and optional details per day key.
// Identified by `id`; there is no equality.
struct Person
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString role;
    QString email;
    QString phone;
    std::optional<QByteArray> photo;
    QMap<QString, Availability> days;                   // day key → availability
    std::optional<QMap<QString, DayDetails>> details;  // day key → details

    // The stored availability of that day, or nothing when it is not set.
    std::optional<Availability> availabilityOn(const QDate& day) const;
    std::optional<Availability> availabilityOn(const QDateTime& instant) const;
    // The first characters of the first two space-separated words.
    QString initials() const;

    void writeJson(JsonWriter& writer) const;
};
