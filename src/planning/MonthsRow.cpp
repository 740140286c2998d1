#include "planning/MonthsRow.h"

#include "planning/CalendarMonth.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>

std::optional<QDate> keyedDay(const QDate& day, int key)
{
    switch (key) {
    case Qt::Key_Left:
        return day.addDays(-1);
    case Qt::Key_Right:
        return day.addDays(1);
    case Qt::Key_Up:
        return day.addDays(-7);
    case Qt::Key_Down:
        return day.addDays(7);
    case Qt::Key_Home:
        return day.addDays(1 - day.dayOfWeek());
    case Qt::Key_End:
        return day.addDays(7 - day.dayOfWeek());
    case Qt::Key_PageUp:
        return day.addMonths(-1);
    case Qt::Key_PageDown:
        return day.addMonths(1);
    default:
        return std::nullopt;
    }
}

namespace {

// The row as assistive technologies see it: while it has the focus, its
// focused child is the keyboard's day.
class MonthsRowAccessible : public QAccessibleWidget
{
public:
    explicit MonthsRowAccessible(MonthsRow* row) : QAccessibleWidget(row, QAccessible::Grouping) {}

    QAccessibleInterface* focusChild() const override
    {
        const auto* row = static_cast<const MonthsRow*>(widget());
        QAbstractButton* cell = row->hasFocus() ? row->focusCell() : nullptr;
        return cell ? QAccessible::queryAccessibleInterface(cell) : QAccessibleWidget::focusChild();
    }
};

QAccessibleInterface* monthsRowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("MonthsRow") && object && object->isWidgetType())
        return new MonthsRowAccessible(static_cast<MonthsRow*>(object));
    return nullptr;
}

} // namespace

MonthsRow::MonthsRow(QWidget* parent) : QWidget(parent)
{
    static const bool accessibleRow = [] {
        QAccessible::installFactory(monthsRowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleRow);
    setFocusPolicy(Qt::StrongFocus);
}

QAbstractButton* MonthsRow::focusCell() const
{
    for (CalendarMonth* month : std::as_const(m_months)) {
        if (QAbstractButton* cell = month->isVisible() ? month->dayButton(m_focusDay) : nullptr)
            return cell;
    }
    return nullptr;
}

void MonthsRow::setFocusDay(const QDate& day)
{
    const bool moved = day != m_focusDay;
    m_focusDay = day;
    showFocusDay();
    if (moved && hasFocus())
        announce();
}

void MonthsRow::showFocusDay()
{
    for (CalendarMonth* month : std::as_const(m_months))
        month->setFocusDay(m_focusDay, hasFocus() && m_keyboardUsed);
}

// The day's own button is the one announced, with the accessible name every
// cell already carries.
void MonthsRow::announce()
{
    if (QAbstractButton* cell = focusCell()) {
        setAccessibleName(cell->accessibleName());
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void MonthsRow::keyPressEvent(QKeyEvent* event)
{
    if (!m_keyboardUsed) {
        m_keyboardUsed = true;
        showFocusDay();
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier) {
            emit dayActivated(m_focusDay, Qt::NoModifier);
            return;
        }
        break;
    case Qt::Key_Space:
        if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) {
            emit dayActivated(m_focusDay, modifiers);
            return;
        }
        break;
    default:
        if (modifiers == Qt::NoModifier) {
            if (const std::optional<QDate> day = keyedDay(m_focusDay, event->key()); day && day->isValid()) {
                emit focusDayRequested(*day);
                return;
            }
        }
        break;
    }
    QWidget::keyPressEvent(event);
}

void MonthsRow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_keyboardUsed = event->reason() != Qt::MouseFocusReason;
    showFocusDay();
    announce();
}

void MonthsRow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    showFocusDay();
}
