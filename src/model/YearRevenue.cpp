/*
 * Compares yearly revenue entries, writes one as a JSON object and supplies an empty starting
 * history.
 */
#include "model/YearRevenue.h"

#include "model/JsonWriter.h"

using namespace Qt::StringLiterals;

bool YearRevenue::operator==(const YearRevenue& other) const
{
    // The id counts too, so two separately created entries with equal figures are unequal.
    return id == other.id && year == other.year && ht == other.ht && ttc == other.ttc;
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
