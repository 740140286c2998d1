#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// A tokenizer of the XML that workbooks are written in, UTF-8 only: elements,
// attributes, character and predefined entity references, CDATA sections,
// comments and processing instructions. A DTD is refused, so no entity is ever
// declared or expanded. Malformed documents are refused as a conforming parser
// would refuse them; names are compared as written, without namespaces.
// Every step is linear: nesting is bounded, and so is the number of attributes of
// an element, the only place where a naive check of duplicates is quadratic.
namespace Xml {

inline constexpr int maxDepth = 512;
inline constexpr int maxAttributes = 64;

struct Attribute
{
    std::string_view name;
    std::string_view value; // as written: references not yet replaced
};

// Whether the bytes are UTF-8 holding only characters XML allows.
bool isDocumentText(const char* data, std::size_t size);

// Appends the attribute value as a parser reports it: references replaced, white
// space characters (and CR LF) as one space each. The value must have been
// accepted by the scanner.
void appendAttributeValue(std::string_view raw, std::string& out);

namespace detail {

// What each byte may be, as bits: the scanner's loops look a byte up once.
enum ByteClass : unsigned char {
    nameStart = 1, // ASCII letters and "_"
    nameChar = 2,  // those, digits, "." and "-"
    colon = 4,
    beyondAscii = 8,  // a name character or not by its code point
    textSpecial = 16, // "<", "&", "]", CR in text
    valueSpecial = 32 // "<", "&" and the quotes in attribute values
};

inline constexpr auto byteClasses = [] {
    struct Table
    {
        unsigned char at[256] = {};
    } table;
    for (int c = 'a'; c <= 'z'; ++c)
        table.at[c] = table.at[c - 32] = nameStart | nameChar;
    table.at[int('_')] = nameStart | nameChar;
    for (int c = '0'; c <= '9'; ++c)
        table.at[c] = nameChar;
    table.at[int('.')] = table.at[int('-')] = nameChar;
    table.at[int(':')] = colon;
    for (int c = 0x80; c < 0x100; ++c)
        table.at[c] = beyondAscii;
    for (const char c : {'<', '&', ']', '\r'})
        table.at[int(c)] |= textSpecial;
    for (const char c : {'<', '&', '"', '\''})
        table.at[int(c)] |= valueSpecial;
    return table;
}();

inline unsigned char byteClass(char c)
{
    return byteClasses.at[static_cast<unsigned char>(c)];
}

// The end of a name that has a character beyond ASCII at `at` (`first` when it is
// the name's first), or null when that character may not be there.
const char* nameBeyondAscii(const char* at, const char* end, bool first);

inline bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// A reference at `p` ("&...;") within [p, end): its code point written as UTF-8 into
// `out` (up to 4 bytes) and its length returned; 0 when it is no valid reference.
std::size_t decodeReference(const char* p, const char* end, char* out, std::size_t& written);

} // namespace detail

// Names are short: a loop beats a call to memcmp.
inline bool same(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Scans the whole document, reporting to the handler, in document order:
//   bool startElement(std::string_view name, const Attribute* attributes, int count)
//   bool endElement(std::string_view name)
//   void characters(const char* data, std::size_t size)   (text in pieces, decoded)
// A handler returning false stops the scan. True when the document was well-formed
// and scanned to its end.
template <typename Handler>
bool scan(std::string_view document, Handler& handler)
{
    using detail::isSpace;
    const char* p = document.data();
    const char* const end = p + document.size();
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    if (!isDocumentText(p, std::size_t(end - p)))
        return false;
    const char* const start = p;

    std::string_view open[maxDepth];
    int depth = 0;
    bool rootDone = false;
    Attribute attributes[maxAttributes];

    // A name, with one colon at most, neither first nor last ("a:b:c" is none).
    const auto name = [&](const char* at) -> const char* {
        using namespace detail;
        const char* const first = at;
        // Most names are ASCII without a colon: one test a byte.
        if (at < end && (byteClass(*at) & nameStart)) {
            ++at;
            while (at < end && (byteClass(*at) & nameChar))
                ++at;
            if (at == end || !(byteClass(*at) & (colon | beyondAscii)))
                return at;
            at = first;
        }
        // Each side of the colon starts as a name does ("a:7b" and "a:.b" are none).
        const char* partStart = first;
        int colons = 0;
        while (at < end) {
            const unsigned char type = byteClass(*at);
            if (type & nameChar) {
                if (at == partStart && !(type & nameStart))
                    return nullptr;
                ++at;
            } else if (type & colon) {
                if (at == first || ++colons > 1)
                    return nullptr;
                partStart = ++at;
            } else if (type & beyondAscii) {
                at = nameBeyondAscii(at, end, at == partStart);
                if (!at)
                    return nullptr;
            } else {
                break;
            }
        }
        return at == partStart ? nullptr : at; // empty, or nothing after the colon
    };
    const auto skipSpace = [&](const char* at) {
        while (at < end && isSpace(*at))
            ++at;
        return at;
    };
    const auto find = [&](const char* from, const char* what, std::size_t length) -> const char* {
        const std::string_view rest(from, std::size_t(end - from));
        const std::size_t at = rest.find(std::string_view(what, length));
        return at == std::string_view::npos ? nullptr : from + at;
    };
    // Text with CR LF and lone CR as LF, the form every XML parser reports.
    const auto emitRaw = [&](const char* from, const char* to) {
        while (from < to) {
            const char* cr = static_cast<const char*>(std::memchr(from, '\r', std::size_t(to - from)));
            if (!cr) {
                handler.characters(from, std::size_t(to - from));
                return;
            }
            if (cr > from)
                handler.characters(from, std::size_t(cr - from));
            handler.characters("\n", 1);
            from = cr + 1;
            if (from < to && *from == '\n')
                ++from;
        }
    };
    // Text up to the next '<', in one pass: references replaced, line ends made LF,
    // "]]>" refused. Null when the text is malformed or never ends.
    const auto text = [&](const char* from) -> const char* {
        const char* run = from;
        for (const char* s = from; s < end; ++s) {
            const char c = *s;
            if (!(detail::byteClass(c) & detail::textSpecial))
                continue;
            if (c == '<') {
                if (s > run)
                    handler.characters(run, std::size_t(s - run));
                return s;
            }
            if (c == ']') {
                if (end - s >= 3 && s[1] == ']' && s[2] == '>')
                    return nullptr;
            } else if (c == '&') {
                if (s > run)
                    handler.characters(run, std::size_t(s - run));
                char decoded[4];
                std::size_t written = 0;
                const std::size_t length = detail::decodeReference(s, end, decoded, written);
                if (length == 0)
                    return nullptr;
                handler.characters(decoded, written);
                s += length - 1;
                run = s + 1;
            } else if (c == '\r') {
                if (s > run)
                    handler.characters(run, std::size_t(s - run));
                handler.characters("\n", 1);
                if (s + 1 < end && s[1] == '\n')
                    ++s;
                run = s + 1;
            }
        }
        return nullptr;
    };
    // Attributes up to the tag's end ('>' or "/>", or "?>" for a declaration).
    const auto attributeList = [&](const char*& at, int& count, char close) {
        count = 0;
        while (true) {
            const char* afterSpace = skipSpace(at);
            if (afterSpace >= end)
                return false;
            if (*afterSpace == '>' || *afterSpace == '/' || *afterSpace == '?') {
                at = afterSpace;
                if (*afterSpace == '>')
                    return close == '>';
                const bool closes = afterSpace + 1 < end && afterSpace[1] == '>';
                return closes && (*afterSpace == '/' ? close == '>' : close == '?');
            }
            if (afterSpace == at || count == maxAttributes)
                return false;
            const char* nameEnd = name(afterSpace);
            if (!nameEnd)
                return false;
            const std::string_view attributeName(afterSpace, std::size_t(nameEnd - afterSpace));
            const char* eq = skipSpace(nameEnd);
            if (eq >= end || *eq != '=')
                return false;
            const char* quote = skipSpace(eq + 1);
            if (quote >= end || (*quote != '"' && *quote != '\''))
                return false;
            const char* valueEnd = quote + 1;
            while (true) {
                while (valueEnd < end && !(detail::byteClass(*valueEnd) & detail::valueSpecial))
                    ++valueEnd;
                if (valueEnd >= end || *valueEnd == '<')
                    return false;
                if (*valueEnd == *quote)
                    break;
                if (*valueEnd == '&') {
                    char decoded[4];
                    std::size_t written = 0;
                    const std::size_t length = detail::decodeReference(valueEnd, end, decoded, written);
                    if (length == 0 || std::memchr(valueEnd, *quote, length))
                        return false;
                    valueEnd += length;
                } else {
                    ++valueEnd; // the other quote
                }
            }
            for (int i = 0; i < count; ++i) {
                if (same(attributes[i].name, attributeName))
                    return false;
            }
            attributes[count++] = {attributeName, std::string_view(quote + 1, std::size_t(valueEnd - quote - 1))};
            at = valueEnd + 1;
        }
    };

    while (true) {
        if (depth == 0) {
            p = skipSpace(p);
            if (p >= end)
                break;
            if (*p != '<')
                return false; // text outside the root element
        } else {
            p = text(p);
            if (!p)
                return false;
        }
        if (end - p < 2)
            return false;
        const char kind = p[1];
        if (kind == '/') {
            const char* nameEnd = name(p + 2);
            if (!nameEnd || depth == 0)
                return false;
            const std::string_view closed(p + 2, std::size_t(nameEnd - p - 2));
            const char* gt = skipSpace(nameEnd);
            if (gt >= end || *gt != '>' || !same(closed, open[depth - 1]))
                return false;
            --depth;
            if (!handler.endElement(closed))
                return false;
            rootDone = depth == 0;
            p = gt + 1;
        } else if (kind == '?') {
            const char* nameEnd = name(p + 2);
            if (!nameEnd)
                return false;
            const std::string_view target(p + 2, std::size_t(nameEnd - p - 2));
            if (target.find(':') != std::string_view::npos)
                return false; // targets are names without a colon
            const bool declaration = target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm'
                                     && (target[2] | 0x20) == 'l';
            if (declaration) {
                if (p != start || target != "xml")
                    return false;
                const char* at = nameEnd;
                int count = 0;
                if (!attributeList(at, count, '?') || count == 0 || attributes[0].name != "version"
                    || attributes[0].value != "1.0")
                    return false;
                for (int i = 1; i < count; ++i) {
                    if (attributes[i].name == "standalone" && i == count - 1) {
                        if (attributes[i].value != "yes" && attributes[i].value != "no")
                            return false;
                    } else if (attributes[i].name == "encoding" && i == 1) {
                        // "UTF-8" or "utf8", in any case; letters alone are lowered.
                        std::string encoding(attributes[i].value);
                        for (char& c : encoding)
                            c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
                        if (encoding != "utf-8" && encoding != "utf8")
                            return false; // the scanner reads UTF-8 only
                    } else {
                        return false;
                    }
                }
                p = at + 2;
            } else {
                // The target ends the instruction or white space follows it.
                const bool closes = end - nameEnd >= 2 && nameEnd[0] == '?' && nameEnd[1] == '>';
                if (!closes && (nameEnd >= end || !isSpace(*nameEnd)))
                    return false;
                const char* close = find(nameEnd, "?>", 2);
                if (!close)
                    return false;
                p = close + 2;
            }
        } else if (kind == '!') {
            const std::string_view rest(p, std::size_t(end - p));
            if (rest.substr(0, 4) == "<!--") {
                const char* dashes = find(p + 4, "--", 2);
                if (!dashes || dashes + 2 >= end || dashes[2] != '>')
                    return false;
                p = dashes + 3;
            } else if (rest.substr(0, 9) == "<![CDATA[" && depth > 0) {
                const char* close = find(p + 9, "]]>", 3);
                if (!close)
                    return false;
                emitRaw(p + 9, close);
                p = close + 3;
            } else {
                return false; // a DTD above all: entity declarations are how expansion bombs start
            }
        } else {
            if (depth == 0 && rootDone)
                return false; // a second root element
            const char* nameEnd = name(p + 1);
            if (!nameEnd)
                return false;
            const std::string_view element(p + 1, std::size_t(nameEnd - p - 1));
            const char* at = nameEnd;
            int count = 0;
            if (!attributeList(at, count, '>'))
                return false;
            if (!handler.startElement(element, attributes, count))
                return false;
            if (*at == '/') {
                if (!handler.endElement(element))
                    return false;
                rootDone = rootDone || depth == 0;
                p = at + 2;
            } else {
                if (depth == maxDepth)
                    return false;
                open[depth++] = element;
                p = at + 1;
            }
        }
    }
    return rootDone;
}

} // namespace Xml
