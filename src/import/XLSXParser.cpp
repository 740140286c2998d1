#include "import/XLSXParser.h"

#include <QXmlStreamReader>

#include <algorithm>

XLSXParser::XLSXParser(Mode mode, QStringList shared)
    : m_mode(mode), m_shared(std::move(shared))
{
}

bool XLSXParser::parse(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return false; // entity declarations are how expansion bombs start
        case QXmlStreamReader::StartElement:
            startElement(reader);
            if (qint64(m_rows.size()) > maxCells)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            endElement(reader.qualifiedName());
            break;
        case QXmlStreamReader::Characters:
            if (m_capture)
                m_text.append(reader.text());
            break;
        case QXmlStreamReader::EntityReference:
            return false;
        default:
            break;
        }
    }
    return !reader.hasError();
}

void XLSXParser::startElement(const QXmlStreamReader& reader)
{
    const QStringView name = reader.qualifiedName();
    if (name == u"si") {
        m_text.clear();
    } else if (name == u"t") {
        m_capture = true;
    } else if (name == u"v") {
        m_capture = true;
        m_text.clear();
    } else if (name == u"row") {
        m_row.clear();
        m_previousColumn = -1;
    } else if (name == u"c") {
        // Attributes are read only here: copying them for every element costs a
        // third of the parse.
        const QXmlStreamAttributes attributes = reader.attributes();
        // A cell without a reference follows the previous cell of its row.
        if (attributes.hasAttribute(QLatin1String("r")))
            m_column = std::max<qint64>(0, columnIndex(attributes.value(QLatin1String("r"))));
        else
            m_column = std::min(m_previousColumn + 1, maxColumns);
        m_previousColumn = m_column;
        const QStringView type = attributes.value(QLatin1String("t"));
        m_cellType = type == u"s" ? CellType::shared : type == u"inlineStr" ? CellType::inlineString : CellType::other;
        m_text.clear();
        m_valueText.clear();
    }
}

void XLSXParser::endElement(QStringView name)
{
    if (name == u"t") {
        m_capture = false;
    } else if (name == u"v") {
        m_capture = false;
        m_valueText = m_text;
    } else if (name == u"si") {
        m_strings.append(m_text);
    } else if (name == u"row") {
        m_rows.push_back(std::move(m_row));
        m_row = {};
    } else if (name == u"c") {
        if (m_column < maxColumns) {
            // Cells come in column order: inserting at the end is the cheap case.
            if (m_row.isEmpty() || m_row.lastKey() < m_column)
                m_row.insert(m_row.cend(), m_column, cellValue());
            else
                m_row.insert(m_column, cellValue());
            m_largestColumn = std::max(m_largestColumn, m_column);
        }
    }
}

QString XLSXParser::cellValue() const
{
    if (m_cellType == CellType::shared && !m_valueText.isEmpty()) {
        QStringView digits = m_valueText;
        if (digits.startsWith(u'+') || digits.startsWith(u'-'))
            digits = digits.mid(1);
        const bool allDigits = !digits.isEmpty()
            && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (allDigits) {
            bool ok = false;
            const qlonglong index = m_valueText.toLongLong(&ok);
            if (ok && index >= 0 && index < m_shared.size())
                return m_shared.at(index);
        }
    }
    if (m_cellType == CellType::inlineString)
        return m_text;
    return m_valueText;
}

qint64 XLSXParser::columnIndex(QStringView reference)
{
    qint64 value = 0;
    for (QChar c : reference) {
        if (!c.isLetter())
            break;
        const char16_t upper = c.toUpper().unicode();
        const qint64 digit = upper < 0x80 ? qint64(upper) - 64 : 1;
        value = value * 26 + digit;
        if (value > maxColumns)
            return maxColumns;
    }
    return value - 1;
}
