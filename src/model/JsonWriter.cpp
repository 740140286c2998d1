/*
 * Builds a JSON text directly in one growing byte buffer. m_out is kept larger than its content,
 * with m_data and m_capacity mirroring it and m_size counting the bytes written, until bytes() or
 * takeBytes() trims it. m_needComma carries the state between calls: set after a value or a closed
 * container, cleared after an opening or a key. Calls must therefore follow document order, each
 * key just before its value. A value that JSON cannot hold records the first error and writes 0,
 * so the syntax stays intact.
 */
#include "model/JsonWriter.h"

#include "model/JsonReading.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <ctime>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";
constexpr char base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters for each 12 bits of input.
struct Base64Pairs
{
    // Indexed by 12 bits: 0x4D6 is 1238, or 19 * 64 + 22, which gives "TW". Two lookups encode
    // three bytes.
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
    // Resized, not just reserved, because the bytes are written through m_data and must lie within
    // the array's size.
    m_out.resize(std::max<qsizetype>(reserve, 256));
    m_data = m_out.data();
    m_capacity = m_out.size();
}

void JsonWriter::grow(qsizetype n)
{
    // Doubling keeps repeated small writes cheap, m_size + n covers one large request, and 256
    // gives a start after takeBytes() has left the capacity at 0. The resize may move the bytes,
    // so m_data has to be fetched again.
    m_out.resize(std::max({m_capacity * 2, m_size + n, qsizetype(256)}));
    m_data = m_out.data();
    m_capacity = m_out.size();
}

void JsonWriter::fail(const QString& description)
{
    // The first error is kept; later ones are often less telling.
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
    // A closed container is itself a value, so whatever follows it at the outer level needs a
    // comma.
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
    // Four extra bytes: a comma, two quotes and the colon.
    char* p = room(name.size() + 4);
    if (m_needComma)
        *p++ = ',';
    *p++ = '"';
    // Copied without escaping, so this overload is for fixed names that contain no quote,
    // backslash or control character. Names that are data go through the QString overload.
    std::memcpy(p, name.data(), size_t(name.size()));
    p += name.size();
    *p++ = '"';
    *p++ = ':';
    commit(p);
    m_needComma = false;
}

void JsonWriter::key(const QString& name)
{
    // A key is escaped and separated like any text value; the flag that value() sets is then
    // cleared, or a comma would follow the colon.
    value(name);
    raw(':');
    m_needComma = false;
}

void JsonWriter::value(const QString& text)
{
    // Worst case: every unit written as a six-byte escape.
    char* p = room(text.size() * 6 + 3);
    if (m_needComma)
        *p++ = ',';
    m_needComma = true;
    *p++ = '"';
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = s + text.size();
    while (s < end) {
#ifdef __SSE2__
        // Eight units at a time while they are printable ASCII needing no escape.
        while (end - s >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            // The comparisons are signed, so units from 0x8000 up count as negative and fail the
            // first test, as they should.
            const __m128i plain = _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16(0x1F)),
                                                _mm_cmplt_epi16(units, _mm_set1_epi16(0x80)));
            const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('"')),
                                                 _mm_cmpeq_epi16(units, _mm_set1_epi16('\\')));
            // All 16 bytes must be set, meaning that the eight units are all plain and none is a
            // quote or backslash. Otherwise the block is left to the code below.
            if (_mm_movemask_epi8(_mm_andnot_si128(special, plain)) != 0xFFFF)
                break;
            // Narrows the eight units to bytes; each is below 0x80, so nothing is lost.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(units, units));
            p += 8;
            s += 8;
        }
        if (s == end)
            break;
#endif
        // One character at a time: the tail of the text, or the units up to the one that stopped
        // the block. After each, the outer loop tries a block again.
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
            // Joins a surrogate pair: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // low half is consumed here too.
            c = 0x10000 + ((c - 0xD800) << 10) + (*s++ - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        // Two, three or four UTF-8 bytes depending on the range; U+00E9, for example, becomes C3
        // A9.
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
    // JSON has no form for infinity or NaN, so the error is recorded and 0 holds the place.
    if (!std::isfinite(number)) {
        fail(QStringLiteral("un montant n’est pas un nombre fini (%1).").arg(number));
        raw('0');
        return;
    }
    char buffer[32];
    // Whole numbers (most amounts and instants) take the cheaper integer path;
    // both give the shortest text that reads back to the same double.
    if (number == std::trunc(number) && std::abs(number) < 9007199254740992.0 && !(number == 0 && std::signbit(number))) {
        // Below 2^53 in magnitude a whole double converts to qint64 exactly. Negative zero is kept
        // out of this path because an integer would lose its sign.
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
    // The bytes come in the order of the written form, whatever the machine's byte order. Dashes
    // go before bytes 4, 6, 8 and 10, making 36 characters plus two quotes, exactly the 38 of
    // `text`.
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
        // Called in this branch only; a valid instant goes on to value(double), which separates by
        // itself.
        separate();
        fail(QStringLiteral("une date n’est pas valide."));
        raw('0');
        return;
    }
    constexpr qint64 referenceDateMSecs = 978307200000LL;
    value(double(msecsSinceEpoch(instant) - referenceDateMSecs) / 1000.0);
}

