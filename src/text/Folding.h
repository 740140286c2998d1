#pragma once

#include <QString>

// Case- and diacritic-insensitive folding as the French locale does it: accents
// and other combining marks are dropped and letters are case-folded. The result
// is NFC. Every comparison that "folds" names goes through this one helper.
QString foldCaseAndDiacritics(const QString& text);

// Folded, then trimmed of white space and line breaks at both ends: the key used
// for header cells and for provider renames.
QString foldedTrimmed(const QString& text);
