/*
 * Supplies the data behind a month calendar whose weeks start on Monday: its cells, colours, texts
 * and columns. The functions keep no state, and those that format text take the locale from the
 * caller. monthCells pads the month to whole weeks, which fits the seven columns of
 * flexibleCalendarColumns.
 */
#include "planning/CalendarCells.h"

#include "model/DayKeys.h"
#include "model/Person.h"
#include "text/Capitalization.h"

QList<std::optional<QDate>> monthCells(const QDate& month)
{
    QList<std::optional<QDate>> cells;
    const QList<QDate> days = daysOfMonth(month);
    if (days.isEmpty())
        return cells;
    const int leading = days.first().dayOfWeek() - 1; // Qt counts Monday as 1
    // Fills up the last week. A 31-day month starting on a Wednesday has 2 leading cells, 33 % 7
    // is 5, so 2 trailing cells make 35. The outer % 7 turns 7 into 0 when the last week is
    // already full.
    const int trailing = (7 - (leading + int(days.size())) % 7) % 7;
    cells.reserve(leading + days.size() + trailing);
    for (int i = 0; i < leading; ++i)
        cells.append(std::nullopt);
    for (const QDate& day : days)
        cells.append(day);
    for (int i = 0; i < trailing; ++i)
        cells.append(std::nullopt);
    return cells;
}

// A day without an availability gets grey. A value outside the three cases gets an invalid QColor.
QColor availabilityFill(std::optional<Availability> availability)
{
    if (!availability)
        return QColor::fromRgbF(0.93f, 0.93f, 0.93f);
    switch (*availability) {
    case Availability::available: return QColor::fromRgbF(0.86f, 0.98f, 0.90f);
    case Availability::tentative: return QColor::fromRgbF(1.00f, 0.95f, 0.77f);
    case Availability::unavailable: return QColor::fromRgbF(0.99f, 0.88f, 0.89f);
    }
    return QColor();
}

// Covers the same cases as availabilityFill, so a new availability needs a colour in both.
QColor availabilityInk(std::optional<Availability> availability)
{
    if (!availability)
        return QColor::fromRgbF(0.45f, 0.45f, 0.45f);
    switch (*availability) {
    case Availability::available: return QColor::fromRgbF(0.10f, 0.40f, 0.23f);
    case Availability::tentative: return QColor::fromRgbF(0.57f, 0.27f, 0.05f);
    case Availability::unavailable: return QColor::fromRgbF(0.65f, 0.10f, 0.12f);
    }
    return QColor();
}

QString monthTitle(const QDate& month, const QLocale& locale)
{
    return capitalizedWords(locale.toString(month, QStringLiteral("MMMM yyyy")), locale);
}

QString dayNumberText(const QDate& day, const QLocale& locale)
{
    return locale.toString(day.day());
}

// Joins name, long date and availability with commas, and says "Non renseigné" when the day has
// none, so the state doesn't depend on colour alone.
QString dayAccessibleLabel(const Person& person, const QDate& day, const QLocale& locale)
{
    const std::optional<Availability> availability = person.availabilityOn(day);
    return person.name + QStringLiteral(", ") + locale.toString(day, QLocale::LongFormat) + QStringLiteral(", ")
           + (availability ? availabilityText(*availability) : QStringLiteral("Non renseigné"));
}

QList<GridColumn> flexibleCalendarColumns()
{
    return QList<GridColumn>(7, GridColumn{});
}
