#pragma once

#include <QLocale>

// The locale the screens format dates, numbers and sorts with: the user's own,
// or French (fr_FR) when the system has none (the C or POSIX locale of a fresh
// machine, where the French interface would otherwise say "January 2027").
QLocale formatsLocale(const QLocale& system);

// Makes formatsLocale(QLocale::system()) the default locale of the run.
void useFormatsLocale();
