#include "import/TableReader.h"

#include "import/WorkbookReader.h"
#include "text/Folding.h"

#include <QStringDecoder>

namespace {

bool startsLikeZipArchive(const QByteArray& bytes)
{
    // "PK" alone is not enough: a headerless client list may start with a name
    // such as "PKL Studio".
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04")) || bytes.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

std::optional<QString> decodeUtf8Strictly(const QByteArray& bytes)
{
    // The byte-order mark is kept here and removed once, for every decoding alike.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Windows-1252 leaves five bytes undefined; a file holding one is not in it.
std::optional<QString> decodeWindows1252(const QByteArray& bytes)
{
    static const char16_t high[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
    };
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char16_t unit = byte;
        if (byte >= 0x80 && byte < 0xA0) {
            unit = high[byte - 0x80];
            if (unit == 0)
                return std::nullopt;
        }
        out[i] = QChar(unit);
    }
    return text;
}

QString decodeText(const QByteArray& bytes)
{
    if (auto text = decodeUtf8Strictly(bytes))
        return *text;
    if (auto text = decodeWindows1252(bytes))
        return *text;
    return QString::fromUtf8(bytes); // invalid sequences become U+FFFD
}

bool isNewline(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Whether the code point at `i` extends the character before it (a combining
// mark, a joiner, an emoji modifier), so that the two are one character.
bool extendsPrevious(const QString& text, qsizetype i)
{
    if (i >= text.size())
        return false;
    char32_t cp = text.at(i).unicode();
    if (cp < 0x300)
        return false;
    if (QChar::isHighSurrogate(cp) && i + 1 < text.size())
        cp = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
    if (cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F))
        return true;
    const auto category = QChar::category(cp);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// A quote or separator counts only as a character of its own.
bool isBare(const QString& text, qsizetype i, char16_t wanted)
{
    return text.at(i).unicode() == wanted && !extendsPrevious(text, i + 1);
}

QChar chooseSeparator(const QString& text)
{
    int semicolons = 0, commas = 0, tabs = 0;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (isBare(text, i, u'"')) {
            inQuotes = !inQuotes;
            continue;
        }
        if (inQuotes)
            continue;
        if (isNewline(c))
            break;
        if (c == u'\t')
            ++tabs;
        else if (isBare(text, i, u';'))
            ++semicolons;
        else if (isBare(text, i, u','))
            ++commas;
    }
    QChar separator = u';';
    int best = semicolons;
    if (commas > best) {
        separator = u',';
        best = commas;
    }
    if (tabs > best)
        separator = u'\t';
    return separator;
}

bool hasNonEmptyCell(const QStringList& row)
{
    for (const QString& cell : row) {
        if (!cell.isEmpty())
            return true;
    }
    return false;
}

} // namespace

CellTable readTable(const QByteArray& bytes)
{
    if (bytes.size() > spreadsheetByteCap)
        return {};
    if (startsLikeZipArchive(bytes))
        return readWorkbookRows(bytes).value_or(CellTable{});
    QString text = decodeText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return parseDelimitedText(text);
}

CellTable parseDelimitedText(const QString& text)
{
    const char16_t separator = chooseSeparator(text).unicode();
    CellTable rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool crlf = c == u'\r' && i + 1 < size && text.at(i + 1).unicode() == u'\n';
        if (inQuotes) {
            if (isBare(text, i, u'"')) {
                if (i + 1 < size && isBare(text, i + 1, u'"')) {
                    field.append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.append(text.at(i));
            }
            continue;
        }
        if (isBare(text, i, u'"')) {
            inQuotes = true;
        } else if (c == separator && (c == u'\t' || !extendsPrevious(text, i + 1))) {
            row.append(field);
            field.clear();
        } else if (isNewline(c)) {
            if (crlf)
                ++i;
            row.append(field);
            field.clear();
            if (hasNonEmptyCell(row))
                rows.append(row);
            row.clear();
        } else {
            field.append(text.at(i));
        }
    }
    if (!field.isEmpty() || !row.isEmpty()) {
        row.append(field);
        if (hasNonEmptyCell(row))
            rows.append(row);
    }
    return rows;
}

QStringList headerKeys(const QStringList& header)
{
    QStringList keys;
    keys.reserve(header.size());
    for (const QString& cell : header)
        keys.append(foldedTrimmed(cell));
    return keys;
}

std::optional<qsizetype> findColumn(const QStringList& aliases, const QStringList& keys)
{
    for (const QString& alias : aliases) {
        const qsizetype index = keys.indexOf(alias);
        if (index >= 0)
            return index;
    }
    for (const QString& alias : aliases) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (keys.at(i).contains(alias))
                return i;
        }
    }
    return std::nullopt;
}

QString cellText(const QStringList& row, std::optional<qsizetype> column)
{
    if (!column || *column < 0 || *column >= row.size())
        return {};
    return row.at(*column).trimmed();
}
