#pragma once

#include "ui/TypedEntry.h"

#include <QDateEdit>

// The date field of every screen: a QDateEdit with its calendar pop-up, in
// the locale's short form, that takes a whole typed date (see TypedEntry and
// readTypedDate). A typed date outside the range is refused, never moved
// into it.
class DateField : public TypedEntry<QDateEdit>
{
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);
    DateField(const QDate& date, QWidget* parent = nullptr);

protected:
    QString takeTyped(const QString& typed, QDateTimeEdit::Section section) override;
};
