#include "text/Unicode.h"

#include <QTextBoundaryFinder>

namespace {

// Below U+0300 nothing composes or decomposes, so such texts are already NFC.
bool isTriviallyComposed(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x300)
            return false;
    }
    return true;
}

} // namespace

QString nfc(const QString& text)
{
    if (isTriviallyComposed(text))
        return text;
    return text.normalized(QString::NormalizationForm_C);
}

bool textEquals(const QString& a, const QString& b)
{
    if (a == b)
        return true;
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
        if (end > start)
            result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

qsizetype graphemeCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) {
        if (finder.position() > 0)
            ++count;
    }
    return count;
}

QString firstGrapheme(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : text.size());
}

char32_t firstCodePoint(const QString& character)
{
    if (character.isEmpty())
        return 0;
    const QChar first = character.at(0);
    if (first.isHighSurrogate() && character.size() > 1 && character.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, character.at(1));
    return first.unicode();
}

static bool isLetterOrNumberCodePoint(char32_t cp)
{
    // Circled letters are Alphabetic though classified as symbols.
    return QChar::isLetterOrNumber(cp) || (cp >= 0x24B6 && cp <= 0x24E9);
}

bool isLetterOrNumberCharacter(const QString& character)
{
    return isLetterOrNumberCodePoint(firstCodePoint(character));
}

bool isNumberCharacter(const QString& character)
{
    return QChar::isNumber(firstCodePoint(character));
}
