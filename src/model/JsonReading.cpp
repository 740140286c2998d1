// The reader of the planning file. The document is parsed and validated as a
// whole first (UTF-8, syntax, nesting), then the records are built from the
// parsed values with the file's own rules, member by member.
#include "model/JsonReading.h"

#include "model/Archive.h"
#include "text/Unicode.h"

#include <QHash>

#include <simdjson.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;
using namespace std::string_view_literals;
namespace dom = simdjson::dom;

// The public padding constant is a plain number, so users of the header need not include simdjson.
// If the library ever asks for more, the build stops here; otherwise parse() would let the parser
// read past the spare capacity it checked for.
static_assert(jsonReadingPadding >= qsizetype(simdjson::SIMDJSON_PADDING));

namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceDateMSecs = 978307200000LL;
// Far beyond any planning, well inside what QDateTime represents.
constexpr double maxSeconds = 1e13;

// Keyed by milliseconds since the Unix epoch. Null outside an InstantCacheScope, in which case
// dateFromReferenceSeconds converts directly. Being thread_local, it needs no lock.
thread_local QHash<qint64, QDateTime>* instantCache = nullptr;

// While one exists on this thread, equal instants read share one conversion to
// local time (a planning repeats the same working hours on many days).
class InstantCacheScope
{
public:
    InstantCacheScope()
    {
        // Only the outermost scope on a thread creates the cache and becomes its owner. A nested
        // scope finds it set, uses it, and leaves it alone on destruction.
        if (!instantCache) {
            instantCache = new QHash<qint64, QDateTime>();
            m_owner = true;
        }
    }
    ~InstantCacheScope()
    {
        if (m_owner) {
            delete instantCache;
            instantCache = nullptr;
        }
    }
    // A copy would carry m_owner along and delete the same hash twice.
    InstantCacheScope(const InstantCacheScope&) = delete;
    InstantCacheScope& operator=(const InstantCacheScope&) = delete;

private:
    bool m_owner = false;
};

// -1 for a byte outside the standard Base64 alphabet.
struct Base64Values
{
    signed char value[256];
    constexpr Base64Values() : value()
    {
        constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // Every byte starts as -1, and '=' keeps that value because it is not in the alphabet.
        // decodeBase64 relies on the negative sign both to detect foreign bytes and to refuse
        // padding in the middle of the text.
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
};
constexpr Base64Values base64Values;

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QLatin1StringView latin(std::string_view name)
{
    return QLatin1StringView(name.data(), qsizetype(name.size()));
}

// Both texts end up in one French sentence: the member name between the quotes and, after the
// verb, what was expected, article included.
QString typeError(QLatin1StringView what, const char* expected)
{
    return u"la valeur de « %1 » n’est pas %2."_s.arg(what, QString::fromUtf8(expected));
}

// The reading of one document: where its first failure is told, and the texts
// already met (a planning repeats the same client, place and notes on many days,
// so equal texts share one string).
class Reading
{
public:
    explicit Reading(QString* error) : m_error(error) {}

    // Returns false so that a reader can record the reason and stop in one expression. Each call
    // overwrites the previous text; the first failure is the one told because the readers stop as
    // soon as one returns false. A null error pointer just drops the text.
    bool fail(const QString& description)
    {
        if (m_error)
            *m_error = description;
        return false;
    }

    // The map keys are views into the strings held by the parser, not copies, so the parser must
    // outlive this object and must not parse again meanwhile. Texts over 200 bytes are converted
    // each time and never stored.
    QString sharedText(std::string_view utf8)
    {
        if (utf8.size() > 200)
            return text(utf8);
        auto it = m_texts.find(utf8);
        if (it == m_texts.end())
            it = m_texts.emplace(utf8, text(utf8)).first;
        return it->second;
    }

    // The view points into the parser's document and costs no copy. Use it for texts that are
    // checked or decoded at once, as uuid() and base64() do.
    bool string(dom::element value, QLatin1StringView what, std::string_view& out)
    {
        return value.get_string().get(out) == simdjson::SUCCESS || fail(typeError(what, "un texte"));
    }

    bool string(dom::element value, QLatin1StringView what, QString& out)
    {
        std::string_view utf8;
        if (!string(value, what, utf8))
            return false;
        out = sharedText(utf8);
        return true;
    }

