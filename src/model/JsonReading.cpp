#include "model/JsonReading.h"

#include <QHash>

#include <cmath>

namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceDateMSecs = 978307200000LL;
// Far beyond any planning, well inside what QDateTime represents.
constexpr double maxSeconds = 1e13;

void setError(QString* error, const QString& description)
{
    if (error)
        *error = description;
}

QString typeError(QLatin1StringView what, const char* expected)
{
    return QStringLiteral("la valeur de « %1 » n’est pas %2.").arg(what, QString::fromUtf8(expected));
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

thread_local QHash<qint64, QDateTime>* instantCache = nullptr;

} // namespace

InstantCacheScope::InstantCacheScope()
{
    // A nested scope shares the outer one's cache.
    if (!instantCache) {
        instantCache = new QHash<qint64, QDateTime>();
        m_owner = true;
    }
}

InstantCacheScope::~InstantCacheScope()
{
    if (m_owner) {
        delete instantCache;
        instantCache = nullptr;
    }
}

double secondsSinceReferenceDate(const QDateTime& instant)
{
    return double(instant.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0;
}

QDateTime dateFromReferenceSeconds(double seconds)
{
    const qint64 msecs = qint64(std::llround(seconds * 1000.0)) + referenceDateMSecs;
    if (!instantCache)
        return QDateTime::fromMSecsSinceEpoch(msecs);
    auto it = instantCache->constFind(msecs);
    if (it == instantCache->constEnd())
        it = instantCache->insert(msecs, QDateTime::fromMSecsSinceEpoch(msecs));
    return *it;
}

namespace json {

std::optional<QJsonValue> required(const QJsonObject& object, QLatin1StringView key, QString* error)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd() || it->isNull()) {
        setError(error, QStringLiteral("le membre obligatoire « %1 » manque.").arg(key));
        return std::nullopt;
    }
    return it.value();
}

bool present(const QJsonObject& object, QLatin1StringView key)
{
    const auto it = object.constFind(key);
    return it != object.constEnd() && !it->isNull();
}

std::optional<QJsonObject> object(const QJsonValue& value, QLatin1StringView what, QString* error)
{
    if (!value.isObject()) {
        setError(error, typeError(what, "un objet"));
        return std::nullopt;
    }
    return value.toObject();
}

std::optional<QString> string(const QJsonValue& value, QLatin1StringView what, QString* error)
{
    if (!value.isString()) {
        setError(error, typeError(what, "un texte"));
        return std::nullopt;
    }
    return value.toString();
}

std::optional<bool> boolean(const QJsonValue& value, QLatin1StringView what, QString* error)
{
    if (!value.isBool()) {
        setError(error, typeError(what, "un booléen"));
        return std::nullopt;
    }
    return value.toBool();
}

std::optional<double> number(const QJsonValue& value, QLatin1StringView what, QString* error)
{
    if (!value.isDouble()) {
        setError(error, typeError(what, "un nombre"));
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number)) {
        setError(error, typeError(what, "un nombre fini"));
        return std::nullopt;
    }
    return number;
}

std::optional<int> integer(const QJsonValue& value, QLatin1StringView what, QString* error)
{
    const auto n = number(value, what, error);
    if (!n)
        return std::nullopt;
    if (*n != std::floor(*n) || *n < double(std::numeric_limits<int>::min())
        || *n > double(std::numeric_limits<int>::max())) {
        setError(error, typeError(what, "un nombre entier"));
        return std::nullopt;
    }
    return int(*n);
}

std::optional<QUuid> uuid(const QJsonValue& value, QLatin1StringView what, QString* error)
{
    const auto text = string(value, what, error);
    if (!text)
        return std::nullopt;
    bool wellFormed = text->size() == 36;
    for (qsizetype i = 0; wellFormed && i < 36; ++i) {
        const QChar c = text->at(i);
        wellFormed = (i == 8 || i == 13 || i == 18 || i == 23) ? c == u'-' : isHex(c);
    }
    const QUuid id = wellFormed ? QUuid::fromString(*text) : QUuid();
    if (!wellFormed || (id.isNull() && *text != QLatin1StringView("00000000-0000-0000-0000-000000000000"))) {
        setError(error, typeError(what, "un identifiant UUID"));
        return std::nullopt;
    }
    return id;
}

std::optional<QDateTime> instant(const QJsonValue& value, QLatin1StringView what, QString* error)
{
    const auto seconds = number(value, what, error);
    if (!seconds)
        return std::nullopt;
    if (std::abs(*seconds) > maxSeconds) {
        setError(error, typeError(what, "une date représentable"));
        return std::nullopt;
    }
    return dateFromReferenceSeconds(*seconds);
}

