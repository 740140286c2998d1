#include "model/Mission.h"

#include "model/JsonReading.h"
#include "model/JsonWriter.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

std::optional<Mission> Mission::fromJson(const QJsonValue& value, QString* error)
{
    json::ObjectReader reader(value, "missions"_L1, error);
    Mission mission;
    mission.id = reader.uuid("id"_L1);
    mission.title = reader.string("title"_L1);
    mission.location = reader.string("location"_L1);
    mission.start = reader.instant("start"_L1);
    mission.end = reader.instant("end"_L1);
    const QJsonValue crew = reader.value("crew"_L1);
    mission.notes = reader.string("notes"_L1);
    if (!reader.ok())
        return std::nullopt;
    if (!crew.isArray()) {
        if (error)
            *error = u"la valeur de « crew » n’est pas une liste."_s;
        return std::nullopt;
    }
    const QJsonArray members = crew.toArray();
    mission.crew.reserve(members.size());
    for (const QJsonValue& member : members) {
        const auto id = json::uuid(member, "crew"_L1, error);
        if (!id)
            return std::nullopt;
        mission.crew.append(*id);
    }
    return mission;
}

void Mission::writeJson(JsonWriter& writer) const
{
    writer.beginObject();
    writer.key("id"_L1);
    writer.value(id);
    writer.key("title"_L1);
    writer.value(title);
    writer.key("location"_L1);
    writer.value(location);
    writer.key("start"_L1);
    writer.value(start);
    writer.key("end"_L1);
    writer.value(end);
    writer.key("crew"_L1);
    writer.beginArray();
    for (const QUuid& member : crew)
        writer.value(member);
    writer.endArray();
    writer.key("notes"_L1);
    writer.value(notes);
    writer.endObject();
}