    bool boolean(dom::element value, QLatin1StringView what, bool& out)
    {
        return value.get_bool().get(out) == simdjson::SUCCESS || fail(typeError(what, "un booléen"));
    }

    // simdjson also hands integers out as doubles here, so 450 and 450.0 are both accepted.
    bool number(dom::element value, QLatin1StringView what, double& out)
    {
        if (value.get_double().get(out) != simdjson::SUCCESS)
            return fail(typeError(what, "un nombre"));
        return std::isfinite(out) || fail(typeError(what, "un nombre fini"));
    }

    // Goes through number(), so 2024.0 is read as 2024 while 2024.5 is refused. The range is
    // checked before the cast because converting an out-of-range double to int is undefined; both
    // int limits are exact as doubles.
    bool integer(dom::element value, QLatin1StringView what, int& out)
    {
        double n = 0;
        if (!number(value, what, n))
            return false;
        if (n != std::floor(n) || n < double(std::numeric_limits<int>::min())
            || n > double(std::numeric_limits<int>::max()))
            return fail(typeError(what, "un nombre entier"));
        out = int(n);
        return true;
    }

    bool uuid(dom::element value, QLatin1StringView what, QUuid& out)
    {
        std::string_view id;
        if (!string(value, what, id))
            return false;
        // Checked by hand because QUuid::fromString also accepts other spellings, such as one in
        // braces. Only 36 characters pass: hexadecimal digits of either case, in groups of
        // 8-4-4-4-12, with dashes at indexes 8, 13, 18 and 23.
        bool wellFormed = id.size() == 36;
        for (std::size_t i = 0; wellFormed && i < 36; ++i) {
            const char c = id[i];
            wellFormed = (i == 8 || i == 13 || i == 18 || i == 23)
                ? c == '-'
                : (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        }
        if (!wellFormed)
            return fail(typeError(what, "un identifiant UUID"));
        out = QUuid::fromString(latin(id));
        return true;
    }

    bool instant(dom::element value, QLatin1StringView what, QDateTime& out)
    {
        double seconds = 0;
        if (!number(value, what, seconds))
            return false;
        // The bound comes before the conversion: 1e13 seconds make 1e16 milliseconds, which still
        // fit a qint64, so neither the rounding nor the addition of the reference date can
        // overflow.
        if (std::abs(seconds) > maxSeconds)
            return fail(typeError(what, "une date représentable"));
        out = dateFromReferenceSeconds(seconds);
        return true;
    }

    bool base64(dom::element value, QLatin1StringView what, QByteArray& out)
    {
        std::string_view encoded;
        if (!string(value, what, encoded))
            return false;
        // Decodes straight from the parser's string; the view is only needed during this call.
        auto decoded = decodeBase64(QByteArrayView(encoded.data(), qsizetype(encoded.size())));
        if (!decoded)
            return fail(typeError(what, "des données Base64 valides"));
        out = std::move(*decoded);
        return true;
    }

    bool object(dom::element value, QLatin1StringView what, dom::object& out)
    {
        return value.get_object().get(out) == simdjson::SUCCESS || fail(typeError(what, "un objet"));
    }

    bool array(dom::element value, QLatin1StringView what, dom::array& out)
    {
        return value.get_array().get(out) == simdjson::SUCCESS
            || fail(u"la valeur de « %1 » n’est pas une liste."_s.arg(what));
    }

private:
    // Not owned, and may be null when the caller wants no description.
    QString* m_error;
    std::unordered_map<std::string_view, QString> m_texts;
};

// The members of one record object that the record has, by their index in
// `names`. A repeated member counts as its last occurrence, and `null` as
// absent; other members are ignored.
template <std::size_t N>
class Members
{
public:
    // Both arguments are kept by reference. The name arrays are constants of this namespace, and
    // the Reading has to live as long as this object.
    Members(Reading& reading, const std::array<std::string_view, N>& names)
        : m_reading(reading), m_names(names)
    {
    }

