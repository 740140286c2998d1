#include "model/JsonWriter.h"

#include "model/JsonReading.h"

#include <charconv>
#include <cstring>
#include <cmath>

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";
constexpr char base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters for each 12 bits of input.
struct Base64Pairs
{
    char pairs[4096][2];
    constexpr Base64Pairs() : pairs()
    {
        for (int i = 0; i < 4096; ++i) {
            pairs[i][0] = base64Alphabet[i >> 6];
            pairs[i][1] = base64Alphabet[i & 63];
        }
    }
};
constexpr Base64Pairs base64Pairs;

} // namespace

JsonWriter::JsonWriter(qsizetype reserve)
{
    m_out.resize(std::max<qsizetype>(reserve, 256));
}

char* JsonWriter::room(qsizetype n)
{
    if (m_size + n > m_out.size())
        m_out.resize(std::max(m_out.size() * 2, m_size + n));
    return m_out.data() + m_size;
}

void JsonWriter::raw(const char* text, qsizetype n)
{
    char* p = room(n);
    std::memcpy(p, text, size_t(n));
    m_size += n;
}

void JsonWriter::raw(char c)
{
    *room(1) = c;
    ++m_size;
}

void JsonWriter::separate()
{
    if (m_needComma)
        raw(',');
    m_needComma = true;
}

void JsonWriter::fail(const QString& description)
{
    if (m_error.isEmpty())
        m_error = description;
}

void JsonWriter::beginObject()
{
    separate();
    raw('{');
    m_needComma = false;
}

void JsonWriter::endObject()
{
    raw('}');
    m_needComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    raw('[');
    m_needComma = false;
}

void JsonWriter::endArray()
{
    raw(']');
    m_needComma = true;
}

void JsonWriter::key(QLatin1StringView name)
{
    separate();
    raw('"');
    raw(name.data(), name.size());
    raw("\":", 2);
    m_needComma = false;
}

void JsonWriter::key(const QString& name)
{
    value(name);
    raw(':');
    m_needComma = false;
}

void JsonWriter::value(const QString& text)
{
    separate();
    // Worst case: every unit written as a six-byte escape.
    char* p = room(text.size() * 6 + 2);
    *p++ = '"';
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = s + text.size();
    while (s < end) {
        char32_t c = *s++;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                *p++ = char(c);
                continue;
            }
            *p++ = '\\';
            switch (c) {
            case '"': *p++ = '"'; break;
            case '\\': *p++ = '\\'; break;
            case '\n': *p++ = 'n'; break;
            case '\r': *p++ = 'r'; break;
            case '\t': *p++ = 't'; break;
            case '\b': *p++ = 'b'; break;
            case '\f': *p++ = 'f'; break;
            default:
                *p++ = 'u';
                *p++ = '0';
                *p++ = '0';
                *p++ = hexDigits[c >> 4];
                *p++ = hexDigits[c & 0xF];
            }
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && s < end && *s >= 0xDC00 && *s <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*s++ - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    *p++ = '"';
    commit(p);
}

void JsonWriter::value(bool flag)
{
    separate();
    if (flag)
        raw("true", 4);
    else
        raw("false", 5);
}

void JsonWriter::value(int number)
{
    separate();
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    raw(buffer, result.ptr - buffer);
}

void JsonWriter::value(double number)
{
    separate();
    if (!std::isfinite(number)) {
        fail(QStringLiteral("un montant n’est pas un nombre fini (%1).").arg(number));
        raw('0');
        return;
    }
    char buffer[32];
    // Whole numbers (most amounts and instants) take the cheaper integer path;
    // both give the shortest text that reads back to the same double.
    if (number == std::trunc(number) && std::abs(number) < 9007199254740992.0 && !(number == 0 && std::signbit(number))) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, qint64(number));
        raw(buffer, result.ptr - buffer);
        return;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    raw(buffer, result.ptr - buffer);
}

void JsonWriter::value(const QUuid& id)
{
    separate();
    const QByteArray bytes = id.toRfc4122();
    char text[38];
    char* p = text;
    *p++ = '"';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *p++ = '-';
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        *p++ = hexDigits[byte >> 4];
        *p++ = hexDigits[byte & 0xF];
    }
    *p++ = '"';
    raw(text, p - text);
}

void JsonWriter::value(const QDateTime& instant)
{
    if (!instant.isValid()) {
        separate();
        fail(QStringLiteral("une date n’est pas valide."));
        raw('0');
        return;
    }
    constexpr qint64 referenceDateMSecs = 978307200000LL;
    value(double(msecsSinceEpoch(instant) - referenceDateMSecs) / 1000.0);
}

qint64 JsonWriter::msecsSinceEpoch(const QDateTime& instant)
{
    if (instant.timeSpec() != Qt::LocalTime)
        return instant.toMSecsSinceEpoch();
    // Days whose length is not 24 hours hold a clock change: converted one by one.
    const QDate day = instant.date();
    auto it = m_localMidnights.constFind(day.toJulianDay());
    if (it == m_localMidnights.constEnd()) {
        const qint64 start = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
        const qint64 next = QDateTime(day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
        const bool regular = next - start == 86400000LL && QDateTime(day, QTime(0, 0)).time() == QTime(0, 0);
        it = m_localMidnights.insert(day.toJulianDay(), regular ? start : std::numeric_limits<qint64>::min());
    }
    if (*it == std::numeric_limits<qint64>::min())
        return instant.toMSecsSinceEpoch();
    return *it + instant.time().msecsSinceStartOfDay();
}

void JsonWriter::base64(const QByteArray& data)
{
    separate();
    const qsizetype encoded = (data.size() + 2) / 3 * 4;
    char* p = room(encoded + 2);
    *p++ = '"';
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    qsizetype remaining = data.size();
    while (remaining >= 3) {
        const unsigned v = (in[0] << 16) | (in[1] << 8) | in[2];
        std::memcpy(p, base64Pairs.pairs[v >> 12], 2);
        std::memcpy(p + 2, base64Pairs.pairs[v & 4095], 2);
        p += 4;
        in += 3;
        remaining -= 3;
    }
    if (remaining == 1) {
        const unsigned v = in[0] << 16;
        *p++ = base64Alphabet[(v >> 18) & 63];
        *p++ = base64Alphabet[(v >> 12) & 63];
        *p++ = '=';
        *p++ = '=';
    } else if (remaining == 2) {
        const unsigned v = (in[0] << 16) | (in[1] << 8);
        *p++ = base64Alphabet[(v >> 18) & 63];
        *p++ = base64Alphabet[(v >> 12) & 63];
        *p++ = base64Alphabet[(v >> 6) & 63];
        *p++ = '=';
    }
    *p++ = '"';
    commit(p);
}

void JsonWriter::null()
{
    separate();
    raw("null", 4);
}

const QByteArray& JsonWriter::bytes()
{
    m_out.resize(m_size);
    return m_out;
}

QByteArray JsonWriter::takeBytes()
{
    m_out.resize(m_size);
    m_size = 0;
    return std::exchange(m_out, QByteArray());
}
