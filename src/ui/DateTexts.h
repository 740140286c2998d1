#pragma once

#include <QDate>
#include <QString>

// Dates as the screens write them, in the current locale (QLocale()).

// The locale's long form without the weekday, with abbreviated month names:
// "12 mars 2024" in French, "Mar 12, 2024" in American English.
QString abbreviatedDate(const QDate& date);

// The weekday and the month abbreviated with the day, in the locale's order:
// "lun. 5 mai" in French, "Mon, May 5" in American English.
QString weekdayDayMonth(const QDate& date);

// The month in full with the year, every word capitalised: "Mars 2025".
QString monthTitle(const QDate& date);
