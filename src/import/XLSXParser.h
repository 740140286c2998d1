#pragma once

#include "import/TableReader.h"
#include "import/XmlScanner.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads one XML part of a workbook: the shared-string table or a worksheet. Element
// names are compared as written (no namespace processing), so "x:c" is not "c".
// A document that declares a DTD is refused; no entity is ever resolved. Texts are
// kept as UTF-8 in one buffer, a cell in a few bytes, and the table keeps them so.
class XLSXParser
{
public:
    enum class Mode { shared, sheet };
    enum class Outcome { parsed, malformed, tooLarge };

    // Worksheets are at most XFD (16,384 columns) wide; cells beyond are dropped.
    static constexpr qint64 maxColumns = 16384;
    // A table that would hold more cells than this is not read, nor a shared-string
    // table of more strings.
    static constexpr qint64 maxCells = 10'000'000;

    // A worksheet parser takes the shared strings from `shared` (none when null).
    explicit XLSXParser(Mode mode, const XLSXParser* shared = nullptr);

    // Parses the whole part. A malformed part keeps what was read before the fault;
    // one that would exceed the caps stops there.
    Outcome parse(const QByteArray& xml);

    Mode mode() const { return m_mode; }

    // The shared strings collected (shared-string pass).
    qsizetype stringCount() const { return qsizetype(m_stringEnds.size()); }
    QString string(qsizetype index) const;

    // The rows collected, in document order, each padded to the widest (worksheet
    // pass); empty when no row holds a cell. The cells' texts are copied with the
    // shared strings, so the table outlives both parsers.
    CellTable table() const;

    // "A1" → 0, "AA3" → 26; −1 without leading letters. Saturates at maxColumns,
    // so any reference beyond XFD compares as out of range.
    static qint64 columnIndex(QStringView reference);
    static qint64 columnIndex(std::string_view reference);

    // The scanner's events.
    bool startElement(std::string_view name, const Xml::Attribute* attributes, int count);
    bool endElement(std::string_view name);
    void characters(const char* data, std::size_t size)
    {
        if (m_capture)
            m_text.append(data, size);
    }

private:
    enum class CellType : quint8 { other, shared, inlineString };

    // A stored cell: a shared-string index, or a range of the cell text buffer.
    struct Cell
    {
        quint32 start = 0; // text offset, or the shared-string index
        quint32 length = 0;
        quint16 column = 0;
        bool shared = false;
    };

    std::string_view stringBytes(qsizetype index) const;
    bool endCell();
    bool endRow();
    std::optional<qint64> sharedIndex() const;

    Mode m_mode;
    const XLSXParser* m_shared;
    bool m_tooLarge = false;

    // Shared strings: their texts one after another, and where each ends.
    std::string m_stringText;
    std::vector<quint32> m_stringEnds;

    // Worksheet: the cells of the closed rows, then those of the open row.
    std::string m_cellText;
    std::vector<Cell> m_cells;
    std::vector<quint32> m_rowEnds; // index into m_cells where each row ends
    size_t m_closedText = 0;        // cell text of the closed rows
    qint64 m_width = 0;             // of the closed rows
    qint64 m_rowWidth = 0;          // of the open row

    std::string m_text;
    std::string m_valueText;
    bool m_capture = false;
    qint64 m_column = 0;
    qint64 m_previousColumn = -1; // of the last cell of the current row
    CellType m_cellType = CellType::other;
};
