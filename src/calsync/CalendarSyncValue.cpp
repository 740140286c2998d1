/*
 * Converts one day between a person's record, a comparable value and JSON. localValue() reads the
 * record into wall-clock minutes and apply() writes such a value back, going through minuteOfDay()
 * and instantOfMinute() so that both directions use local time. The JSON form serves the stored
 * baselines and the event payloads, and is read strictly: one bad field refuses the whole value.
 */
#include "calsync/CalendarSyncValue.h"

#include "model/DayKeys.h"
#include "model/Person.h"
#include "text/Unicode.h"

#include <QTime>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// JSON numbers arrive as doubles: 540.0 gives 540, 540.5 gives nothing. The range is tested before
// the cast because converting a double that does not fit an int is undefined.
std::optional<int> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number
        || number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(number);
}

} // namespace

// The minutes count even when hasHours is false, so an untimed day starting at 600 differs from
// the empty value, which starts at 540.
bool CalendarSyncValue::operator==(const CalendarSyncValue& other) const
{
    return status == other.status && hasHours == other.hasHours && startMinute == other.startMinute
        && endMinute == other.endMinute && textEquals(provider, other.provider)
        && textEquals(location, other.location) && textEquals(notes, other.notes);
}

// Seconds are dropped: 09:30:45 gives 570.
int minuteOfDay(const QDateTime& instant)
{
    const QTime time = instant.toLocalTime().time();
    return time.hour() * 60 + time.minute();
}

QDateTime instantOfMinute(const QDate& day, int minute)
{
    // 1440 is already outside and gives this day's own start, not the next midnight.
    if (minute < 0 || minute >= 24 * 60)
        return startOfDay(day);
    const QDateTime instant = atTimeOfDay(day, QTime(minute / 60, minute % 60));
    return instant.isValid() ? instant : startOfDay(day);
}

CalendarSyncValue localValue(const Person& person, const QDate& day)
{
    CalendarSyncValue value;
    // The status is stored apart from the details, so a day without details still carries it,
    // along with the default texts and minutes.
    value.status = person.availabilityOn(day);
    if (!person.details)
        return value;
    const auto found = person.details->constFind(dateKey(day));
    if (found == person.details->constEnd())
        return value;
    const DayDetails& details = found.value();
    value.provider = details.provider;
    value.location = details.location;
    value.hasHours = details.hasHours;
    value.notes = details.notes;
    value.startMinute = minuteOfDay(details.start);
    value.endMinute = minuteOfDay(details.end);
    return value;
}

CalendarSyncValue localValue(const Person& person, const QDateTime& instant)
{
    // The instant is turned into a local date first: near midnight its UTC date may be another
    // day.
    return localValue(person, instant.toLocalTime().date());
}

// Updates the status and the details separately, then rebuilds the details from the day's defaults
// rather than editing them in place. An empty value clears the day but must not lose its pay
// fields.
void CalendarSyncValue::apply(Person& person, const QDate& day) const
{
    const QString key = dateKey(day);
    if (status)
        person.days.insert(key, *status);
    else
        person.days.remove(key);
    if (!person.details)
        person.details.emplace();
    QMap<QString, DayDetails>& table = *person.details;
    const auto found = table.constFind(key);
    const std::optional<DayDetails> existing =
        found == table.constEnd() ? std::nullopt : std::optional<DayDetails>(found.value());

    DayDetails next = defaultDayDetails(day);
    // The pay fields are not part of the synchronised value, so they are carried over from the
    // existing entry; otherwise each download would erase them.
    if (existing) {
        next.amount = existing->amount;
        next.intermittent = existing->intermittent;
        next.payStatus = existing->payStatus;
    }
    // Clearing has three outcomes: no entry means none is created, an entry without pay data is
    // removed, and one with pay data is reset to defaults around it.
    if (*this == empty()) {
        if (!existing)
            return;
        if (!existing->amount && !existing->intermittent && !existing->payStatus)
            table.remove(key);
        else
            table.insert(key, next);
        return;
    }
    next.provider = provider;
    next.location = location;
    next.hasHours = hasHours;
    next.notes = notes;
    // Built from the date and the time, so 09:00 stays 09:00 on clock-change days.
    next.start = instantOfMinute(day, startMinute);
    // An end before the start stays on this day: 22:00 to 02:00 is stored with the earlier end,
    // and localValue() still reads back 1320 and 120.
    next.end = instantOfMinute(day, endMinute);
    // A slot inside the hour skipped in spring keeps its length.
    if (endMinute > startMinute && next.end <= next.start)
        next.end = next.start.addSecs(60 * (endMinute - startMinute));
    table.insert(key, next);
}

void CalendarSyncValue::apply(Person& person, const QDateTime& instant) const
{
    apply(person, instant.toLocalTime().date());
}

QJsonObject CalendarSyncValue::toJson() const
{
    QJsonObject object;
    if (status)
        object.insert("status"_L1, availabilityText(*status));
    object.insert("provider"_L1, provider);
    object.insert("location"_L1, location);
    object.insert("hasHours"_L1, hasHours);
    object.insert("startMinute"_L1, startMinute);
    object.insert("endMinute"_L1, endMinute);
    object.insert("notes"_L1, notes);
    return object;
}

std::optional<CalendarSyncValue> CalendarSyncValue::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    CalendarSyncValue value;
    const QJsonValue status = object.value("status"_L1);
    // Absent and unreadable are kept apart: an unknown status refuses the value, because reading
    // it as absent would make the day look cleared.
    if (!status.isUndefined() && !status.isNull()) {
        value.status = availabilityFromJson(status);
        if (!value.status)
            return std::nullopt;
    }
    const QJsonValue provider = object.value("provider"_L1);
    const QJsonValue location = object.value("location"_L1);
    const QJsonValue hasHours = object.value("hasHours"_L1);
    const QJsonValue notes = object.value("notes"_L1);
    // A missing key yields an undefined value, which wholeNumber() refuses. Minutes outside the
    // day are accepted here and become the start of the day in instantOfMinute().
    const auto startMinute = wholeNumber(object.value("startMinute"_L1));
    const auto endMinute = wholeNumber(object.value("endMinute"_L1));
    if (!provider.isString() || !location.isString() || !hasHours.isBool() || !notes.isString() || !startMinute
        || !endMinute)
        return std::nullopt;
    value.provider = provider.toString();
    value.location = location.toString();
    value.hasHours = hasHours.toBool();
    value.notes = notes.toString();
    value.startMinute = *startMinute;
    value.endMinute = *endMinute;
    return value;
}
