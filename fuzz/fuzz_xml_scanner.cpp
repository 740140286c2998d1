// Any bytes as a workbook part, read as shared strings and then as a worksheet.
// Whatever the scanner accepts, Qt's own XML reader must accept as well (names
// beyond ASCII aside) and report the same elements, attributes and text: the same
// events given to the same parser must give the same strings and the same table.
#include "import/XLSXParser.h"

#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An attribute value written back as the scanner would see it in a file.
std::string asWritten(QStringView value)
{
    std::string out;
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Qt's reader driving the parser; false when Qt refuses the document.
bool parseWithQt(const QByteArray& xml, XLSXParser& parser)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement: {
            const QByteArray name = reader.qualifiedName().toUtf8();
            const QXmlStreamAttributes attributes = reader.attributes();
            std::vector<std::string> names, values;
            for (const QXmlStreamAttribute& a : attributes) {
                names.push_back(a.qualifiedName().toUtf8().toStdString());
                values.push_back(asWritten(a.value()));
            }
            std::vector<Xml::Attribute> list;
            for (size_t i = 0; i < names.size(); ++i)
                list.push_back({names[i], values[i]});
            if (!parser.startElement(std::string_view(name.constData(), size_t(name.size())), list.data(),
                                     int(list.size())))
                return false;
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QByteArray name = reader.qualifiedName().toUtf8();
            if (!parser.endElement(std::string_view(name.constData(), size_t(name.size()))))
                return false;
            break;
        }
        case QXmlStreamReader::Characters: {
            const QByteArray text = reader.text().toUtf8();
            parser.characters(text.constData(), size_t(text.size()));
            break;
        }
        default:
            break;
        }
    }
    return !reader.hasError();
}

// Whether a name holds a character beyond ASCII: the scanner takes name
// characters from the current edition of XML, Qt from an older one, and the two
// differ there (U+038B, unassigned, is a name character only in the newer).
struct NameWatcher
{
    bool beyondAscii = false;

    void look(std::string_view name)
    {
        for (const char c : name)
            beyondAscii = beyondAscii || static_cast<unsigned char>(c) >= 0x80;
    }
    bool startElement(std::string_view name, const Xml::Attribute* attributes, int count)
    {
        look(name);
        for (int i = 0; i < count; ++i)
            look(attributes[i].name);
        return true;
    }
    bool endElement(std::string_view) { return true; }
    void characters(const char*, size_t) {}
};

// The same for the targets of processing instructions, which the scanner skips.
bool targetBeyondAscii(const QByteArray& xml)
{
    for (qsizetype at = xml.indexOf("<?"); at >= 0; at = xml.indexOf("<?", at + 2)) {
        for (qsizetype i = at + 2; i < xml.size() && xml[i] != '?' && xml[i] != ' '; ++i) {
            if (static_cast<unsigned char>(xml[i]) >= 0x80)
                return true;
        }
    }
    return false;
}

QStringList strings(const XLSXParser& parser)
{
    QStringList out;
    for (qsizetype i = 0; i < parser.stringCount(); ++i)
        out.append(parser.string(i));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    XLSXParser shared(XLSXParser::Mode::shared);
    const XLSXParser::Outcome sharedOutcome = shared.parse(xml);
    XLSXParser sheet(XLSXParser::Mode::sheet, &shared);
    const XLSXParser::Outcome sheetOutcome = sheet.parse(xml);
    const CellTable table = sheet.table();
    for (const QStringList& row : table) {
        if (row.size() != table.first().size() || row.size() > XLSXParser::maxColumns)
            std::abort();
    }
    if (sharedOutcome != XLSXParser::Outcome::parsed || sheetOutcome != XLSXParser::Outcome::parsed)
        return 0;

    NameWatcher names;
    Xml::scan(std::string_view(xml.constData(), size_t(xml.size())), names);
    if (names.beyondAscii || targetBeyondAscii(xml))
        return 0;

    XLSXParser qtShared(XLSXParser::Mode::shared);
    XLSXParser qtSheet(XLSXParser::Mode::sheet, &qtShared);
    if (!parseWithQt(xml, qtShared) || !parseWithQt(xml, qtSheet))
        std::abort(); // the scanner accepted what a conforming reader refuses
    if (strings(qtShared) != strings(shared) || qtSheet.table() != table)
        std::abort();
    return 0;
}
