#include "model/YearRevenue.h"

#include "model/JsonReading.h"
#include "model/JsonWriter.h"

using namespace Qt::StringLiterals;

bool YearRevenue::operator==(const YearRevenue& other) const
{
    return id == other.id && year == other.year && ht == other.ht && ttc == other.ttc;
}

std::optional<YearRevenue> YearRevenue::fromJson(const QJsonValue& value, QString* error)
{
    json::ObjectReader reader(value, "revenueHistory"_L1, error);
    YearRevenue revenue;
    revenue.id = reader.uuid("id"_L1);
    revenue.year = reader.integer("year"_L1);
    revenue.ht = reader.number("ht"_L1);
    revenue.ttc = reader.number("ttc"_L1);
    if (!reader.ok())
        return std::nullopt;
    return revenue;
}

void YearRevenue::writeJson(JsonWriter& writer) const
{
    writer.beginObject();
    writer.key("id"_L1);
    writer.value(id);
    writer.key("year"_L1);
    writer.value(year);
    writer.key("ht"_L1);
    writer.value(ht);
    writer.key("ttc"_L1);
    writer.value(ttc);
    writer.endObject();
}

QList<YearRevenue> seedRevenueHistory()
{
    return {};
}
