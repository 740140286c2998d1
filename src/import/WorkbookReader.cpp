#include "import/WorkbookReader.h"

#include "import/XLSXParser.h"
#include "import/Zip.h"

std::optional<CellTable> readWorkbookRows(const QByteArray& bytes)
{
    const auto sheet = Zip::extractEntry(bytes, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (!sheet)
        return std::nullopt;

    XLSXParser shared(XLSXParser::Mode::shared);
    const Zip::Entry strings = Zip::findEntry(bytes, QStringLiteral("xl/sharedStrings.xml"));
    // Without the strings it has, the sheet's text cells would read as their numbers.
    if (strings.status == Zip::Entry::Status::unreadable)
        return std::nullopt;
    if (strings.status == Zip::Entry::Status::read) {
        // A broken table keeps the strings read before the fault.
        if (shared.parse(strings.bytes) == XLSXParser::Outcome::tooLarge)
            return CellTable{};
    }

    XLSXParser parser(XLSXParser::Mode::sheet, &shared);
    switch (parser.parse(*sheet)) {
    case XLSXParser::Outcome::malformed:
        return std::nullopt;
    case XLSXParser::Outcome::tooLarge:
        return CellTable{};
    case XLSXParser::Outcome::parsed:
        break;
    }
    return parser.table();
}
