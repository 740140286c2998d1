#include "import/XLSXParser.h"

#include <QChar>

#include <algorithm>
#include <string>
#include <limits>

namespace {

// The value as a parser reports it; most values need no change at all.
std::string_view reported(std::string_view raw, std::string& storage)
{
    // The result may point into storage, so the caller keeps storage alive as long as it uses the
    // view.
    if (std::none_of(raw.begin(), raw.end(), [](char c) { return c == '&' || c == '\t' || c == '\n' || c == '\r'; }))
        return raw;
    storage.clear();
    Xml::appendAttributeValue(raw, storage);
    return storage;
}

// Grows like push_back, but never past what the caps let through: a list that
// reaches them is not doubled beyond.
template <typename T>
void append(std::vector<T>& list, const T& value)
{
    // Capacity goes 64, 128, 256 and so on up to maxCells + 1; the extra one is for m_rowEnds,
    // which endRow lengthens before it checks the cap.
    if (list.size() == list.capacity())
        list.reserve(std::min<size_t>(std::max<size_t>(64, 2 * list.capacity()), XLSXParser::maxCells + 1));
    list.push_back(value);
}

} // namespace

XLSXParser::XLSXParser(Mode mode, const XLSXParser* shared) : m_mode(mode), m_shared(shared) {}

XLSXParser::Outcome XLSXParser::parse(const QByteArray& xml)
{
    const bool complete = Xml::scan(std::string_view(xml.constData(), size_t(xml.size())), *this);
    // Checked first because a handler that stops at a cap also makes scan() return false, which
    // would otherwise read as malformed.
    if (m_tooLarge)
        return Outcome::tooLarge;
    return complete ? Outcome::parsed : Outcome::malformed;
}

namespace {

// The few names the parser acts on, told apart by length and first byte before a
// whole comparison.
enum class Name { other, si, t, v, row, c };

Name known(std::string_view name)
{
    switch (name.size()) {
    case 1:
        return name[0] == 't' ? Name::t : name[0] == 'v' ? Name::v : name[0] == 'c' ? Name::c : Name::other;
    case 2:
        return name[0] == 's' && name[1] == 'i' ? Name::si : Name::other;
    case 3:
        return name[0] == 'r' && name[1] == 'o' && name[2] == 'w' ? Name::row : Name::other;
    default:
        return Name::other;
    }
}

} // namespace

bool XLSXParser::startElement(std::string_view name, const Xml::Attribute* attributes, int count)
{
    const Name element = known(name);
    if (element == Name::other)
        return true;
    if (element == Name::si) {
        // Cleared here and not at each t, so a string split into the runs "ab" and "cd" is joined
        // as "abcd".
        m_text.clear();
    } else if (element == Name::t) {
        m_capture = true;
    } else if (element == Name::v) {
        m_capture = true;
        m_text.clear();
    } else if (element == Name::row) {
        // Cells outside any row are dropped with the row's start.
        m_cells.resize(m_rowEnds.empty() ? 0 : m_rowEnds.back());
        m_cellText.resize(m_closedText);
        m_rowWidth = 0;
        m_previousColumn = -1;
    } else if (element == Name::c) {
        const Xml::Attribute* reference = nullptr;
        std::string_view type;
        // Outlives the loop because type may point into it.
        std::string storage;
        for (int i = 0; i < count; ++i) {
            if (Xml::same(attributes[i].name, "r"))
                reference = &attributes[i];
            else if (Xml::same(attributes[i].name, "t"))
                type = reported(attributes[i].value, storage);
        }
        // A cell without a reference follows the previous cell of its row.
        if (reference) {
            std::string referenceStorage;
            m_column = std::max<qint64>(0, columnIndex(reported(reference->value, referenceStorage)));
        } else {
            // Stops at maxColumns: after a cell past XFD, those without a reference stay out of
            // range and endCell drops them too.
            m_column = std::min(m_previousColumn + 1, maxColumns);
        }
        m_previousColumn = m_column;
        m_cellType = type == "s" ? CellType::shared : type == "inlineStr" ? CellType::inlineString : CellType::other;
        m_text.clear();
        m_valueText.clear();
    }
    return true;
}

bool XLSXParser::endElement(std::string_view name)
{
    const Name element = known(name);
    if (element == Name::t) {
        m_capture = false;
    } else if (element == Name::v) {
        m_capture = false;
        // A separate copy, so text from a t in a cell that is not inlineStr never passes for its
        // value.
        m_valueText = m_text;
    } else if (element == Name::si) {
        if (m_mode == Mode::shared) {
            if (qint64(m_stringEnds.size()) >= maxCells) {
                m_tooLarge = true;
                return false;
            }
            m_stringText += m_text;
            append(m_stringEnds, quint32(m_stringText.size()));
        }
    } else if (element == Name::row) {
        return endRow();
    } else if (element == Name::c) {
        return endCell();
    }
    return true;
}

// Gives a value only for an index that exists in m_shared. A sign is accepted, so "+3" is 3 and
// "-0" is 0, while "-1", a lone sign or "3a" gives nothing; endCell then stores the text itself.
std::optional<qint64> XLSXParser::sharedIndex() const
{
    if (m_cellType != CellType::shared || m_valueText.empty() || !m_shared)
        return std::nullopt;
    std::string_view digits = m_valueText;
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || negative)
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    qint64 index = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Past the strings' count the index is out of range whatever follows.
        index = std::min<qint64>(index * 10 + (c - '0'), std::numeric_limits<qint32>::max());
    }
    if (negative && index != 0)
        return std::nullopt;
    if (index >= m_shared->stringCount())
        return std::nullopt;
    return index;
}

