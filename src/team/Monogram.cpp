/*
 * Derives a monogram's hue and letters from text alone, without stored state, so equal input gives
 * equal output.
 */
#include "team/Monogram.h"

#include "text/Unicode.h"
#include "text/WordSplitting.h"

int monogramHue(int seed, const QString& text)
{
    qint64 h = seed;
    // Seed 7 with "AB": 7 × 31 + 65 = 282, then 282 × 31 + 66 = 8808, which leaves 168. An empty
    // text returns the seed itself.
    for (const char32_t scalar : text.toUcs4())
        h = (h * 31 + qint64(scalar)) % 360;
    return int(h);
}

QString monogramInitials(const QString& name)
{
    const QStringList words = splitOnNonAlphanumerics(name);
    QString initials;
    if (words.size() >= 2) {
        initials = firstGrapheme(words[0]) + firstGrapheme(words[1]);
    } else {
        // Counts characters taken, not QChars, since one visible character may span several.
        int taken = 0;
        for (const QString& character : graphemes(name)) {
            if (taken == 2)
                break;
            if (isLetterOrNumberCharacter(character)) {
                initials += character;
                ++taken;
            }
        }
    }
    // Locale-independent upper-casing; accents stay.
    return initials.toUpper();
}
