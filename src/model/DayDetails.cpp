/*
 * Compares the details of a day and writes them as a JSON object, in which only the three optional
 * fields can lack a key.
 */
#include "model/DayDetails.h"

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

void DayDetails::writeJson(JsonWriter& writer) const
{
    writer.beginObject();
    writer.key("provider"_L1);
    writer.value(provider);
    writer.key("location"_L1);
    writer.value(location);
    // The two times are written whatever this flag says, so switching the hours off does not lose
    // them.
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
    // This tests presence, not the value: a stored false is still written.
    if (intermittent) {
        writer.key("intermittent"_L1);
        writer.value(*intermittent);
    }
    // The call below needs its :: because plain writeJson would find this member, which hides the
    // free function.
    if (payStatus) {
        writer.key("payStatus"_L1);
        ::writeJson(writer, *payStatus);
    }
    writer.endObject();
}