qint64 JsonWriter::localMidnight(const QDate& day)
{
    // Cached by Julian day. The smallest qint64 marks a day on which local time has no 00:00.
    auto it = m_localMidnights.constFind(day.toJulianDay());
    if (it != m_localMidnights.constEnd())
        return *it;
    // Most midnights come 24 hours after the previous one: one look at the local
    // clock then, instead of a full conversion. The previous one was converted
    // by Qt first, which read the current time zone.
    const auto previous = m_localMidnights.constFind(day.toJulianDay() - 1);
    if (previous != m_localMidnights.constEnd() && *previous != std::numeric_limits<qint64>::min()) {
        const qint64 candidate = *previous + 86400000LL;
        const std::time_t seconds = std::time_t(candidate / 1000);
        std::tm local{};
        // The guess is accepted only if the local clock shows exactly 00:00:00 on the wanted date.
        // After a clock change in between it does not, and Qt converts the day.
        if (candidate % 1000 == 0 && localtime_r(&seconds, &local) && local.tm_hour == 0 && local.tm_min == 0
            && local.tm_sec == 0 && local.tm_mday == day.day() && local.tm_mon + 1 == day.month()
            && local.tm_year + 1900 == day.year())
            return *m_localMidnights.insert(day.toJulianDay(), candidate);
    }
    const QDateTime midnight(day, QTime(0, 0));
    // When a clock change skips midnight, QDateTime moves to another time of day; the comparison
    // detects this.
    return *m_localMidnights.insert(day.toJulianDay(), midnight.time() == QTime(0, 0)
                                                           ? midnight.toMSecsSinceEpoch()
                                                           : std::numeric_limits<qint64>::min());
}

qint64 JsonWriter::msecsSinceEpoch(const QDateTime& instant)
{
    if (instant.timeSpec() != Qt::LocalTime)
        return instant.toMSecsSinceEpoch();
    // Days whose length is not 24 hours hold a clock change: converted one by one.
    // Each midnight is looked up once: it ends one day and starts the next.
    const QDate day = instant.date();
    // Consecutive instants often fall on the same day, so the last day's result is kept and the
    // lookups are skipped.
    if (day.toJulianDay() != m_lastDay) {
        const qint64 start = localMidnight(day);
        const qint64 next = localMidnight(day.addDays(1));
        const bool regular = start != std::numeric_limits<qint64>::min()
                             && next != std::numeric_limits<qint64>::min() && next - start == 86400000LL;
        m_lastDay = day.toJulianDay();
        m_lastDayStart = regular ? start : std::numeric_limits<qint64>::min();
    }
    if (m_lastDayStart == std::numeric_limits<qint64>::min())
        return instant.toMSecsSinceEpoch();
    // On a regular day the time of day is simply added: 09:30 is 34200000 milliseconds after the
    // start.
    return m_lastDayStart + instant.time().msecsSinceStartOfDay();
}

void JsonWriter::base64(const QByteArray& data)
{
    separate();
    // The integer division rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    const qsizetype encoded = (data.size() + 2) / 3 * 4;
    char* p = room(encoded + 2);
    *p++ = '"';
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    qsizetype remaining = data.size();
    while (remaining >= 6) {
        // Six bytes are 48 bits, hence four 12-bit lookups and eight characters per round. The top
        // one needs no mask, as nothing lies above it.
        const quint64 v = (quint64(in[0]) << 40) | (quint64(in[1]) << 32) | (quint64(in[2]) << 24)
                          | (quint64(in[3]) << 16) | (quint64(in[4]) << 8) | quint64(in[5]);
        std::memcpy(p, base64Pairs.pairs[v >> 36], 2);
        std::memcpy(p + 2, base64Pairs.pairs[(v >> 24) & 4095], 2);
        std::memcpy(p + 4, base64Pairs.pairs[(v >> 12) & 4095], 2);
        std::memcpy(p + 6, base64Pairs.pairs[v & 4095], 2);
        p += 8;
        in += 6;
        remaining -= 6;
    }
    if (remaining >= 3) {
        const unsigned v = (in[0] << 16) | (in[1] << 8) | in[2];
        std::memcpy(p, base64Pairs.pairs[v >> 12], 2);
        std::memcpy(p + 2, base64Pairs.pairs[v & 4095], 2);
        p += 4;
        in += 3;
        remaining -= 3;
    }
    // One or two bytes remain at most. They are padded with zero bits and the group is filled up
    // with '=': "M" gives "TQ==" and "Ma" gives "TWE=".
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
    // A later write grows the buffer again, which detaches it from any copy taken.
    m_out.resize(m_size);
    // The resize or data() may have moved the buffer, so the mirrors are refreshed. The returned
    // reference is the live buffer and changes with later writes.
    m_data = m_out.data();
    m_capacity = m_out.size();
    return m_out;
}

QByteArray JsonWriter::takeBytes()
{
    m_out.resize(m_size);
    // The old pointer belongs to the array being handed over. With a capacity of 0, the next write
    // has to go through grow() and start a new buffer.
    m_data = nullptr;
    m_capacity = 0;
    m_size = 0;
    return std::exchange(m_out, QByteArray());
}
