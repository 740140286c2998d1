#pragma once

#include "model/Person.h"
#include "planning/CalendarCells.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class DayCell;

// One month of one collaborator: the title, the weekday letters and a
// Monday-first grid of day cells filled by the day's availability, the
// selected days outlined in blue and today in the day's ink. Compact on the
// planning screen, full size in the export image. It keeps no state of its
// own: its parent sets the inputs again whenever they change.
class CalendarMonth : public QWidget
{
    Q_OBJECT

public:
    // Called once per click on a day cell with that day and the click's
    // modifier keys, which the grid itself does not interpret.
    using OnSelect = std::function<void(const QDate& day, Qt::KeyboardModifiers modifiers)>;

    CalendarMonth(const QDate& month, const Person& person, const QSet<QDate>& selectedDates, bool compact,
                  OnSelect onSelect, const QList<GridColumn>& columns, QWidget* parent = nullptr);

    ColorScheme colorScheme() const { return m_colorScheme; }
    void setColorScheme(ColorScheme scheme);
    // Any day of the month drawn.
    QDate month() const { return m_month; }
    void setMonth(const QDate& month);
    const Person& person() const { return m_person; }
    void setPerson(const Person& person);
    const QSet<QDate>& selectedDates() const { return m_selectedDates; }
    void setSelectedDates(const QSet<QDate>& selectedDates);
    bool compact() const { return m_compact; }
    bool hasOnSelect() const { return bool(m_onSelect); }
    const QList<GridColumn>& columns() const { return m_columns; }

    // The day the keyboard is on, outlined while `showsFocus`; none when it
    // is not in this month.
    std::optional<QDate> focusDay() const { return m_focusDay; }
    void setFocusDay(const std::optional<QDate>& day, bool showsFocus);
    bool showsFocus() const { return m_showsFocus; }
    // The button of a day of this month, or null.
    QAbstractButton* dayButton(const QDate& day) const;

    QString title() const;
    bool isSelected(const QDate& day) const { return m_selectedDates.contains(day); }
    // The square of a cell of monthCells(month()), blanks included, in this
    // widget's coordinates.
    QRect cellRect(int index) const;
    // The buttons of the days, in order of the days.
    QList<QAbstractButton*> dayButtons() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class DayCell;

    struct Metrics
    {
        QList<qreal> columnLeft;
        qreal cell = 0; // side of a square cell
        qreal titleHeight = 0;
        qreal letterTop = 0;
        qreal letterHeight = 0;
        qreal gridTop = 0;
    };
    Metrics metrics(int width) const;
    QFont titleFont() const;
    QFont letterFont() const;
    QFont numberFont() const;
    QColor titleInk() const;
    QColor letterInk() const;
    void rebuildCells();
    void placeCells();
    void cellClicked(const QDate& day, Qt::KeyboardModifiers modifiers);

    ColorScheme m_colorScheme = ColorScheme::dark;
    QDate m_month;
    Person m_person;
    QSet<QDate> m_selectedDates;
    bool m_compact;
    OnSelect m_onSelect;
    QList<GridColumn> m_columns;
    QList<std::optional<QDate>> m_cells;
    QList<DayCell*> m_dayCells;
    std::optional<QDate> m_focusDay;
    bool m_showsFocus = false;
};
