#include "import/TableReader.h"

#include "import/WorkbookReader.h"
#include "import/XLSXParser.h"
#include "text/Folding.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

bool startsLikeZipArchive(const QByteArray& bytes)
{
    // "PK" alone is not enough: a headerless client list may start with a name
    // such as "PKL Studio".
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04")) || bytes.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

// Text holds no NUL and no control character but tab, line feed, carriage
// return and form feed; images, PDF documents and other binary files do.
bool holdsOnlyTextBytes(const QByteArray& bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char byte) {
        const auto unit = static_cast<unsigned char>(byte);
        return unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r' && unit != '\f';
    });
}

std::optional<QString> decodeUtf8Strictly(const QByteArray& bytes)
{
    // The byte-order mark is kept here and removed once, for every decoding alike.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Windows-1252 leaves five bytes undefined; a file holding one is not in it.
std::optional<QString> decodeWindows1252(const QByteArray& bytes)
{
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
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

// Runs the delimited-text grammar over the text, handing the characters of each
// field, the field ends and the line ends to the sink; stops when the sink says so.
template <typename Sink>
bool scanDelimited(const QString& text, char16_t separator, Sink& sink)
{
    bool inQuotes = false;
    bool fieldOpen = false; // characters since the last field end
    bool rowOpen = false;   // fields since the last line end
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool crlf = c == u'\r' && i + 1 < size && text.at(i + 1).unicode() == u'\n';
        if (inQuotes) {
            if (isBare(text, i, u'"')) {
                if (i + 1 < size && isBare(text, i + 1, u'"')) {
                    sink.append(u'"');
                    fieldOpen = true;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                sink.append(text.at(i));
                fieldOpen = true;
            }
            continue;
        }
        if (isBare(text, i, u'"')) {
            inQuotes = true;
        } else if (c == separator && (c == u'\t' || !extendsPrevious(text, i + 1))) {
            if (!sink.endField())
                return false;
            fieldOpen = false;
            rowOpen = true;
        } else if (isNewline(c)) {
            if (crlf)
                ++i;
            if (!sink.endField())
                return false;
            sink.endRow();
            fieldOpen = rowOpen = false;
        } else {
            sink.append(text.at(i));
            fieldOpen = true;
        }
    }
    if (fieldOpen || rowOpen) {
        if (!sink.endField())
            return false;
        sink.endRow();
    }
    return true;
}

// Counts the cells the table would keep, refusing past the cap.
struct CellCounter
{
    qint64 kept = 0;
    qint64 rowCells = 0;
    bool fieldHasText = false;
    bool rowHasText = false;

    void append(QChar) { fieldHasText = true; }
    bool endField()
    {
        rowHasText = rowHasText || fieldHasText;
        fieldHasText = false;
        ++rowCells;
        return kept + rowCells <= XLSXParser::maxCells;
    }
    void endRow()
    {
        if (rowHasText)
            kept += rowCells;
        rowCells = 0;
        rowHasText = false;
    }
};

struct TableBuilder
{
    QList<QStringList> rows;
    QStringList row;
    QString field;

    void append(QChar c) { field.append(c); }
    bool endField()
    {
        row.append(field);
        field.clear();
        return true;
    }
    void endRow()
    {
        if (hasNonEmptyCell(row))
            rows.append(row);
        row.clear();
    }
};

} // namespace

CellTable readTable(const QByteArray& bytes)
{
    if (bytes.size() > spreadsheetByteCap)
        return {};
    if (startsLikeZipArchive(bytes))
        return readWorkbookRows(bytes).value_or(CellTable{});
    if (!holdsOnlyTextBytes(bytes))
        return {};
    QString text = decodeText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return parseDelimitedText(text);
}

CellTable parseDelimitedText(const QString& text)
{
    const char16_t separator = chooseSeparator(text).unicode();
    // Every cell ends at a separator, a line end or the end of the text. When
    // these are too many, the cells are counted before any is built: a file of
    // millions of tiny cells must not be built to learn that it is too large.
    qint64 cellBound = 1;
    for (const QChar c : text)
        cellBound += c.unicode() == separator || isNewline(c.unicode());
    CellCounter counter;
    if (cellBound > XLSXParser::maxCells && !scanDelimited(text, separator, counter))
        return {};
    TableBuilder builder;
    scanDelimited(text, separator, builder);
    return std::move(builder.rows);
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

QString cellText(const CellTable::Row& row, std::optional<qsizetype> column)
{
    if (!column || *column < 0 || *column >= row.size())
        return {};
    return row.at(*column).trimmed();
}
