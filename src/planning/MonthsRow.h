#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class CalendarMonth;
class QAbstractButton;

// The day a key moves the keyboard's day to: the arrows by a day or a week,
// Home and End to the week's Monday and Sunday, Page Up and Page Down by a
// month. None for any other key.
std::optional<QDate> keyedDay(const QDate& day, int key);

// The planning screen's months side by side, as one stop of the Tab chain:
// the keys move a day of the keyboard's across them (keyedDay), Return and
// Space act on it as a click does, Ctrl + Space as a Ctrl + click does. The
// screen decides which months show and where the day goes.
class MonthsRow : public QWidget
{
    Q_OBJECT

public:
    explicit MonthsRow(QWidget* parent = nullptr);

    void setMonths(const QList<CalendarMonth*>& months) { m_months = months; }
    QDate focusDay() const { return m_focusDay; }
    // Outlines the day in its month while the row has the focus, and tells
    // assistive technologies about it.
    void setFocusDay(const QDate& day);
    // The button of the keyboard's day in the months shown, or null.
    QAbstractButton* focusCell() const;

signals:
    // A key asks to move the keyboard's day there.
    void focusDayRequested(const QDate& day);
    // Return or Space on the keyboard's day, with the modifiers of a click.
    void dayActivated(const QDate& day, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFocusDay();
    void announce();

    QList<CalendarMonth*> m_months;
    QDate m_focusDay;
    // The ring shows once the keyboard is used, not after a click, as the
    // style's focus rings do.
    bool m_keyboardUsed = false;
};
