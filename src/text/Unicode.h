#pragma once

#include <QString>
#include <QStringList>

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
