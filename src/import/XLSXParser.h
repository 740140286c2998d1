#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Reads one XML part of a workbook: the shared-string table or a worksheet. Element
// names are compared as written (no namespace processing), so "x:c" is not "c".
// A document that declares a DTD is refused; no entity is ever resolved.
class XLSXParser
{
public:
    enum class Mode { shared, sheet };

    // Worksheets are at most XFD (16,384 columns) wide; cells beyond are dropped.
    static constexpr qint64 maxColumns = 16384;
    // A table that would hold more cells than this is not read.
    static constexpr qint64 maxCells = 10'000'000;

    XLSXParser(Mode mode, QStringList shared);

    // Parses the whole part; false when it is not well-formed, declares a DTD or
    // holds more rows than a readable table can.
    bool parse(const QByteArray& xml);

    Mode mode() const { return m_mode; }

    // The shared strings collected, one per item (shared-string pass).
    const QStringList& strings() const { return m_strings; }
    // The rows collected in document order, column index → text (worksheet pass).
    const std::vector<QMap<qint64, QString>>& rows() const { return m_rows; }
    // The largest column index stored in any row, or −1.
    qint64 largestColumn() const { return m_largestColumn; }

    // "A1" → 0, "AA3" → 26; −1 without leading letters. Saturates at maxColumns,
    // so any reference beyond XFD compares as out of range.
    static qint64 columnIndex(QStringView reference);

private:
    enum class CellType { other, shared, inlineString };

    void startElement(const class QXmlStreamReader& reader);
    void endElement(QStringView name);
    QString cellValue() const;

    Mode m_mode;
    QStringList m_shared;
    QStringList m_strings;
    std::vector<QMap<qint64, QString>> m_rows;
    QString m_text;
    QString m_valueText;
    bool m_capture = false;
    QMap<qint64, QString> m_row;
    qint64 m_column = 0;
    qint64 m_previousColumn = -1; // of the last cell of the current row
    CellType m_cellType = CellType::other;
    qint64 m_largestColumn = -1;
};
