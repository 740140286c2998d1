#pragma once

#include <QDate>
#include <QString>

// Dates as the screens write them, in the current locale (QLocale()).

// The locale's long form without the weekday, with abbreviated month names:
// "12 mars 2024" in French, "Mar 12, 2024" in American English.
QString abbreviatedDate(const QDate& date);

// The month in full with the year, every word capitalised: "Mars 2025".
QString monthTitle(const QDate& date);