    // Walks the object once and files each known member under its index, so the order of members
    // in the file does not matter. Nothing is converted here; the type of a member is checked when
    // it is read.
    bool open(dom::element value, QLatin1StringView what)
    {
        dom::object object;
        if (!m_reading.object(value, what, object))
            return false;
        for (const dom::key_value_pair member : object) {
            for (std::size_t i = 0; i < N; ++i) {
                if (member.key == m_names[i]) {
                    // Assigned on every occurrence, so the last one decides even when it is null:
                    // after {"name": "A", "name": null} the member counts as absent.
                    m_present[i] = !member.value.is_null();
                    m_values[i] = member.value;
                    break;
                }
            }
        }
        return true;
    }

    bool has(std::size_t i) const { return m_present[i]; }
    QLatin1StringView name(std::size_t i) const { return latin(m_names[i]); }

    // A required member, missing or null being a failure.
    bool value(std::size_t i, dom::element& out)
    {
        if (!m_present[i])
            return m_reading.fail(u"le membre obligatoire « %1 » manque."_s.arg(name(i)));
        out = m_values[i];
        return true;
    }

    // Reads a required member with one of Reading's readers.
    template <typename T>
    bool get(std::size_t i, T& out, bool (Reading::*read)(dom::element, QLatin1StringView, T&))
    {
        // T comes from the type of `out`, which also picks the overload: with a QString,
        // &Reading::string means the reader that fills a QString, not the one giving a view.
        dom::element member;
        return value(i, member) && (m_reading.*read)(member, name(i), out);
    }

    // Reads an optional member: absent leaves `out` empty.
    template <typename T>
    bool getOptional(std::size_t i, std::optional<T>& out,
                     bool (Reading::*read)(dom::element, QLatin1StringView, T&))
    {
        if (!m_present[i])
            return true;
        // Read into a local first, so `out` is still untouched when the reader fails.
        T v{};
        if (!(m_reading.*read)(m_values[i], name(i), v))
            return false;
        out = std::move(v);
        return true;
    }

