#include "text/NameKey.h"

#include "text/Folding.h"
#include "text/Unicode.h"

QString nameKey(const QString& name)
{
    const QString lowered = foldedTrimmed(name).toLower();
    QString key;
    key.reserve(lowered.size());
    bool ascii = true;
    for (QChar c : lowered) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
        if (c.isLetterOrNumber())
            key.append(c);
    }
    if (ascii)
        return key;
    // Whole characters are kept or dropped by their first code point, walked in
    // place: a name may be a whole file joined by a stray quote.
    key.clear();
    forEachGrapheme(lowered, [&key](QStringView character) {
        if (isLetterOrNumberCharacter(character))
            key.append(character);
    });
    return key;
}

bool clientNamesMatch(const QString& a, const QString& b)
{
    const QString keyA = nameKey(a);
    const QString keyB = nameKey(b);
    if (keyA.isEmpty() || keyB.isEmpty())
        return false;
    if (keyA == keyB)
        return true;
    const qsizetype lengthA = graphemeCount(keyA);
    const qsizetype lengthB = graphemeCount(keyB);
    if (std::min(lengthA, lengthB) < 3)
        return false;
    return startsWithWholeCharacters(keyA, keyB) || startsWithWholeCharacters(keyB, keyA);
}
