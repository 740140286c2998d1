#include "planning/CalendarMonth.h"

#include "ui/KorTheme.h"
#include "ui/Typography.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QStringList& weekdayLetters()
{
    static const QStringList letters{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("J"),
                                     QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")};
    return letters;
}

constexpr qreal cornerRadius = 10;
constexpr qreal rowSpacing = 7;
constexpr qreal letterGap = 5;
// Room around a cell's square for the half of its outline drawn outside it.
constexpr int outlineRoom = 2;

} // namespace

// A day of the grid: a button without chrome that draws the cell's square, its
// number and its outline.
class DayCell : public QAbstractButton
{
public:
    DayCell(CalendarMonth* month, const QDate& day) : QAbstractButton(month), m_month(month), m_day(day)
    {
        // Clicking a day leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] { m_month->cellClicked(m_day, m_modifiers); });
    }

    QDate day() const { return m_day; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Stored before the base class handles the release, because that call emits clicked(),
        // whose handler passes these modifiers on.
        m_modifiers = event->modifiers();
        QAbstractButton::mouseReleaseEvent(event);
    }

    // The margin kept for the outline does not react to clicks, but the corners outside the
    // rounding do.
    bool hitButton(const QPoint& pos) const override { return square().contains(pos); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const std::optional<Availability> availability = m_month->person().availabilityOn(m_day);
        const QRectF face = square();
        QPainterPath shape;
        shape.addRoundedRect(face, cornerRadius, cornerRadius);
        painter.fillPath(shape, availabilityFill(availability));

        const QColor ink = availabilityInk(availability);
        painter.setPen(ink);
        painter.setFont(m_month->numberFont());
        painter.drawText(face, Qt::AlignCenter | Qt::TextDontClip, dayNumberText(m_day));

        // The selection outline wins over today's.
        std::optional<QPen> outline;
        if (m_month->isSelected(m_day))
            outline = QPen(KorTheme::blue(), 3);
        else if (m_day == QDate::currentDate())
            outline = QPen(ink, 2);
        if (outline) {
            outline->setCapStyle(Qt::FlatCap);
            outline->setJoinStyle(Qt::MiterJoin);
            outline->setMiterLimit(10);
            painter.strokePath(shape, *outline);
        }
        // The keyboard's day: a dark ring inside the square, which reads on
        // every fill and leaves the selection and today outlines as they are.
        if (m_month->showsFocus() && m_month->focusDay() == m_day) {
            QPainterPath ring;
            ring.addRoundedRect(face.adjusted(5, 5, -5, -5), cornerRadius - 4, cornerRadius - 4);
            painter.strokePath(ring, QPen(QColor::fromRgbF(0.08f, 0.08f, 0.1f), 2.5, Qt::DotLine, Qt::RoundCap));
        }
    }

private:
    QRectF square() const { return QRectF(rect()).adjusted(outlineRoom, outlineRoom, -outlineRoom, -outlineRoom); }

    CalendarMonth* m_month;
    QDate m_day;
    Qt::KeyboardModifiers m_modifiers;
};

CalendarMonth::CalendarMonth(const QDate& month, const Person& person, const QSet<QDate>& selectedDates, bool compact,
                             OnSelect onSelect, const QList<GridColumn>& columns, QWidget* parent)
    : QWidget(parent), m_month(month), m_person(person), m_selectedDates(selectedDates), m_compact(compact),
      m_onSelect(std::move(onSelect)), m_columns(columns)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuildCells();
}

void CalendarMonth::setColorScheme(ColorScheme scheme)
{
    // The day cells do not read the scheme, so repainting the title and letters is enough.
    m_colorScheme = scheme;
    update();
}

void CalendarMonth::setMonth(const QDate& month)
{
    // Another day of the same month gives the same cells. Going from 3 to 20 March only changes
    // what month() returns and keeps the buttons.
    if (month.year() == m_month.year() && month.month() == m_month.month()) {
        m_month = month;
        return;
    }
    m_month = month;
    rebuildCells();
    update();
}

