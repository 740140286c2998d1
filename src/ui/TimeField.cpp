#include "ui/TimeField.h"

#include "ui/TypedDates.h"

TimeField::TimeField(QWidget* parent) : TypedEntry<QTimeEdit>(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
}

QString TimeField::takeTyped(const QString& typed, QDateTimeEdit::Section section)
{
    const TypedTime reading = readTypedTime(typed, time(), section);
    if (reading.time.isValid())
        setTime(reading.time);
    return reading.refusal;
}
