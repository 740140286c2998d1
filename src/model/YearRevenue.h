#pragma once

#include <QList>
#include <QUuid>

#include <optional>

class JsonWriter;

// A manual yearly revenue entry.
struct YearRevenue
{
    QUuid id = QUuid::createUuid();
    int year = 0;
    double ht = 0;
    double ttc = 0;

    bool operator==(const YearRevenue& other) const;

    void writeJson(JsonWriter& writer) const;
};

// The entries a new store starts from (none).
QList<YearRevenue> seedRevenueHistory();

// The VAT rate; TTC = HT × (1 + vatRate).
inline constexpr double vatRate = 0.2;
