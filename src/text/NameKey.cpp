#include "text/NameKey.h"

#include "text/Folding.h"
#include "text/Unicode.h"

#include <algorithm>
#include <array>

namespace {

// Whether lower-casing leaves each character below U+0300 as it is.
const std::array<bool, 0x300>& unchangedByLowering()
{
    static const std::array<bool, 0x300> table = [] {
        std::array<bool, 0x300> unchanged{};
        for (char16_t c = 0; c < 0x300; ++c)
            unchanged[c] = QString(QChar(c)).toLower() == QString(QChar(c));
        return unchanged;
    }();
    return table;
}

// A folded text is mostly lower case already: a table tells it without the
// Unicode properties Qt looks up for each character.
QString lowerCased(QString text)
{
    const auto& unchanged = unchangedByLowering();
    const bool same = std::all_of(text.cbegin(), text.cend(),
                                  [&unchanged](QChar c) { return c.unicode() < 0x300 && unchanged[c.unicode()]; });
    return same ? text : std::move(text).toLower();
}

} // namespace

QString nameKey(const QString& name)
{
    const QString lowered = lowerCased(foldedTrimmed(name));
    // Written in place: a name may be a whole file joined by a stray quote.
    QString key(lowered.size(), Qt::Uninitialized);
    QChar* out = key.data();
    // Whole characters are kept or dropped by their first code point.
    forEachGrapheme(lowered, [&out](QStringView character) {
        const char16_t first = character.front().unicode();
        const bool kept = first < 0x80 ? (first >= u'a' && first <= u'z') || (first >= u'0' && first <= u'9')
                                             || (first >= u'A' && first <= u'Z')
                                       : isLetterOrNumberCharacter(character);
        if (kept)
            out = std::copy(character.begin(), character.end(), out);
    });
    key.truncate(out - key.constData());
    return key;
}

bool clientNamesMatch(const QString& a, const QString& b)
{
    const QString keyA = nameKey(a);
    const QString keyB = nameKey(b);
    // An empty key begins every key, so a name of punctuation alone would otherwise reach the
    // prefix test.
    if (keyA.isEmpty() || keyB.isEmpty())
        return false;
    if (keyA == keyB)
        return true;
    const qsizetype lengthA = graphemeCount(keyA);
    const qsizetype lengthB = graphemeCount(keyB);
    // "du" does not match "dupont", "dup" does.
    if (std::min(lengthA, lengthB) < 3)
        return false;
    return startsWithWholeCharacters(keyA, keyB) || startsWithWholeCharacters(keyB, keyA);
}
