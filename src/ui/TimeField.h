#pragma once

#include "ui/TypedEntry.h"

#include <QTimeEdit>

// The hour-and-minute field of every screen: a QTimeEdit ("HH:mm") that takes
// a whole typed time wherever the cursor was (see TypedEntry and
// readTypedTime).
class TimeField : public TypedEntry<QTimeEdit>
{
    Q_OBJECT

public:
    explicit TimeField(QWidget* parent = nullptr);

protected:
    QString takeTyped(const QString& typed, QDateTimeEdit::Section section) override;
};
