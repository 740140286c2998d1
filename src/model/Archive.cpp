#include "model/Archive.h"

#include "model/JsonReading.h"
#include "model/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

template <typename T>
std::optional<QList<T>> readList(const QJsonValue& value, QLatin1StringView key, QString* error)
{
    if (!value.isArray()) {
        if (error)
            *error = u"la valeur de « %1 » n’est pas une liste."_s.arg(key);
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    QList<T> list;
    list.reserve(array.size());
    for (const QJsonValue& element : array) {
        auto record = T::fromJson(element, error);
        if (!record)
            return std::nullopt;
        list.append(std::move(*record));
    }
    return list;
}

template <typename T>
bool readOptionalList(const QJsonObject& root, QLatin1StringView key, std::optional<QList<T>>& into,
                      QString* error)
{
    if (!json::present(root, key))
        return true;
    into = readList<T>(root.value(key), key, error);
    return into.has_value();
}

template <typename T>
void writeList(JsonWriter& writer, QLatin1StringView key, const QList<T>& list)
{
    writer.key(key);
    writer.beginArray();
    for (const T& record : list)
        record.writeJson(writer);
    writer.endArray();
}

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

std::optional<Archive> Archive::fromJson(const QByteArray& document, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = u"le fichier n’est pas un document JSON valide (%1, position %2)."_s
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return std::nullopt;
    }
    if (!parsed.isObject()) {
        if (error)
            *error = u"le document n’est pas un objet JSON."_s;
        return std::nullopt;
    }
    const QJsonObject root = parsed.object();
    const InstantCacheScope sharedInstants;
    Archive archive;
    const auto people = json::required(root, "people"_L1, error);
    if (!people)
        return std::nullopt;
    auto peopleList = readList<Person>(*people, "people"_L1, error);
    if (!peopleList)
        return std::nullopt;
    archive.people = std::move(*peopleList);
    const auto missions = json::required(root, "missions"_L1, error);
    if (!missions)
        return std::nullopt;
    auto missionList = readList<Mission>(*missions, "missions"_L1, error);
    if (!missionList)
        return std::nullopt;
    archive.missions = std::move(*missionList);
    if (!readOptionalList(root, "clients"_L1, archive.clients, error)
        || !readOptionalList(root, "revenueHistory"_L1, archive.revenueHistory, error)
        || !readOptionalList(root, "expenses"_L1, archive.expenses, error)
        || !readOptionalList(root, "invoices"_L1, archive.invoices, error))
        return std::nullopt;
    return archive;
}

std::optional<QByteArray> Archive::toJson(QString* error) const
{
    JsonWriter writer(estimatedSize(*this));
    writer.beginObject();
    writeList(writer, "people"_L1, people);
    writeList(writer, "missions"_L1, missions);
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
