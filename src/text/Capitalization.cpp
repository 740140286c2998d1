/*
 * Copies white space as it stands and recases each run between spaces into a new string, so the
 * original spacing survives exactly.
 */
#include "text/Capitalization.h"

QString capitalizedWords(const QString& text, const QLocale& locale)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            result.append(text.at(i));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        // The first whole character, so a letter outside the BMP is not split.
        const qsizetype firstLength = text.at(i).isHighSurrogate() && i + 1 < end ? 2 : 1;
        // Casing can change the length ("ß" gives "SS"), which is why the pieces are appended and
        // not written in place.
        result.append(locale.toUpper(text.mid(i, firstLength)));
        result.append(locale.toLower(text.mid(i + firstLength, end - i - firstLength)));
        i = end;
    }
    return result;
}
