/*
 * Looks up a person's availability by day key, derives initials and writes the person as a JSON
 * object, with the per-day maps as nested objects keyed by day.
 */
#include "model/Person.h"

#include "model/DayKeys.h"
#include "model/JsonWriter.h"
#include "text/Unicode.h"

using namespace Qt::StringLiterals;

std::optional<Availability> Person::availabilityOn(const QDate& day) const
{
    const auto it = days.constFind(dateKey(day));
    if (it == days.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<Availability> Person::availabilityOn(const QDateTime& instant) const
{
    // The local calendar day decides: 23:30 UTC falls on the next day in a zone one hour ahead.
    return availabilityOn(instant.toLocalTime().date());
}

QString Person::initials() const
{
    // Only U+0020 separates words: a hyphenated first name stays one word.
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString result;
    // "Jean-Paul Le Goff" splits into three words and gives "JL"; an empty name gives an empty
    // string.
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        result += firstGrapheme(words.at(i));
    return result;
}

void Person::writeJson(JsonWriter& writer) const
{
    writer.beginObject();
    writer.key("id"_L1);
    writer.value(id);
    writer.key("name"_L1);
    writer.value(name);
    writer.key("role"_L1);
    writer.value(role);
    writer.key("email"_L1);
    writer.value(email);
    writer.key("phone"_L1);
    writer.value(phone);
    // An absent photo, like absent details below, leaves its key out, whereas `days` is written
    // even when empty.
    if (photo) {
        writer.key("photo"_L1);
        writer.base64(*photo);
    }
    writer.key("days"_L1);
    writer.beginObject();
    for (auto it = days.constBegin(); it != days.constEnd(); ++it) {
        writer.key(it.key());
        ::writeJson(writer, it.value());
    }
    writer.endObject();
    if (details) {
        writer.key("details"_L1);
        writer.beginObject();
        for (auto it = details->constBegin(); it != details->constEnd(); ++it) {
            writer.key(it.key());
            it.value().writeJson(writer);
        }
        writer.endObject();
    }
    writer.endObject();
}
