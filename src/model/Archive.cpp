/*
 * Turns the planning record into JSON in memory. toJson starts the writer with an estimated size,
 * writes each list under its key through one shared template, and asks for failure once, after the
 * last list, so an error in any record gives no partial document. The template needs only a
 * writeJson method from T.
 */
#include "model/Archive.h"

#include "model/JsonWriter.h"

using namespace Qt::StringLiterals;

namespace {

template <typename T>
void writeList(JsonWriter& writer, QLatin1StringView key, const QList<T>& list)
{
    writer.key(key);
    writer.beginArray();
    for (const T& record : list)
        record.writeJson(writer);
    writer.endArray();
}

// Base64 turns 3 bytes into 4 characters, hence 4 / 3: a 300,000-byte photo counts for 400,000.
// The other figures are rough allowances.
qsizetype estimatedSize(const Archive& archive)
{
    qsizetype size = 4096;
    for (const Person& person : archive.people) {
        size += 256 + person.days.size() * 28 + (person.photo ? person.photo->size() * 4 / 3 : 0);
        if (person.details)
            size += person.details->size() * 240;
    }
    if (archive.clients) {
        for (const Client& client : *archive.clients)
            size += 256 + (client.logo ? client.logo->size() * 4 / 3 : 0);
    }
    size += archive.missions.size() * 256;
    size += archive.invoices ? archive.invoices->size() * 256 : 0;
    return size;
}

} // namespace

std::optional<QByteArray> Archive::toJson(QString* error) const
{
    JsonWriter writer(estimatedSize(*this));
    writer.beginObject();
    writeList(writer, "people"_L1, people);
    writeList(writer, "missions"_L1, missions);
    // An absent list leaves out its key; a present but empty one is still written, as an empty
    // array.
    if (clients)
        writeList(writer, "clients"_L1, *clients);
    if (revenueHistory)
        writeList(writer, "revenueHistory"_L1, *revenueHistory);
    if (expenses)
        writeList(writer, "expenses"_L1, *expenses);
    if (invoices)
        writeList(writer, "invoices"_L1, *invoices);
    writer.endObject();
    if (writer.failed()) {
        if (error)
            *error = writer.errorString();
        return std::nullopt;
    }
    return writer.takeBytes();
}
