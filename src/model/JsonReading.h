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

// While one exists on this thread, equal instants read share one conversion to
// local time (a planning repeats the same working hours on many days).
class InstantCacheScope
{
public:
    InstantCacheScope();
    ~InstantCacheScope();
    InstantCacheScope(const InstantCacheScope&) = delete;
    InstantCacheScope& operator=(const InstantCacheScope&) = delete;

private:
    bool m_owner = false;
};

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

// Reads the members of one record. Each getter gives a default value on failure
// and keeps the first failure, so a record reads as: get every field, then check
// ok() once.
class ObjectReader
{
public:
    ObjectReader(const QJsonValue& value, QLatin1StringView what, QString* error);

    bool ok() const { return m_ok; }
    const QJsonObject& object() const { return m_object; }
    void fail(const QString& description);

    QString string(QLatin1StringView key);
    bool boolean(QLatin1StringView key);
    double number(QLatin1StringView key);
    int integer(QLatin1StringView key);
    QUuid uuid(QLatin1StringView key);
    QDateTime instant(QLatin1StringView key);
    QJsonValue value(QLatin1StringView key);

    std::optional<QString> optionalString(QLatin1StringView key);
    std::optional<bool> optionalBoolean(QLatin1StringView key);
    std::optional<double> optionalNumber(QLatin1StringView key);
    std::optional<QByteArray> optionalBase64(QLatin1StringView key);
    std::optional<QJsonValue> optionalValue(QLatin1StringView key);

private:
    template <typename T, typename Read>
    T get(QLatin1StringView key, Read read);
    template <typename Read>
    auto getOptional(QLatin1StringView key, Read read) -> decltype(read(QJsonValue(), key, nullptr));

    QJsonObject m_object;
    QString* m_error;
    bool m_ok = true;
};

} // namespace json
