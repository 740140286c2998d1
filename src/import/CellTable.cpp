#include "import/CellTable.h"

CellTable::CellTable(Utf8Cells cells)
{
    if (cells.rows > 0)
        m_utf8 = std::make_shared<const Utf8Cells>(std::move(cells));
}

QString CellTable::cell(qsizetype row, qsizetype column) const
{
    if (column < 0 || column >= rowSize(row))
        return {};
    if (!m_utf8)
        return m_lists.at(row).at(column);
    const Utf8Cells::Span span = m_utf8->spans[m_utf8->grid[size_t(row * m_utf8->width + column)]];
    if (span.length == 0)
        return {};
    return QString::fromUtf8(m_utf8->bytes.data() + span.start, qsizetype(span.length));
}

QStringList CellTable::Row::toList() const
{
    QStringList cells;
    const qsizetype count = size();
    cells.reserve(count);
    for (qsizetype column = 0; column < count; ++column)
        cells.append(at(column));
    return cells;
}

void CellTable::append(const QStringList& row)
{
    if (m_utf8) {
        m_lists = toLists();
        m_utf8.reset();
    }
    m_lists.append(row);
}

QList<QStringList> CellTable::toLists() const
{
    if (!m_utf8)
        return m_lists;
    QList<QStringList> rows;
    rows.reserve(size());
    for (const QStringList& row : *this)
        rows.append(row);
    return rows;
}

bool CellTable::operator==(const CellTable& other) const
{
    if (!m_utf8 && !other.m_utf8)
        return m_lists == other.m_lists;
    if (size() != other.size())
        return false;
    for (qsizetype r = 0; r < size(); ++r) {
        if (rowSize(r) != other.rowSize(r))
            return false;
        for (qsizetype c = 0; c < rowSize(r); ++c) {
            if (cell(r, c) != other.cell(r, c))
                return false;
        }
    }
    return true;
}
