#include "model/JsonWriter.h"

#include "model/JsonReading.h"

#include <charconv>
#include <cmath>

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";
constexpr char base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

JsonWriter::JsonWriter(qsizetype reserve)
{
    if (reserve > 0)
        m_out.reserve(reserve);
}

void JsonWriter::separate()
{
    if (m_needComma)
        m_out.append(',');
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
    m_out.append('{');
    m_needComma = false;
}

void JsonWriter::endObject()
{
    m_out.append('}');
    m_needComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.append('[');
    m_needComma = false;
}

void JsonWriter::endArray()
{
    m_out.append(']');
    m_needComma = true;
}

void JsonWriter::key(QLatin1StringView name)
{
    separate();
    m_out.append('"');
    m_out.append(name.data(), name.size());
    m_out.append("\":", 2);
    m_needComma = false;
}

void JsonWriter::key(const QString& name)
{
    value(name);
    m_out.append(':');
    m_needComma = false;
}

void JsonWriter::value(const QString& text)
{
    separate();
    // Worst case: every unit written as a six-byte escape.
    const qsizetype start = m_out.size();
    m_out.resize(start + text.size() * 6 + 2);
    char* p = m_out.data() + start;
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
    m_out.resize(p - m_out.constData());
}

void JsonWriter::value(bool flag)
{
    separate();
    if (flag)
        m_out.append("true", 4);
    else
        m_out.append("false", 5);
}

void JsonWriter::value(int number)
{
    separate();
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonWriter::value(double number)
{
    separate();
    if (!std::isfinite(number)) {
        fail(QStringLiteral("un montant n’est pas un nombre fini (%1).").arg(number));
        m_out.append('0');
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonWriter::value(const QUuid& id)
{
    separate();
    const QByteArray raw = id.toRfc4122();
    char text[38];
    char* p = text;
    *p++ = '"';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *p++ = '-';
        const auto byte = static_cast<unsigned char>(raw.at(i));
        *p++ = hexDigits[byte >> 4];
        *p++ = hexDigits[byte & 0xF];
    }
    *p++ = '"';
    m_out.append(text, p - text);
}

void JsonWriter::value(const QDateTime& instant)
{
    if (!instant.isValid()) {
        separate();
        fail(QStringLiteral("une date n’est pas valide."));
        m_out.append('0');
        return;
    }
    value(secondsSinceReferenceDate(instant));
}

void JsonWriter::base64(const QByteArray& data)
{
    separate();
    const qsizetype start = m_out.size();
    const qsizetype encoded = (data.size() + 2) / 3 * 4;
    m_out.resize(start + encoded + 2);
    char* p = m_out.data() + start;
    *p++ = '"';
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    qsizetype remaining = data.size();
    while (remaining >= 3) {
        const unsigned v = (in[0] << 16) | (in[1] << 8) | in[2];
        *p++ = base64Alphabet[(v >> 18) & 63];
        *p++ = base64Alphabet[(v >> 12) & 63];
        *p++ = base64Alphabet[(v >> 6) & 63];
        *p++ = base64Alphabet[v & 63];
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
}

void JsonWriter::null()
{
    separate();
    m_out.append("null", 4);
}

QByteArray JsonWriter::takeBytes()
{
    return std::exchange(m_out, QByteArray());
}
