#pragma once

#include "model/Availability.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

struct Person;

// The cells of a month's grid, weeks starting on Monday whatever the locale:
// blanks (absent entries) before the first day and after the last, so that the
// count is a multiple of 7 (28 to 42). Empty for an invalid date.
QList<std::optional<QDate>> monthCells(const QDate& month);

// The fill of a day cell and the ink of its number, by the day's availability
// (absent: not set).
QColor availabilityFill(std::optional<Availability> availability);
QColor availabilityInk(std::optional<Availability> availability);

// "Mars 2025": the month in full and the year, in the locale, each word capitalised.
QString monthTitle(const QDate& month, const QLocale& locale = QLocale());
// The day of the month without a leading zero, in the locale's digits.
QString dayNumberText(const QDate& day, const QLocale& locale = QLocale());
// "Name, <complete date>, <availability>" ("Non renseigné" when not set).
QString dayAccessibleLabel(const Person& person, const QDate& day, const QLocale& locale = QLocale());

// The inks of the calendar's texts: the screen is dark, the export image light.
enum class ColorScheme { light, dark };

// One column of a month's grid: flexible between `minimum` and `maximum`, then
// `spacing` before the next column.
struct GridColumn
{
    qreal minimum = 10;
    qreal maximum = 1e9;
    qreal spacing = 7;
};

// Seven equal flexible columns at least 10 wide, 7 apart: the grid of every month.
QList<GridColumn> flexibleCalendarColumns();
