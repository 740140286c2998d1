#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// Instants are kept in the planning file as seconds since 2001-01-01 00:00:00 UTC.
double secondsSinceReferenceDate(const QDateTime& instant);
QDateTime dateFromReferenceSeconds(double seconds);

// Readers of one JSON value into a field. Each returns nothing on failure and
// then sets *error (when given) to a description naming the member.
namespace json {

// A required member: missing or null is a failure.
std::optional<QJsonValue> required(const QJsonObject& object, QLatin1StringView key, QString* error);
// An optional member: missing or null gives an absent value (`present` false).
bool present(const QJsonObject& object, QLatin1StringView key);

std::optional<QJsonObject> object(const QJsonValue& value, QLatin1StringView what, QString* error);
std::optional<QString> string(const QJsonValue& value, QLatin1StringView what, QString* error);
std::optional<bool> boolean(const QJsonValue& value, QLatin1StringView what, QString* error);
std::optional<double> number(const QJsonValue& value, QLatin1StringView what, QString* error);
std::optional<int> integer(const QJsonValue& value, QLatin1StringView what, QString* error);
std::optional<QUuid> uuid(const QJsonValue& value, QLatin1StringView what, QString* error);
std::optional<QDateTime> instant(const QJsonValue& value, QLatin1StringView what, QString* error);
std::optional<QByteArray> base64(const QJsonValue& value, QLatin1StringView what, QString* error);

// Convenience: the required member `key` of `object` read with one of the above.
std::optional<QString> requiredString(const QJsonObject& object, QLatin1StringView key, QString* error);
std::optional<bool> requiredBool(const QJsonObject& object, QLatin1StringView key, QString* error);
std::optional<double> requiredNumber(const QJsonObject& object, QLatin1StringView key, QString* error);
std::optional<int> requiredInteger(const QJsonObject& object, QLatin1StringView key, QString* error);
std::optional<QUuid> requiredUuid(const QJsonObject& object, QLatin1StringView key, QString* error);
std::optional<QDateTime> requiredInstant(const QJsonObject& object, QLatin1StringView key, QString* error);

} // namespace json