    // Meaningful only when has(i) is true; otherwise the element is a default one tied to no
    // document. Callers test has() first.
    dom::element raw(std::size_t i) const { return m_values[i]; }

private:
    Reading& m_reading;
    const std::array<std::string_view, N>& m_names;
    std::array<dom::element, N> m_values{};
    std::array<bool, N> m_present{};
};

// The three usual texts are compared as bytes, which avoids building a QString for each day of
// each person. Any other text goes to availabilityFromStoredText, whose own description becomes
// the error.
bool readAvailability(Reading& reading, dom::element value, Availability& out)
{
    std::string_view stored;
    if (value.get_string().get(stored) != simdjson::SUCCESS)
        return reading.fail(u"une disponibilité n’est pas un texte."_s);
    // The stored texts as written, before the general comparison.
    if (stored == "Disponible"sv) {
        out = Availability::available;
        return true;
    }
    if (stored == "Option"sv) {
        out = Availability::tentative;
        return true;
    }
    if (stored == "Indisponible"sv) {
        out = Availability::unavailable;
        return true;
    }
    QString description;
    const auto availability = availabilityFromStoredText(text(stored), &description);
    if (!availability)
        return reading.fail(description);
    out = *availability;
    return true;
}

constexpr std::array<std::pair<std::string_view, PayStatus>, 3> storedPayStatuses{
    {{"À facturer"sv, PayStatus::toInvoice}, {"Facturé"sv, PayStatus::invoiced}, {"Payé"sv, PayStatus::paid}}};

// Tries the exact stored texts first, then the more general payStatusFromText. A value that is not
// a text ends in the same failure as an unknown status. Callers handle an absent member
// themselves, since it is not an error.
bool readPayStatus(Reading& reading, dom::element value, std::optional<PayStatus>& out)
{
    std::string_view stored;
    if (value.get_string().get(stored) == simdjson::SUCCESS) {
        for (const auto& [storedText, status] : storedPayStatuses) {
            if (stored == storedText) {
                out = status;
                return true;
            }
        }
        out = payStatusFromText(text(stored));
        if (out)
            return true;
    }
    return reading.fail(u"statut de paiement inconnu : "_s + text(stored));
}

// The order matters: the enum in readDayDetails indexes this array.
constexpr std::array dayDetailsMembers{"provider"sv, "location"sv, "hasHours"sv, "start"sv, "end"sv,
                                       "notes"sv, "amount"sv, "intermittent"sv, "payStatus"sv};

bool readDayDetails(Reading& reading, dom::element value, DayDetails& details)
{
    // Positions in dayDetailsMembers, in the same order. A new member must be inserted at the same
    // place in both, or values would be read under the wrong name. The other record readers follow
    // the same pattern.
    enum { Provider, Location, HasHours, Start, End, Notes, Amount, Intermittent, Status };
    Members members(reading, dayDetailsMembers);
    // The chain stops at the first reader that fails, so the error names the first bad member in
    // this order, not in file order. The amount, the intermittent flag and the pay status may be
    // missing; the rest are required.
    return members.open(value, "details"_L1)
        && members.get(Provider, details.provider, &Reading::string)
        && members.get(Location, details.location, &Reading::string)
        && members.get(HasHours, details.hasHours, &Reading::boolean)
        && members.get(Start, details.start, &Reading::instant)
        && members.get(End, details.end, &Reading::instant)
        && members.get(Notes, details.notes, &Reading::string)
        && members.getOptional(Amount, details.amount, &Reading::number)
        && members.getOptional(Intermittent, details.intermittent, &Reading::boolean)
        && (!members.has(Status) || readPayStatus(reading, members.raw(Status), details.payStatus));
}

constexpr std::array personMembers{"id"sv, "name"sv, "role"sv, "email"sv, "phone"sv,
                                   "photo"sv, "days"sv, "details"sv};

bool readPerson(Reading& reading, dom::element value, Person& person)
{
    enum { Id, Name, Role, Email, Phone, Photo, Days, Details };
    Members members(reading, personMembers);
    // `days` must be present, though it may be an empty object. It is only located in the chain
    // below and read afterwards, because its keys are data rather than fixed names.
    dom::element daysValue;
    if (!members.open(value, "people"_L1) || !members.get(Id, person.id, &Reading::uuid)
        || !members.get(Name, person.name, &Reading::string) || !members.get(Role, person.role, &Reading::string)
        || !members.get(Email, person.email, &Reading::string)
        || !members.get(Phone, person.phone, &Reading::string)
        || !members.getOptional(Photo, person.photo, &Reading::base64) || !members.value(Days, daysValue))
        return false;

    // Built in key order and handed over whole; a repeated key keeps its last value.
    dom::object days;
    if (!reading.object(daysValue, "days"_L1, days))
        return false;
    std::map<QString, Availability> dayMap;
    for (const dom::key_value_pair day : days) {
        Availability availability;
        if (!readAvailability(reading, day.value, availability))
            return false;
        // The hint says that the new key belongs at the end. With days sorted in the file each
        // insertion takes constant time; an unsorted file still gives a correct map, only more
        // slowly.
        dayMap.insert_or_assign(dayMap.end(), text(day.key), availability);
    }
    person.days = QMap<QString, Availability>(std::move(dayMap));

    // Details are optional: without them person.details stays as the caller's Person had it. Their
    // keys are not compared with those of `days`.
    if (members.has(Details)) {
        dom::object details;
        if (!reading.object(members.raw(Details), "details"_L1, details))
            return false;
        std::map<QString, DayDetails> detailMap;
        for (const dom::key_value_pair day : details) {
            DayDetails dayDetails;
            if (!readDayDetails(reading, day.value, dayDetails))
                return false;
            // Same hinted insertion as for the days; the record is moved because it is not needed
            // after this.
            detailMap.insert_or_assign(detailMap.end(), text(day.key), std::move(dayDetails));
        }
        person.details = QMap<QString, DayDetails>(std::move(detailMap));
    }
    return true;
}

constexpr std::array missionMembers{"id"sv, "title"sv, "location"sv, "start"sv, "end"sv, "crew"sv, "notes"sv};

bool readMission(Reading& reading, dom::element value, Mission& mission)
{
    enum { Id, Title, Location, Start, End, Crew, Notes };
    Members members(reading, missionMembers);
    dom::element crewValue;
    dom::array crew;
    // The crew is only located in the chain and must turn out to be an array at its end; an empty
    // array is accepted.
    if (!members.open(value, "missions"_L1) || !members.get(Id, mission.id, &Reading::uuid)
        || !members.get(Title, mission.title, &Reading::string)
        || !members.get(Location, mission.location, &Reading::string)
        || !members.get(Start, mission.start, &Reading::instant) || !members.get(End, mission.end, &Reading::instant)
        || !members.value(Crew, crewValue) || !members.get(Notes, mission.notes, &Reading::string)
        || !reading.array(crewValue, "crew"_L1, crew))
        return false;
    mission.crew.reserve(qsizetype(crew.size()));
    // Each entry must be a well-formed UUID, and one bad entry fails the whole mission. The ids
    // are not looked up among the people here, and duplicates are kept in file order.
    for (const dom::element member : crew) {
        QUuid id;
        if (!reading.uuid(member, "crew"_L1, id))
            return false;
        mission.crew.append(id);
    }
    return true;
}

constexpr std::array clientMembers{"id"sv, "name"sv, "email"sv, "phone"sv, "notes"sv,
                                   "dailyRate"sv, "logo"sv, "tiimeName"sv};

// The daily rate, logo and tiimeName may be missing or null and then stay empty. The email, phone
// and notes have to be there, even if only as empty texts.
bool readClient(Reading& reading, dom::element value, Client& client)
{
    enum { Id, Name, Email, Phone, Notes, DailyRate, Logo, TiimeName };
    Members members(reading, clientMembers);
    return members.open(value, "clients"_L1) && members.get(Id, client.id, &Reading::uuid)
        && members.get(Name, client.name, &Reading::string) && members.get(Email, client.email, &Reading::string)
        && members.get(Phone, client.phone, &Reading::string) && members.get(Notes, client.notes, &Reading::string)
        && members.getOptional(DailyRate, client.dailyRate, &Reading::number)
        && members.getOptional(Logo, client.logo, &Reading::base64)
        && members.getOptional(TiimeName, client.tiimeName, &Reading::string);
}

constexpr std::array yearRevenueMembers{"id"sv, "year"sv, "ht"sv, "ttc"sv};

// The year goes through the integer reader, so a fraction is refused, while both amounts accept
// any finite number.
bool readYearRevenue(Reading& reading, dom::element value, YearRevenue& revenue)
{
    enum { Id, Year, Ht, Ttc };
    Members members(reading, yearRevenueMembers);
    return members.open(value, "revenueHistory"_L1) && members.get(Id, revenue.id, &Reading::uuid)
        && members.get(Year, revenue.year, &Reading::integer) && members.get(Ht, revenue.ht, &Reading::number)
        && members.get(Ttc, revenue.ttc, &Reading::number);
}

constexpr std::array expenseMembers{"id"sv, "name"sv, "amount"sv, "kind"sv};

bool readExpense(Reading& reading, dom::element value, Expense& expense)
{
    enum { Id, Name, Amount, Kind };
    Members members(reading, expenseMembers);
    QString kindText;
    if (!members.open(value, "expenses"_L1) || !members.get(Id, expense.id, &Reading::uuid)
        || !members.get(Name, expense.name, &Reading::string) || !members.get(Amount, expense.amount, &Reading::number)
        || !members.get(Kind, kindText, &Reading::string))
        return false;
    // The kind is stored as text and mapped here. An unknown text is a failure instead of falling
    // back to the default kind, which would silently change the record.
    const auto kind = expenseKindFromText(kindText);
    if (!kind)
        return reading.fail(u"type de dépense inconnu : "_s + kindText);
    expense.kind = *kind;
    return true;
}

constexpr std::array invoiceMembers{"id"sv, "number"sv, "date"sv, "title"sv, "client"sv, "ht"sv, "ttc"sv, "paid"sv};

// Unlike the other records with an id, an invoice keeps it as plain text, so no UUID shape is
// required. All eight members are required.
bool readInvoice(Reading& reading, dom::element value, TiimeInvoice& invoice)
{
    enum { Id, Number, Date, Title, ClientName, Ht, Ttc, Paid };
    Members members(reading, invoiceMembers);
    return members.open(value, "invoices"_L1) && members.get(Id, invoice.id, &Reading::string)
        && members.get(Number, invoice.number, &Reading::string)
        && members.get(Date, invoice.date, &Reading::instant) && members.get(Title, invoice.title, &Reading::string)
        && members.get(ClientName, invoice.client, &Reading::string)
        && members.get(Ht, invoice.ht, &Reading::number) && members.get(Ttc, invoice.ttc, &Reading::number)
        && members.get(Paid, invoice.paid, &Reading::boolean);
}

template <typename T>
bool readList(Reading& reading, dom::element value, QLatin1StringView what, QList<T>& list,
              bool (*readRecord)(Reading&, dom::element, T&))
{
    dom::array array;
    if (!reading.array(value, what, array))
        return false;
    // simdjson caps the size it reports for very large arrays, so it serves only as a hint for the
    // allocation; the loop below visits all elements regardless.
    list.reserve(qsizetype(array.size()));
    for (const dom::element element : array) {
        // A new record for each element, so an optional member missing from this one cannot keep
        // the value of the element before it.
        T record;
        if (!readRecord(reading, element, record))
            return false;
        // After a failure the list still holds the records read so far. Archive::fromJson then
        // drops the whole archive, so a partial list never reaches its caller.
        list.append(std::move(record));
    }
    return true;
}

template <typename T, std::size_t N>
bool readOptionalList(Reading& reading, Members<N>& members, std::size_t i, std::optional<QList<T>>& into,
                      bool (*readRecord)(Reading&, dom::element, T&))
{
    // Keeps two cases apart: a missing or null list leaves the optional empty, whereas [] gives a
    // list with no records.
    if (!members.has(i))
        return true;
    into.emplace();
    return readList(reading, members.raw(i), members.name(i), *into, readRecord);
}

QString parseFailure(simdjson::error_code code)
{
    // Codes that mean the same to the user share one text, and any code not listed gets the
    // general one.
    switch (code) {
    case simdjson::EMPTY: return u"il est vide"_s;
    case simdjson::UTF8_ERROR: return u"texte UTF-8 invalide"_s;
    case simdjson::DEPTH_ERROR: return u"imbrication trop profonde"_s;
    case simdjson::STRING_ERROR:
    case simdjson::UNESCAPED_CHARS:
    case simdjson::UNCLOSED_STRING: return u"texte mal formé"_s;
    case simdjson::NUMBER_ERROR:
    case simdjson::NUMBER_OUT_OF_RANGE: return u"nombre mal formé ou hors limites"_s;
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
    case simdjson::TAPE_ERROR: return u"structure mal formée"_s;
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC: return u"document trop grand"_s;
    // The alert speaks French: the parser's own words are English.
    default: return u"erreur de lecture"_s;
    }
}

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The \uXXXX escape at `p` (pointing at the backslash), or -1.
int escapedUnit(const char* p, const char* end)
{
    // A full escape takes six bytes: the backslash, the u and four digits. The length test comes
    // first so that p[1] and the digits are never read beyond the end.
    if (end - p < 6 || p[1] != 'u')
        return -1;
    bool ok = false;
    const int unit = QByteArrayView(p + 2, 4).toInt(&ok, 16);
    return ok ? unit : -1;
}

// Valid JSON that the parser refuses but that other writers produce: integers
// beyond 64 bits (given a fraction, they read as the nearest double) and lone
// surrogate escapes (a text with one is written back with U+FFFD, so they are
// read as that). Nothing when the document has neither.
std::optional<QByteArray> withWideNumbersAndLoneSurrogates(QByteArrayView document)
{
    QByteArray out;
    out.reserve(document.size() + jsonReadingPadding);
    bool changed = false;
    const char* p = document.data();
    const char* const end = p + document.size();
    // A small scanner with three cases: strings, numbers, and everything else copied byte by byte.
    // Strings must be recognised as such so that digits inside them are not taken for numbers.
    while (p < end) {
        if (*p == '"') {
            // `start` marks the beginning of the part not yet copied, so an ordinary string is
            // appended in one go at its closing quote.
            const char* start = p++;
            while (p < end && *p != '"') {
                if (*p != '\\') {
                    ++p;
                    continue;
                }
                const int unit = escapedUnit(p, end);
                if (unit >= 0 && isHighSurrogate(unsigned(unit)) && isLowSurrogate(unsigned(escapedUnit(p + 6, end)))) {
                    p += 12;
                } else if (unit >= 0 && (isHighSurrogate(unsigned(unit)) || isLowSurrogate(unsigned(unit)))) {
                    out.append(start, p - start).append("\\uFFFD");
                    p += 6;
                    start = p;
                    changed = true;
                } else {
                    p += 2;
                }
            }
            // Takes the closing quote along. When the string is never closed, p is brought back to
            // the end and the remainder is copied as it is, leaving the parser to refuse it.
            p = std::min(p + 1, end);
            out.append(start, p - start);
        } else if (*p == '-' || (*p >= '0' && *p <= '9')) {
            const char* start = p;
            int digits = 0;
            bool whole = true;
            for (; p < end && (*p == '-' || *p == '+' || *p == '.' || *p == 'e' || *p == 'E' || (*p >= '0' && *p <= '9'));
                 ++p) {
                // `digits` counts every digit of the token. `whole` turns false at a point, an
                // exponent or a plus sign, since such a number is already read as a double.
                digits += *p >= '0' && *p <= '9';
                whole = whole && (*p == '-' || (*p >= '0' && *p <= '9'));
            }
            out.append(start, p - start);
            // Up to 18 digits always fit in 64 bits. A longer integer, say
            // 123456789012345678901234, gets ".0" and so is read as a double. Some 19-digit
            // integers would have fitted, but Reading takes numbers as doubles anyway.
            if (whole && digits > 18) {
                out.append(".0");
                changed = true;
            }
        } else {
            out.append(*p++);
        }
    }
    // Tells parse() that a second attempt would see the same text and fail in the same way.
    if (!changed)
        return std::nullopt;
    return out;
}

// Parses the whole document, in place when the buffer has the spare capacity
// the parser reads ahead into.
simdjson::error_code parse(dom::parser& parser, const QByteArray& document, dom::element& root)
{
    QByteArrayView bytes(document);
    // Measured on the whole array. Skipping a byte order mark moves only the start of the view,
    // not its end, so the spare bytes behind it remain the same.
    const bool padded = document.capacity() - document.size() >= jsonReadingPadding;
    // A byte order mark is no part of the document.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // The false tells simdjson not to make its own padded copy, which is allowed only when the
    // spare capacity is there. Otherwise the text is copied into a padded_string; that may be a
    // temporary, as the parser keeps the parsed values itself.
    auto code = padded ? parser.parse(bytes.data(), std::size_t(bytes.size()), false).get(root)
                       : parser.parse(simdjson::padded_string(bytes.data(), std::size_t(bytes.size()))).get(root);
    // The rewriting pass costs a scan and a copy of the document, so it runs only after the two
    // errors that its changes can cure.
    if (code == simdjson::NUMBER_ERROR || code == simdjson::STRING_ERROR) {
        if (const auto widened = withWideNumbersAndLoneSurrogates(bytes)) {
            const simdjson::padded_string copy(widened->constData(), std::size_t(widened->size()));
            if (parser.parse(copy).get(root) == simdjson::SUCCESS)
                return simdjson::SUCCESS;
        }
    }
    // Still the error of the first attempt, even if the rewritten text failed for another reason.
    return code;
}

constexpr std::array archiveMembers{"people"sv, "missions"sv, "clients"sv, "revenueHistory"sv, "expenses"sv,
                                    "invoices"sv};

} // namespace

double secondsSinceReferenceDate(const QDateTime& instant)
{
    // The subtraction is done on whole milliseconds and only the result becomes a fraction: one
    // and a half seconds after the reference date gives 1500, then 1.5.
    return double(instant.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0;
}

QDateTime dateFromReferenceSeconds(double seconds)
{
    // Rounded to the nearest millisecond, because decimal fractions are rarely exact as doubles
    // and truncation could lose one. 0.5 gives 500 + 978307200000 = 978307200500. The caller keeps
    // `seconds` in range, as Reading::instant does.
    const qint64 msecs = qint64(std::llround(seconds * 1000.0)) + referenceDateMSecs;
    if (!instantCache)
        return QDateTime::fromMSecsSinceEpoch(msecs);
    // Looked up by the rounded milliseconds, so values differing by less than that can share an
    // entry. The conversion to local time happens only on a miss.
    auto it = instantCache->constFind(msecs);
    if (it == instantCache->constEnd())
        it = instantCache->insert(msecs, QDateTime::fromMSecsSinceEpoch(msecs));
    return *it;
}

std::optional<QByteArray> decodeBase64(QByteArrayView text)
{
    const qsizetype size = text.size();
    // Every group has four characters, padding included. An empty text passes and gives an empty
    // array, which is not the same as nothing.
    if (size % 4 != 0)
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    // Padding: one or two '=' closing the last group, nowhere else.
    qsizetype padding = 0;
    // size is a multiple of 4 and not zero here, so size - 2 is a valid index.
    if (size > 0 && in[size - 1] == '=')
        padding = in[size - 2] == '=' ? 2 : 1;
    // "TWE=" has 4 characters and one '=', so 3 - 1 = 2 bytes; "TQ==" gives 1. The bytes start
    // uninitialized because the code below fills each one, and the array is dropped if the text is
    // invalid.
    QByteArray decoded(size / 4 * 3 - padding, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(decoded.data());
    // A padded last group is left to the code after the loop, since its '=' would count as invalid
    // here.
    const qsizetype fullGroups = padding ? size / 4 - 1 : size / 4;
    int invalid = 0;
    for (qsizetype g = 0; g < fullGroups; ++g, in += 4, out += 3) {
        const int a = base64Values.value[in[0]], b = base64Values.value[in[1]];
        const int c = base64Values.value[in[2]], d = base64Values.value[in[3]];
        // Valid values are 0 to 63, so the OR turns negative only if some lookup gave -1. One test
        // after the loop then replaces a branch for every group.
        invalid |= a | b | c | d;
        // Four 6-bit values make three bytes: "TWFu" gives 19, 22, 5 and 46, together 0x4D616E,
        // the bytes of "Man". The casts to unsigned keep the shift of a -1 defined; its result is
        // thrown away later.
        const unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d);
        out[0] = static_cast<unsigned char>(v >> 16);
        out[1] = static_cast<unsigned char>(v >> 8);
        out[2] = static_cast<unsigned char>(v);
    }
    if (padding) {
        const int a = base64Values.value[in[0]], b = base64Values.value[in[1]];
        // With a single '=' the third character carries data and is checked like the others. With
        // two it is itself padding, so 0 stands in to keep it from being marked invalid.
        const int c = padding == 1 ? base64Values.value[in[2]] : 0;
        invalid |= a | b | c;
        const unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6);
        out[0] = static_cast<unsigned char>(v >> 16);
        if (padding == 1)
            out[1] = static_cast<unsigned char>(v >> 8);
    }
    if (invalid < 0)
        return std::nullopt;
    return decoded;
}

std::optional<Archive> Archive::fromJson(const QByteArray& document, QString* error)
{
    // Owns the parsed values and strings. It is declared first so that it outlives the elements,
    // the Members and the text map of Reading, which all refer to it.
    dom::parser parser;
    dom::element root;
    // Success is code 0, so the branch is taken on failure only. Syntax errors are worded here;
    // errors in the content come from Reading.
    if (const auto code = parse(parser, document, root)) {
        if (error)
            *error = u"le fichier n’est pas un document JSON valide (%1)."_s.arg(parseFailure(code));
        return std::nullopt;
    }
    Reading reading(error);
    if (!root.is_object()) {
        reading.fail(u"le document n’est pas un objet JSON."_s);
        return std::nullopt;
    }
    // It needs a name: an unnamed temporary would be destroyed at once, and the instants below
    // would be read without a shared cache.
    const InstantCacheScope sharedInstants;
    enum { People, Missions, Clients, RevenueHistory, Expenses, Invoices };
    Members members(reading, archiveMembers);
    Archive archive;
    dom::element people, missions;
    // People and missions are required, null counting as missing, while the four other lists are
    // optional. The first failure abandons the archive, so the caller gets either a complete one
    // or nothing.
    if (!members.open(root, "document"_L1) || !members.value(People, people)
        || !readList(reading, people, "people"_L1, archive.people, readPerson) || !members.value(Missions, missions)
        || !readList(reading, missions, "missions"_L1, archive.missions, readMission)
        || !readOptionalList(reading, members, Clients, archive.clients, readClient)
        || !readOptionalList(reading, members, RevenueHistory, archive.revenueHistory, readYearRevenue)
        || !readOptionalList(reading, members, Expenses, archive.expenses, readExpense)
        || !readOptionalList(reading, members, Invoices, archive.invoices, readInvoice))
        return std::nullopt;
    return archive;
}