std::optional<QByteArray> base64(const QJsonValue& value, QLatin1StringView what, QString* error)
{
    const auto text = string(value, what, error);
    if (!text)
        return std::nullopt;
    // A character beyond Latin-1 becomes '?', which the strict decoding rejects.
    const QByteArray latin = text->toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(
        latin, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (latin.size() % 4 != 0 || !decoded) {
        setError(error, typeError(what, "des données Base64 valides"));
        return std::nullopt;
    }
    return *decoded;
}

std::optional<QString> requiredString(const QJsonObject& object, QLatin1StringView key, QString* error)
{
    const auto value = required(object, key, error);
    return value ? string(*value, key, error) : std::nullopt;
}

std::optional<bool> requiredBool(const QJsonObject& object, QLatin1StringView key, QString* error)
{
    const auto value = required(object, key, error);
    return value ? boolean(*value, key, error) : std::nullopt;
}

std::optional<double> requiredNumber(const QJsonObject& object, QLatin1StringView key, QString* error)
{
    const auto value = required(object, key, error);
    return value ? number(*value, key, error) : std::nullopt;
}

std::optional<int> requiredInteger(const QJsonObject& object, QLatin1StringView key, QString* error)
{
    const auto value = required(object, key, error);
    return value ? integer(*value, key, error) : std::nullopt;
}

std::optional<QUuid> requiredUuid(const QJsonObject& object, QLatin1StringView key, QString* error)
{
    const auto value = required(object, key, error);
    return value ? uuid(*value, key, error) : std::nullopt;
}

std::optional<QDateTime> requiredInstant(const QJsonObject& object, QLatin1StringView key, QString* error)
{
    const auto value = required(object, key, error);
    return value ? instant(*value, key, error) : std::nullopt;
}

ObjectReader::ObjectReader(const QJsonValue& value, QLatin1StringView what, QString* error)
    : m_error(error)
{
    if (const auto o = json::object(value, what, error))
        m_object = *o;
    else
        m_ok = false;
}

void ObjectReader::fail(const QString& description)
{
    if (m_ok)
        setError(m_error, description);
    m_ok = false;
}

template <typename T, typename Read>
T ObjectReader::get(QLatin1StringView key, Read read)
{
    if (!m_ok)
        return T();
    QString* error = m_error;
    const auto member = required(m_object, key, error);
    const auto result = member ? read(*member, key, error) : std::nullopt;
    if (!result) {
        m_ok = false;
        return T();
    }
    return *result;
}

template <typename Read>
auto ObjectReader::getOptional(QLatin1StringView key, Read read) -> decltype(read(QJsonValue(), key, nullptr))
{
    if (!m_ok || !present(m_object, key))
        return std::nullopt;
    auto result = read(m_object.value(key), key, m_error);
    if (!result)
        m_ok = false;
    return result;
}

QString ObjectReader::string(QLatin1StringView key) { return get<QString>(key, json::string); }
bool ObjectReader::boolean(QLatin1StringView key) { return get<bool>(key, json::boolean); }
double ObjectReader::number(QLatin1StringView key) { return get<double>(key, json::number); }
int ObjectReader::integer(QLatin1StringView key) { return get<int>(key, json::integer); }
QUuid ObjectReader::uuid(QLatin1StringView key) { return get<QUuid>(key, json::uuid); }
QDateTime ObjectReader::instant(QLatin1StringView key) { return get<QDateTime>(key, json::instant); }

QJsonValue ObjectReader::value(QLatin1StringView key)
{
    return get<QJsonValue>(key, [](const QJsonValue& v, QLatin1StringView, QString*) {
        return std::optional<QJsonValue>(v);
    });
}

std::optional<QString> ObjectReader::optionalString(QLatin1StringView key) { return getOptional(key, json::string); }
std::optional<bool> ObjectReader::optionalBoolean(QLatin1StringView key) { return getOptional(key, json::boolean); }
std::optional<double> ObjectReader::optionalNumber(QLatin1StringView key) { return getOptional(key, json::number); }
std::optional<QByteArray> ObjectReader::optionalBase64(QLatin1StringView key) { return getOptional(key, json::base64); }

std::optional<QJsonValue> ObjectReader::optionalValue(QLatin1StringView key)
{
    if (!m_ok || !present(m_object, key))
        return std::nullopt;
    return m_object.value(key);
}

} // namespace json
