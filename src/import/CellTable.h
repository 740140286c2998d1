#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A table of text cells: rows in file order; row 0 is the header when the file has
// one (the recognisers decide). A workbook's cells stay as the UTF-8 of the file
// until a caller asks for one: the recognisers read a few columns of each row, and
// a text made of every cell would cost more than reading the file.
class CellTable
{
public:
    class const_iterator;

    // One row of a table, read in place.
    class Row
    {
    public:
        qsizetype size() const { return m_table->rowSize(m_row); }
        bool isEmpty() const { return size() == 0; }
        // The cell's text; "" beyond the row's end.
        QString at(qsizetype column) const { return m_table->cell(m_row, column); }
        QString operator[](qsizetype column) const { return at(column); }
        QStringList toList() const;
        operator QStringList() const { return toList(); }

    private:
        friend class CellTable;
        friend class CellTable::const_iterator;
        Row(const CellTable* table, qsizetype row) : m_table(table), m_row(row) {}
        const CellTable* m_table;
        qsizetype m_row;
    };

    class const_iterator
    {
    public:
        const Row& operator*() const { return m_row; }
        const_iterator& operator++()
        {
            ++m_row.m_row;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_row.m_row == other.m_row.m_row; }

    private:
        friend class CellTable;
        explicit const_iterator(Row row) : m_row(row) {}
        Row m_row;
    };

    // A workbook's cells: texts one after another, each cell naming its text.
    struct Utf8Cells
    {
        struct Span
        {
            quint32 start = 0;
            quint32 length = 0;
        };
        std::string bytes;
        std::vector<Span> spans;   // span 0 is the empty text
        std::vector<quint32> grid; // rows × width span numbers, row by row
        qsizetype rows = 0;
        qsizetype width = 0;
    };

    CellTable() = default;
    CellTable(std::initializer_list<QStringList> rows) : m_lists(rows) {}
    CellTable(QList<QStringList> rows) : m_lists(std::move(rows)) {}
    explicit CellTable(Utf8Cells cells);

    qsizetype size() const { return m_utf8 ? m_utf8->rows : m_lists.size(); }
    bool isEmpty() const { return size() == 0; }
    qsizetype rowSize(qsizetype row) const { return m_utf8 ? m_utf8->width : m_lists.at(row).size(); }
    // The text of a cell; "" beyond its row's end.
    QString cell(qsizetype row, qsizetype column) const;

    Row row(qsizetype index) const { return Row(this, index); }
    Row at(qsizetype index) const { return row(index); }
    Row operator[](qsizetype index) const { return row(index); }
    Row first() const { return row(0); }
    const_iterator begin() const { return const_iterator(row(0)); }
    const_iterator end() const { return const_iterator(row(size())); }

    void append(const QStringList& row);
    QList<QStringList> toLists() const;

    bool operator==(const CellTable& other) const;

private:
    QList<QStringList> m_lists;              // rows of delimited text, or made by hand
    std::shared_ptr<const Utf8Cells> m_utf8; // a workbook's rows, all of one width
};

Q_DECLARE_METATYPE(CellTable)
