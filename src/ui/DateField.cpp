#include "ui/DateField.h"

#include "ui/TypedDates.h"

#include <QLocale>

DateField::DateField(QWidget* parent) : TypedEntry<QDateEdit>(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
}

DateField::DateField(const QDate& date, QWidget* parent) : DateField(parent)
{
    setDate(date);
}

QString DateField::takeTyped(const QString& typed, QDateTimeEdit::Section section)
{
    const TypedDate reading = readTypedDate(typed, date(), section, minimumDate(), maximumDate());
    if (reading.date.isValid())
        setDate(reading.date);
    return reading.refusal;
}