// Adds the finished cell to the open row. A cell without text is stored as well, with length 0,
// and still widens the row.
bool XLSXParser::endCell()
{
    if (m_column >= maxColumns)
        return true;
    Cell cell;
    cell.column = quint16(m_column);
    // With 5 shared strings, an index of 9 fails here and the cell shows the text "9".
    if (const auto index = sharedIndex()) {
        cell.shared = true;
        cell.start = quint32(*index);
    } else {
        const std::string& text = m_cellType == CellType::inlineString ? m_text : m_valueText;
        cell.start = quint32(m_cellText.size());
        cell.length = quint32(text.size());
        m_cellText += text;
    }
    const size_t rowStart = m_rowEnds.empty() ? 0 : m_rowEnds.back();
    // The same column twice in a row keeps the last; the usual case of it is cheap.
    if (m_cells.size() > rowStart && m_cells.back().column == cell.column) {
        // The replaced cell's text stays in m_cellText with no cell pointing to it. Columns
        // repeated further apart are both stored, and table() lets the later one overwrite.
        m_cells.back() = cell;
    } else {
        if (qint64(m_cells.size()) >= maxCells) {
            m_tooLarge = true;
            return false;
        }
        append(m_cells, cell);
    }
    m_rowWidth = std::max(m_rowWidth, m_column + 1);
    return true;
}

bool XLSXParser::endRow()
{
    append(m_rowEnds, quint32(m_cells.size()));
    m_closedText = m_cellText.size();
    m_width = std::max(m_width, m_rowWidth);
    m_rowWidth = 0;
    // The table is padded, so its size is width times rows: at 16,384 columns, 610 rows make
    // 9,994,240 cells and pass, 611 do not. Rows without cells leave the product at 0, hence the
    // separate limit on their number.
    if (qint64(m_rowEnds.size()) > maxCells || m_width * qint64(m_rowEnds.size()) > maxCells) {
        m_tooLarge = true;
        return false;
    }
    return true;
}

std::string_view XLSXParser::stringBytes(qsizetype index) const
{
    // With ends 3, 3 and 8, index 2 starts at 3 and has 5 bytes, and index 1 is empty. The index
    // must be below stringCount().
    const quint32 start = index == 0 ? 0 : m_stringEnds[size_t(index - 1)];
    return std::string_view(m_stringText).substr(start, m_stringEnds[size_t(index)] - start);
}

QString XLSXParser::string(qsizetype index) const
{
    const std::string_view bytes = stringBytes(index);
    return bytes.empty() ? QString() : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

CellTable XLSXParser::table() const
{
    if (m_width == 0)
        return {};
    CellTable::Utf8Cells cells;
    cells.rows = qsizetype(m_rowEnds.size());
    cells.width = qsizetype(m_width);
    cells.grid.assign(size_t(m_width) * m_rowEnds.size(), 0);
    // The cell texts after the shared strings, each text one span.
    const std::string_view sharedText = m_shared ? std::string_view(m_shared->m_stringText) : std::string_view();
    const size_t stringCount = m_shared ? m_shared->m_stringEnds.size() : 0;
    cells.bytes.reserve(sharedText.size() + m_closedText);
    cells.bytes.append(sharedText);
    cells.bytes.append(m_cellText, 0, m_closedText);
    cells.spans.resize(1 + stringCount);
    quint32 start = 0;
    for (size_t i = 0; i < stringCount; ++i) {
        const quint32 end = m_shared->m_stringEnds[i];
        cells.spans[1 + i] = {start, end - start};
        start = end;
    }
    const auto offset = quint32(sharedText.size());
    quint32* grid = cells.grid.data();
    size_t first = 0;
    for (const quint32 rowEnd : m_rowEnds) {
        for (size_t i = first; i < rowEnd; ++i) {
            const Cell& cell = m_cells[i];
            quint32 span = 0;
            if (cell.shared) {
                span = 1 + cell.start;
            } else if (cell.length > 0) {
                span = quint32(cells.spans.size());
                cells.spans.push_back({offset + cell.start, cell.length});
            }
            grid[cell.column] = span;
        }
        grid += m_width;
        first = rowEnd;
    }
    return CellTable(std::move(cells));
}

// Reads the letters as a number in base 26 with digits 1 to 26: "AA3" gives 1 × 26 + 1 = 27, less
// one is 26. "XFD" gives 16,384 and so column 16,383, while "XFE" saturates.
qint64 XLSXParser::columnIndex(std::string_view reference)
{
    qint64 value = 0;
    size_t i = 0;
    while (i < reference.size()) {
        const auto byte = static_cast<unsigned char>(reference[i]);
        qint64 digit;
        if (byte < 0x80) {
            if (!((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z'))
                break;
            digit = (byte & ~0x20) - 64;
            ++i;
        } else {
            // A letter beyond ASCII counts as "A", unless it upper-cases to ASCII.
            const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (i + size_t(length) > reference.size())
                break;
            const QString character = QString::fromUtf8(reference.data() + i, length);
            if (character.size() != 1 || !character.at(0).isLetter())
                break; // characters beyond the BMP end the letters, as UTF-16 units do
            const char16_t upper = character.at(0).toUpper().unicode();
            digit = upper < 0x80 ? qint64(upper) - 64 : 1;
            i += size_t(length);
        }
        value = value * 26 + digit;
        if (value > maxColumns)
            return maxColumns;
    }
    return value - 1;
}

qint64 XLSXParser::columnIndex(QStringView reference)
{
    const QByteArray utf8 = reference.toUtf8();
    return columnIndex(std::string_view(utf8.constData(), size_t(utf8.size())));
}
