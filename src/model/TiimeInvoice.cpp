/*
 * Compares imported invoices field by field and writes one as a JSON object keyed by its field
 * names.
 */
#include "model/TiimeInvoice.h"

#include "model/JsonWriter.h"
#include "text/Unicode.h"

using namespace Qt::StringLiterals;

bool TiimeInvoice::operator==(const TiimeInvoice& other) const
{
    // Amounts are compared exactly: two invoices whose ht differs by a rounding error are unequal,
    // and a NaN amount makes an invoice unequal even to itself.
    return textEquals(id, other.id) && textEquals(number, other.number) && date == other.date
        && textEquals(title, other.title) && textEquals(client, other.client) && ht == other.ht
        && ttc == other.ttc && paid == other.paid;
}

void TiimeInvoice::writeJson(JsonWriter& writer) const
{
    writer.beginObject();
    writer.key("id"_L1);
    writer.value(id);
    writer.key("number"_L1);
    writer.value(number);
    writer.key("date"_L1);
    writer.value(date);
    writer.key("title"_L1);
    writer.value(title);
    writer.key("client"_L1);
    writer.value(client);
    writer.key("ht"_L1);
    writer.value(ht);
    writer.key("ttc"_L1);
    writer.value(ttc);
    writer.key("paid"_L1);
    writer.value(paid);
    writer.endObject();
}
