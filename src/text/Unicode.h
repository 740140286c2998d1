#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// Whether every UTF-16 unit of the text is below the limit (0x80: ASCII), for the
// fast paths of texts that need no Unicode processing.
bool allUnitsBelow(QStringView text, char16_t limit);

// Canonical composition; texts compare after it so that composed and decomposed
// spellings of the same name are one text.
QString nfc(const QString& text);
// Normalisation of any length of text in time proportional to it.
QString normalizedInPieces(const QString& text, QString::NormalizationForm form);

// Canonical equivalence: equal after NFC.
bool textEquals(const QString& a, const QString& b);

// The user-perceived characters (extended grapheme clusters) of a text, in order.
QStringList graphemes(const QString& text);

// Calls `visit` with each user-perceived character of the text, in order.
// Between two characters below U+0300 there is always a boundary (but inside CR
// LF), so those are cut without the Unicode segmenter, which costs much more.
template <typename Visit>
void forEachGrapheme(QStringView text, Visit&& visit);
// The characters of text[start, end), which begins and ends between characters,
// found by the Unicode segmenter.
void segmentGraphemes(QStringView text, qsizetype start, qsizetype end, const std::function<void(QStringView)>& visit);

qsizetype graphemeCount(const QString& text);
// The first user-perceived character, or "" for an empty text.
QString firstGrapheme(const QString& text);

// The first code point of a character (0 for an empty text).
char32_t firstCodePoint(QStringView character);
// A letter (Alphabetic) or a number (decimal, digit or numeric), by its first code point.
bool isLetterOrNumberCharacter(QStringView character);
bool isNumberCharacter(const QString& character);
// Whether the text begins with the prefix and the prefix ends between two
// user-perceived characters (a consonant is no prefix of the same consonant with
// its vowel sign).
bool startsWithWholeCharacters(const QString& text, const QString& prefix);

namespace unicode_detail {
inline bool plainPair(QStringView text, qsizetype i)
{
    // Whether text[i] and text[i + 1] are two characters for certain.
    const char16_t a = text[i].unicode();
    const char16_t b = text[i + 1].unicode();
    return a < 0x300 && b < 0x300 && !(a == u'\r' && b == u'\n');
}
} // namespace unicode_detail

template <typename Visit>
void forEachGrapheme(QStringView text, Visit&& visit)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        // CR LF is one character, cut from everything around it.
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n') {
            visit(text.mid(i, 2));
            i += 2;
            continue;
        }
        if (text[i].unicode() < 0x300 && (i + 1 == size || unicode_detail::plainPair(text, i))) {
            visit(text.mid(i, 1));
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && !unicode_detail::plainPair(text, end - 1))
            ++end;
        segmentGraphemes(text, i, end, visit);
        i = end;
    }
}
