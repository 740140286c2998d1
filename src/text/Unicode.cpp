#include "text/Unicode.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>

namespace {

// Below U+0300 nothing composes or decomposes, so such texts are already NFC.
bool isTriviallyComposed(const QString& text)
{
    return allUnitsBelow(text, 0x300);
}

} // namespace

bool allUnitsBelow(QStringView text, char16_t limit)
{
    for (QChar c : text) {
        if (c.unicode() >= limit)
            return false;
    }
    return true;
}

QString nfc(const QString& text)
{
    if (isTriviallyComposed(text))
        return text;
    return normalizedInPieces(text, QString::NormalizationForm_C);
}

QString normalizedInPieces(const QString& text, QString::NormalizationForm form)
{
    // Qt rewrites the text in place for each character it changes, which takes the
    // square of the length of a long text. No character below U+0300 composes
    // with what precedes it or reorders with it, so the text is cut before one.
    constexpr qsizetype piece = 1024;
    if (text.size() <= 2 * piece)
        return text.normalized(form);
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = std::min(start + piece, text.size());
        while (end < text.size() && text.at(end).unicode() >= 0x300)
            ++end;
        // Below U+00C0 nothing decomposes, below U+0300 nothing composes.
        const QStringView part = QStringView(text).mid(start, end - start);
        if (allUnitsBelow(part, form == QString::NormalizationForm_D ? 0xC0 : 0x300))
            result += part;
        else
            result += part.toString().normalized(form);
        start = end;
    }
    return result;
}

bool textEquals(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // Two texts that are both NFC already and differ cannot be equivalent. If just one is,
    // normalization is still needed: "é" as one unit equals "e" followed by U+0301.
    if (isTriviallyComposed(a) && isTriviallyComposed(b))
        return false;
    return nfc(a) == nfc(b);
}

QStringList graphemes(const QString& text)
{
    QStringList result;
    if (text.isEmpty())
        return result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        // Guards against an empty piece should a boundary fall at the start.
        if (end > start)
            result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

qsizetype graphemeCount(const QString& text)
{
    qsizetype count = 0;
    forEachGrapheme(text, [&count](QStringView) { ++count; });
    return count;
}

void segmentGraphemes(QStringView text, qsizetype start, qsizetype end, const std::function<void(QStringView)>& visit)
{
    unsigned char buffer[256];
    const QStringView part = text.mid(start, end - start);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part.data(), part.size(), buffer, sizeof buffer);
    qsizetype from = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype to = finder.position();
        if (to > from)
            visit(part.mid(from, to - from));
        from = to;
    }
}

QString firstGrapheme(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // Without a usable boundary the whole text is returned, so a non-empty text never gives an
    // empty character.
    return text.left(end > 0 ? end : text.size());
}

char32_t firstCodePoint(QStringView character)
{
    if (character.isEmpty())
        return 0;
    const QChar first = character.at(0);
    if (first.isHighSurrogate() && character.size() > 1 && character.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, character.at(1));
    return first.unicode();
}

namespace {

// Circled and squared Latin letters are Alphabetic though classified as symbols.
bool isAlphabeticSymbol(char32_t cp)
{
    return (cp >= 0x24B6 && cp <= 0x24E9) || (cp >= 0x1F130 && cp <= 0x1F149)
        || (cp >= 0x1F150 && cp <= 0x1F169) || (cp >= 0x1F170 && cp <= 0x1F189);
}

// Ideographs that carry a numeric value (一, 二, 十, 百, 万…): letters by their
// category, yet of the numeric type "numeric". Sorted.
constexpr char32_t numericIdeographs[] = {
    0x3405,  0x3483,  0x382A,  0x3B4D,  0x4E00,  0x4E03,  0x4E07,  0x4E09,  0x4E5D,  0x4E8C,  0x4E94,
    0x4E96,  0x4EBF,  0x4EC0,  0x4EDF,  0x4EE8,  0x4F0D,  0x4F70,  0x5104,  0x5146,  0x5169,  0x516B,
    0x516D,  0x5341,  0x5343,  0x5344,  0x5345,  0x534C,  0x53C1,  0x53C2,  0x53C3,  0x53C4,  0x56DB,
    0x58F1,  0x58F9,  0x5E7A,  0x5EFE,  0x5EFF,  0x5F0C,  0x5F0D,  0x5F0E,  0x5F10,  0x62FE,  0x634C,
    0x67D2,  0x6F06,  0x7396,  0x767E,  0x8086,  0x842C,  0x8CAE,  0x8CB3,  0x8D30,  0x9621,  0x9646,
    0x964C,  0x9678,  0x96F6,  0xF96B,  0xF973,  0xF978,  0xF9B2,  0xF9D1,  0xF9D3,  0xF9FD,  0x20001,
    0x20064, 0x200E2, 0x20121, 0x2092A, 0x20983, 0x2098C, 0x2099C, 0x20AEA, 0x20AFD, 0x20B19, 0x22390,
    0x22998, 0x23B1B, 0x2626D, 0x2F890,
};

// The binary search relies on the ascending order of the table; an entry out of place could be
// missed silently.
bool isNumberCodePoint(char32_t cp)
{
    return QChar::isNumber(cp)
        || std::binary_search(std::begin(numericIdeographs), std::end(numericIdeographs), cp);
}

} // namespace

bool isLetterOrNumberCharacter(QStringView character)
{
    const char32_t cp = firstCodePoint(character);
    return QChar::isLetterOrNumber(cp) || isAlphabeticSymbol(cp);
}

bool isNumberCharacter(const QString& character)
{
    return isNumberCodePoint(firstCodePoint(character));
}

bool startsWithWholeCharacters(const QString& text, const QString& prefix)
{
    if (!text.startsWith(prefix))
        return false;
    if (prefix.isEmpty() || prefix.size() == text.size())
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // With "e" + U+0301 as the text and "e" as the prefix, position 1 lies inside the single
    // character, so the answer is false although the units match.
    finder.setPosition(prefix.size());
    return finder.isAtBoundary();
}