void CalendarMonth::setPerson(const Person& person)
{
    // Replaced first, since both the accessible names and the cells' painting read this copy.
    m_person = person;
    for (DayCell* cell : std::as_const(m_dayCells)) {
        cell->setAccessibleName(dayAccessibleLabel(m_person, cell->day()));
        cell->update();
    }
}

void CalendarMonth::setSelectedDates(const QSet<QDate>& selectedDates)
{
    m_selectedDates = selectedDates;
    for (DayCell* cell : std::as_const(m_dayCells))
        cell->update();
}

void CalendarMonth::setFocusDay(const std::optional<QDate>& day, bool showsFocus)
{
    const std::optional<QDate> inMonth =
        day && day->year() == m_month.year() && day->month() == m_month.month() ? day : std::nullopt;
    if (inMonth == m_focusDay && showsFocus == m_showsFocus)
        return;
    for (DayCell* cell : std::as_const(m_dayCells)) {
        if (cell->day() == m_focusDay || cell->day() == inMonth)
            cell->update();
    }
    m_focusDay = inMonth;
    m_showsFocus = showsFocus;
}

QAbstractButton* CalendarMonth::dayButton(const QDate& day) const
{
    for (DayCell* cell : m_dayCells) {
        if (cell->day() == day)
            return cell;
    }
    return nullptr;
}

QString CalendarMonth::title() const
{
    return monthTitle(m_month);
}

QList<QAbstractButton*> CalendarMonth::dayButtons() const
{
    QList<QAbstractButton*> buttons;
    for (DayCell* cell : m_dayCells)
        buttons.append(cell);
    return buttons;
}

QFont CalendarMonth::titleFont() const
{
    return roundedFont(m_compact ? 21 : 23, QFont::Bold);
}

QFont CalendarMonth::letterFont() const
{
    return roundedFont(m_compact ? 14 : 16, QFont::Medium);
}

QFont CalendarMonth::numberFont() const
{
    return roundedFont(m_compact ? 18 : 21, QFont::Bold);
}

QColor CalendarMonth::titleInk() const
{
    return m_colorScheme == ColorScheme::dark ? QColor(Qt::white) : QColor::fromRgbF(0.13f, 0.13f, 0.13f);
}

QColor CalendarMonth::letterInk() const
{
    return m_colorScheme == ColorScheme::dark ? QColor::fromRgbF(0.7f, 0.7f, 0.7f)
                                              : QColor::fromRgbF(0.43f, 0.43f, 0.43f);
}

// For a width of 326 and the default columns, 322 remain inside the outline room; less six gaps of
// 7, that gives 280, or 40 for each of the seven columns. Their left edges are then 2, 49, 96 and
// so on.
CalendarMonth::Metrics CalendarMonth::metrics(int width) const
{
    Metrics m;
    // The grid keeps room inside the widget for the outlines of its edge cells.
    const qreal gridWidth = width - 2 * outlineRoom;
    qreal spacing = 0;
    for (int i = 0; i + 1 < m_columns.size(); ++i)
        spacing += m_columns.at(i).spacing;
    // The gap after the last column is not counted. Without columns the share is 0, which avoids a
    // division by zero.
    const qreal share = m_columns.isEmpty() ? 0 : (gridWidth - spacing) / qreal(m_columns.size());
    qreal x = outlineRoom;
    for (const GridColumn& column : m_columns) {
        // In a widget too narrow for the minimums the columns keep their minimum, and the grid
        // runs past the right edge.
        const qreal columnWidth = qBound(column.minimum, share, column.maximum);
        // Each edge is rounded from the exact position, so rounding errors do not add up across
        // the row.
        m.columnLeft.append(qRound(x));
        // Whole pixels, so that every square has the same side.
        m.cell = m.cell == 0 ? qFloor(columnWidth) : qMin(m.cell, qreal(qFloor(columnWidth)));
        x += columnWidth + column.spacing;
    }
    m.titleHeight = QFontMetricsF(titleFont()).height();
    m.letterTop = m.titleHeight + (m_compact ? 12 : 16);
    m.letterHeight = QFontMetricsF(letterFont()).height();
    m.gridTop = qRound(m.letterTop + m.letterHeight + letterGap + rowSpacing);
    return m;
}

