#pragma once

#include <QString>
#include <QStringList>

// The maximal runs of letters and numbers of a text, in order; never empty pieces.
// Tested on whole characters, so an accented letter stays in its word.
QStringList splitOnNonAlphanumerics(const QString& text);

// The maximal runs of number characters of a text, in order; never empty pieces.
QStringList splitOnNonDigits(const QString& text);
