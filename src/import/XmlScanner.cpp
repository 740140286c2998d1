/*
 * Holds the scanner's steps that are not templates. scan() in the header runs isDocumentText over
 * the whole input before it reads any markup, so names can later be decoded without checking their
 * UTF-8 again. While scanning it uses decodeReference to validate and decode references in text
 * and attribute values, and nameBeyondAscii for names. Attribute values are handed over raw;
 * appendAttributeValue decodes one later, when a handler asks for it.
 */
#include "import/XmlScanner.h"

#include <cstdint>

namespace Xml {

namespace {

bool isXmlCodePoint(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Needs room for 4 bytes at out and a code point up to U+10FFFF. U+20AC takes the three-byte form
// and becomes E2 82 AC.
std::size_t writeUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

} // namespace

bool isDocumentText(const char* data, std::size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* const end = p + size;
    constexpr std::uint64_t high = 0x8080808080808080u;
    constexpr std::uint64_t spaces = 0x2020202020202020u;
    while (p < end) {
        // Eight printable ASCII bytes at a time: none with the high bit, none below 0x20.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // Subtracting 0x20 from a byte below it borrows and sets its high bit: 0x09 becomes
            // 0xE9. Tabs and line ends are flagged too, so such a word is left to the byte-wise
            // path, which accepts them and moves on by one character.
            if (((word | ((word - spaces) & ~word)) & high) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            if (b < 0x20 && b != 0x9 && b != 0xA && b != 0xD)
                return false;
            ++p;
            continue;
        }
        std::size_t length;
        char32_t c;
        unsigned char low = 0x80, top = 0xBF; // bounds of the second byte
        // C0 and C1 could only begin a longer form than the character needs, so they are refused;
        // the tighter second-byte bounds after E0 and F0 do the same, and the one after F4 stops
        // at U+10FFFF.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                top = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                top = 0x8F;
        } else {
            return false;
        }
        if (std::size_t(end - p) < length || p[1] < low || p[1] > top)
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        // Of the characters that get here only U+FFFE and U+FFFF fail.
        if (!isXmlCodePoint(c))
            return false;
        p += length;
    }
    return true;
}

namespace detail {

std::size_t decodeReference(const char* p, const char* end, char* out, std::size_t& written)
{
    // A reference that does not end is a fault that ends the scan: no search for
    // a semicolon is ever repeated.
    const char* semicolon = static_cast<const char*>(std::memchr(p, ';', std::size_t(end - p)));
    if (!semicolon)
        return 0;
    // p is at the "&": for "&#x41;" the body is "#x41", the length 6 and the output "A".
    const std::string_view body(p + 1, std::size_t(semicolon - p - 1));
    const std::size_t length = std::size_t(semicolon - p) + 1;
    static constexpr std::pair<std::string_view, char> predefined[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
    };
    for (const auto& [entity, c] : predefined) {
        if (body == entity) {
            out[0] = c;
            written = 1;
            return length;
        }
    }
    if (body.size() < 2 || body[0] != '#')
        return 0; // no other entity exists without a DTD
    char32_t value = 0;
    const bool hex = body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    for (const char c : digits) {
        const int digit = hex ? hexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0)
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        // Tested at each digit, so value cannot overflow however many digits follow.
        if (value > 0x10FFFF)
            return 0;
    }
    if (!isXmlCodePoint(value))
        return 0;
    written = writeUtf8(value, out);
    return length;
}

const char* nameBeyondAscii(const char* at, const char* end, bool first)
{
    const auto* p = reinterpret_cast<const unsigned char*>(at);
    // The document is valid UTF-8 already: the lead byte gives the length.
    const int length = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : 2;
    if (end - at < length)
        return nullptr;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t c = p[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    const bool starts = (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
                        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D
                        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
                        || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD)
                        || (c >= 0x10000 && c <= 0xEFFFF);
    // These may follow in a name but not open one.
    const bool continues = c == 0xB7 || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
    if (!starts && (first || !continues))
        return nullptr;
    return at + length;
}

} // namespace detail

void appendAttributeValue(std::string_view raw, std::string& out)
{
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&') {
            char decoded[4];
            std::size_t written = 0;
            // The scanner has already accepted this reference, so length is not 0; a 0 would step
            // back onto the same "&" without end. What it decodes to is kept as is: "&#10;" stays
            // a line feed, while a literal one becomes a space.
            const std::size_t length =
                detail::decodeReference(raw.data() + i, raw.data() + raw.size(), decoded, written);
            out.append(decoded, written);
            i += length - 1;
        } else if (detail::isSpace(c)) {
            out.push_back(' ');
            if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(c);
        }
    }
}

} // namespace Xml
