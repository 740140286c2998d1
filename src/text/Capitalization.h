#pragma once

#include <QLocale>
#include <QString>

// Every word (a run between white space) with its first character in upper case
// and the others in lower case, in the locale's case rules: "mars 2025" reads
// "Mars 2025", "lundi 3 mars" reads "Lundi 3 Mars".
QString capitalizedWords(const QString& text, const QLocale& locale = QLocale());
