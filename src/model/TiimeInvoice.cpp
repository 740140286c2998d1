#include "model/TiimeInvoice.h"

#include "model/JsonReading.h"
#include "model/JsonWriter.h"
#include "text/Unicode.h"

using namespace Qt::StringLiterals;

bool TiimeInvoice::operator==(const TiimeInvoice& other) const
{
    return textEquals(id, other.id) && textEquals(number, other.number) && date == other.date
        && textEquals(title, other.title) && textEquals(client, other.client) && ht == other.ht
        && ttc == other.ttc && paid == other.paid;
}

std::optional<TiimeInvoice> TiimeInvoice::fromJson(const QJsonValue& value, QString* error)
{
    json::ObjectReader reader(value, "invoices"_L1, error);
    TiimeInvoice invoice;
    invoice.id = reader.string("id"_L1);
    invoice.number = reader.string("number"_L1);
    invoice.date = reader.instant("date"_L1);
    invoice.title = reader.string("title"_L1);
    invoice.client = reader.string("client"_L1);
    invoice.ht = reader.number("ht"_L1);
    invoice.ttc = reader.number("ttc"_L1);
    invoice.paid = reader.boolean("paid"_L1);
    if (!reader.ok())
        return std::nullopt;
    return invoice;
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
