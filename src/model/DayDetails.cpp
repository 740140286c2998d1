#include "model/DayDetails.h"

#include "model/JsonReading.h"
#include "model/JsonWriter.h"
#include "text/Unicode.h"

using namespace Qt::StringLiterals;

bool DayDetails::operator==(const DayDetails& other) const
{
    return textEquals(provider, other.provider) && textEquals(location, other.location)
        && hasHours == other.hasHours && start == other.start && end == other.end
        && textEquals(notes, other.notes) && amount == other.amount
        && intermittent == other.intermittent && payStatus == other.payStatus;
}

std::optional<DayDetails> DayDetails::fromJson(const QJsonValue& value, QString* error)
{
    json::ObjectReader reader(value, "details"_L1, error);
    DayDetails details;
    details.provider = reader.string("provider"_L1);
    details.location = reader.string("location"_L1);
    details.hasHours = reader.boolean("hasHours"_L1);
    details.start = reader.instant("start"_L1);
    details.end = reader.instant("end"_L1);
    details.notes = reader.string("notes"_L1);
    details.amount = reader.optionalNumber("amount"_L1);
    details.intermittent = reader.optionalBoolean("intermittent"_L1);
    if (const auto status = reader.optionalValue("payStatus"_L1)) {
        details.payStatus = payStatusFromJson(*status, error);
        if (!details.payStatus)
            return std::nullopt;
    }
    if (!reader.ok())
        return std::nullopt;
    return details;
}

void DayDetails::writeJson(JsonWriter& writer) const
{
    writer.beginObject();
    writer.key("provider"_L1);
    writer.value(provider);
    writer.key("location"_L1);
    writer.value(location);
    writer.key("hasHours"_L1);
    writer.value(hasHours);
    writer.key("start"_L1);
    writer.value(start);
    writer.key("end"_L1);
    writer.value(end);
    writer.key("notes"_L1);
    writer.value(notes);
    if (amount) {
        writer.key("amount"_L1);
        writer.value(*amount);
    }
    if (intermittent) {
        writer.key("intermittent"_L1);
        writer.value(*intermittent);
    }
    if (payStatus) {
        writer.key("payStatus"_L1);
        ::writeJson(writer, *payStatus);
    }
    writer.endObject();
}
