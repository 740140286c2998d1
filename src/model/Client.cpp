/*
 * Compares clients, writes them as JSON and builds the starting list. Equality includes the id, so
 * two clients with the same details but different ids are not equal.
 */
#include "model/Client.h"

#include "model/JsonWriter.h"
#include "text/Unicode.h"

using namespace Qt::StringLiterals;

namespace {

// An absent text differs from an empty one. Past the first test both are present or both absent,
// so !a alone means two absent texts, which are equal.
bool optionalTextEquals(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || textEquals(*a, *b);
}

} // namespace

bool Client::operator==(const Client& other) const
{
    return id == other.id && textEquals(name, other.name) && textEquals(email, other.email)
        && textEquals(phone, other.phone) && textEquals(notes, other.notes)
        && dailyRate == other.dailyRate && logo == other.logo
        && optionalTextEquals(tiimeName, other.tiimeName);
}

void Client::writeJson(JsonWriter& writer) const
{
    writer.beginObject();
    writer.key("id"_L1);
    writer.value(id);
    writer.key("name"_L1);
    writer.value(name);
    writer.key("email"_L1);
    writer.value(email);
    writer.key("phone"_L1);
    writer.value(phone);
    writer.key("notes"_L1);
    writer.value(notes);
    // From here on a field without a value leaves out its key instead of writing null.
    if (dailyRate) {
        writer.key("dailyRate"_L1);
        writer.value(*dailyRate);
    }
    if (logo) {
        writer.key("logo"_L1);
        writer.base64(*logo);
    }
    if (tiimeName) {
        writer.key("tiimeName"_L1);
        writer.value(*tiimeName);
    }
    writer.endObject();
}

QStringList seedClientNames()
{
    return {};
}

QList<Client> seedClients()
{
    QList<Client> clients;
    // Each client made here draws a fresh id from the member's default value.
    for (const QString& name : seedClientNames()) {
        Client client;
        client.name = name;
        clients.append(client);
    }
    return clients;
}