int CalendarMonth::heightForWidth(int width) const
{
    const Metrics m = metrics(width);
    // Rounds up to whole weeks: 35 cells give 5 rows and an empty grid gives 0, for which the gap
    // count is held at 0 too.
    const int rows = int((m_cells.size() + 6) / 7);
    return qCeil(m.gridTop + rows * m.cell + qMax(0, rows - 1) * rowSpacing) + outlineRoom;
}

QSize CalendarMonth::sizeHint() const
{
    const int width = 7 * 40 + 6 * 7 + 2 * outlineRoom;
    return {width, heightForWidth(width)};
}

// With the default columns this is 4 for the outlines, 70 for the cells and 42 for the gaps: 116
// wide.
QSize CalendarMonth::minimumSizeHint() const
{
    qreal width = 2 * outlineRoom;
    for (int i = 0; i < m_columns.size(); ++i)
        width += m_columns.at(i).minimum + (i + 1 < m_columns.size() ? m_columns.at(i).spacing : 0);
    return {qCeil(width), heightForWidth(qCeil(width))};
}

QRect CalendarMonth::cellRect(int index) const
{
    const Metrics m = metrics(width());
    // An index outside the grid, or fewer than seven columns, gives an empty rectangle instead of
    // a read past the end of a list.
    if (index < 0 || index >= m_cells.size() || m.columnLeft.size() < 7)
        return {};
    // Index 9 is row 1, column 2: the Wednesday of the second week.
    const int row = index / 7;
    return QRect(int(m.columnLeft.at(index % 7)), int(m.gridTop + row * (m.cell + rowSpacing)), int(m.cell),
                 int(m.cell));
}

void CalendarMonth::rebuildCells()
{
    // The old buttons are deleted at once, so pointers taken earlier from dayButtons() are no
    // longer valid after a change of month.
    qDeleteAll(m_dayCells);
    m_dayCells.clear();
    m_cells = monthCells(m_month);
    for (const std::optional<QDate>& day : std::as_const(m_cells)) {
        if (!day)
            continue;
        auto* cell = new DayCell(this, *day);
        cell->setAccessibleName(dayAccessibleLabel(m_person, *day));
        // A child added to a parent that is already visible stays hidden until it is shown.
        cell->show();
        m_dayCells.append(cell);
    }
    placeCells();
    // The new month may have another number of rows, so the parent layout has to ask for the
    // height again.
    updateGeometry();
}

void CalendarMonth::placeCells()
{
    int dayIndex = 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        if (!m_cells.at(i))
            continue;
        m_dayCells.at(dayIndex++)
            ->setGeometry(cellRect(i).adjusted(-outlineRoom, -outlineRoom, outlineRoom, outlineRoom));
    }
}

void CalendarMonth::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

void CalendarMonth::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Metrics m = metrics(width());
    painter.setFont(titleFont());
    painter.setPen(titleInk());
    painter.drawText(QRectF(0, 0, width(), m.titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title());

    painter.setFont(letterFont());
    painter.setPen(letterInk());
    for (int i = 0; i < 7 && i < m.columnLeft.size(); ++i) {
        painter.drawText(QRectF(m.columnLeft.at(i), m.letterTop, m.cell, m.letterHeight), Qt::AlignCenter,
                         weekdayLetters().at(i));
    }
}

void CalendarMonth::cellClicked(const QDate& day, Qt::KeyboardModifiers modifiers)
{
    // The export passes no callback, and a click then does nothing.
    if (m_onSelect)
        m_onSelect(day, modifiers);
}
