/*
 * Writes a mission as one JSON object with its crew as an array of ids; each key must come
 * directly before its value, and an invalid start or end fails the writer.
 */
#include "model/Mission.h"

#include "model/JsonWriter.h"

using namespace Qt::StringLiterals;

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
