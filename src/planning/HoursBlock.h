#pragma once

#include "ui/TimeField.h"

#include <QTime>
#include <QWidget>

class QCheckBox;
class QLabel;
class RowOrColumnLayout;

// The working hours of a day panel: the toggle "Renseigner les horaires" and,
// while it is on, the times "Début" and "Fin" (hour and minute). In one row
// when it fits the width, else in a column. Signals come from the user only.
class HoursBlock : public QWidget
{
    Q_OBJECT

public:
    // `nextDayHint`: show "Fin le lendemain" while the end is before the start.
    explicit HoursBlock(bool nextDayHint, QWidget* parent = nullptr);

    // Shows the values without emitting anything.
    void setHours(bool hasHours, const QTime& start, const QTime& end);

    QCheckBox* toggle() const { return m_toggle; }
    TimeField* startPicker() const { return m_start; }
    TimeField* endPicker() const { return m_end; }
    QLabel* nextDayLabel() const { return m_hint; }

signals:
    void hasHoursEdited(bool hasHours);
    void startEdited(const QTime& time);
    void endEdited(const QTime& time);

private:
    void updateVisibility();

    QCheckBox* m_toggle;
    QWidget* m_startRow;
    QWidget* m_endRow;
    TimeField* m_start;
    TimeField* m_end;
    QLabel* m_hint = nullptr;
    RowOrColumnLayout* m_layout;
};
