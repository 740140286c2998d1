#pragma once

#include <QString>

// The colour hash of a client's monogram: h = seed, then h = (h × 31 + scalar)
// mod 360 for each Unicode scalar of the text. The banner uses the seed 7 and
// the name's key, so spellings of one name share their colours.
int monogramHue(int seed, const QString& text);

// The monogram letters: the first characters of the first two words, or the
// first two letters or numbers of a one-word name; upper-cased.
QString monogramInitials(const QString& name);
