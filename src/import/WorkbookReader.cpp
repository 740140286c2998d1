#include "import/WorkbookReader.h"

#include "import/XLSXParser.h"
#include "import/Zip.h"

std::optional<CellTable> readWorkbookRows(const QByteArray& bytes)
{
    const auto sheet = Zip::extractEntry(bytes, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (!sheet)
        return std::nullopt;

    QStringList shared;
    if (const auto strings = Zip::extractEntry(bytes, QStringLiteral("xl/sharedStrings.xml"))) {
        XLSXParser parser(XLSXParser::Mode::shared, {});
        parser.parse(*strings); // a broken table keeps the strings read before the fault
        shared = parser.strings();
    }

    XLSXParser parser(XLSXParser::Mode::sheet, shared);
    if (!parser.parse(*sheet))
        return std::nullopt;

    const qint64 width = parser.largestColumn() + 1;
    const auto& rows = parser.rows();
    if (width == 0 || width * qint64(rows.size()) > XLSXParser::maxCells)
        return CellTable{};

    CellTable table;
    table.reserve(qsizetype(rows.size()));
    for (const auto& cells : rows) {
        QStringList row(width);
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            row[it.key()] = it.value();
        table.append(std::move(row));
    }
    return table;
}
