/*
 * Builds a Client in one call for tests; only the name is required, and an omitted daily rate
 * stays unset, not zero.
 */
#pragma once

#include "model/Client.h"

#include <QString>

#include <optional>

inline Client makeClient(const QString& name, const QString& email = QString(), const QString& phone = QString(),
                         const QString& notes = QString(), std::optional<double> dailyRate = std::nullopt)
{
    Client c;
    c.name = name;
    c.email = email;
    c.phone = phone;
    c.notes = notes;
    c.dailyRate = dailyRate;
    return c;
}
