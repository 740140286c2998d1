#pragma once

#include "model/Client.h"
#include "model/Expense.h"
#include "model/Mission.h"
#include "model/Person.h"
#include "model/TiimeInvoice.h"
#include "model/YearRevenue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The root record of the planning file.
struct Archive
{
    QList<Person> people;
    QList<Mission> missions;
    std::optional<QList<Client>> clients;
    std::optional<QList<YearRevenue>> revenueHistory;
    std::optional<QList<Expense>> expenses;
    std::optional<QList<TiimeInvoice>> invoices;

    // All or nothing: a document that fails anywhere gives nothing and *error.
    static std::optional<Archive> fromJson(const QByteArray& document, QString* error = nullptr);
    // Compact JSON; fails (nothing, *error) on a non-finite number.
    std::optional<QByteArray> toJson(QString* error = nullptr) const;
};
