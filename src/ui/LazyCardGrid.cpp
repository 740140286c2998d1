#include "ui/LazyCardGrid.h"

#include "ui/AdaptiveGridLayout.h"

#include <QAbstractScrollArea>
#include <QScreen>
#include <QScrollBar>

#include <map>

LazyCardGrid::LazyCardGrid(int minimumColumn, int maximumColumn, int columnSpacing, int rowSpacing, Source source,
                           QWidget* parent)
    : QWidget(parent), m_minimumColumn(minimumColumn), m_maximumColumn(maximumColumn), m_columnSpacing(columnSpacing),
      m_rowSpacing(rowSpacing), m_source(std::move(source))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LazyCardGrid::setItemOutset(const QMargins& outset)
{
    m_outset = outset;
    invalidateHeights();
}

void LazyCardGrid::setCount(int count)
{
    m_count = qMax(0, count);
    // Every card shown is bound again: an index now names another item.
    for (QWidget* card : std::as_const(m_bound))
        m_spare.append(card);
    m_bound.clear();
    invalidateHeights();
}

void LazyCardGrid::invalidateHeights()
{
    m_rows.clear();
    updateGeometry();
    placeCards();
}

QList<QWidget*> LazyCardGrid::cards() const
{
    const std::map<int, QWidget*> ordered(m_bound.keyValueBegin(), m_bound.keyValueEnd());
    QList<QWidget*> result;
    result.reserve(qsizetype(ordered.size()));
    for (const auto& [index, card] : ordered)
        result.append(card);
    return result;
}

int LazyCardGrid::columnCount(int width) const
{
    return adaptiveColumnCount(width, m_minimumColumn, m_columnSpacing);
}

int LazyCardGrid::columnWidth(int width) const
{
    return adaptiveColumnWidth(width, m_minimumColumn, m_maximumColumn, m_columnSpacing);
}

int LazyCardGrid::rowCount(int width) const
{
    const int columns = columnCount(width);
    return (m_count + columns - 1) / columns;
}

int LazyCardGrid::measuredRow(int width, int row) const
{
    // The layout asks at a few widths (with and without the scroll bar): each
    // keeps its rows.
    if (!m_rows.contains(width) && m_rows.size() >= 4)
        m_rows.clear();
    QVector<int>& rows = m_rows[width];
    const int columns = columnCount(width);
    const int cell = columnWidth(width) + m_outset.left() + m_outset.right();
    const int outsetHeight = m_outset.top() + m_outset.bottom();
    while (rows.size() <= row) {
        const int first = int(rows.size()) * columns;
        int height = 0;
        for (int i = first; i < qMin(m_count, first + columns); ++i)
            height = qMax(height, m_source.height(i, cell) - outsetHeight);
        rows.append(height);
    }
    return rows[row];
}

int LazyCardGrid::measuredRows(int width) const
{
    const auto found = m_rows.constFind(width);
    return found == m_rows.constEnd() ? 0 : int(found->size());
}

int LazyCardGrid::viewHeight() const
{
    if (m_scrollArea)
        return m_scrollArea->viewport()->height();
    return screen() ? screen()->availableGeometry().height() : 1080;
}

int LazyCardGrid::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const int rows = rowCount(inner);
    // The rows of a first view are measured; the others are taken at their
    // average until they come near the view, so that a long list is not
    // measured whole for each width the layout tries.
    int height = 0;
    int measured = qMin(rows, measuredRows(inner));
    for (int row = 0; row < rows && (row < measured || height < 2 * viewHeight()); ++row) {
        height += measuredRow(inner, row);
        measured = qMax(measured, row + 1);
    }
    if (measured > 0 && measured < rows)
        height += int(qint64(height) * (rows - measured) / measured);
    return height + qMax(0, rows - 1) * m_rowSpacing + margins.top() + margins.bottom();
}

QSize LazyCardGrid::sizeHint() const
{
    // The height follows the width (heightForWidth).
    const QMargins margins = contentsMargins();
    return QSize(m_minimumColumn + margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize LazyCardGrid::minimumSizeHint() const
{
    return sizeHint();
}

void LazyCardGrid::resizeEvent(QResizeEvent*)
{
    placeCards();
}

void LazyCardGrid::showEvent(QShowEvent*)
{
    watchScrollArea();
    placeCards();
}

void LazyCardGrid::watchScrollArea()
{
    if (m_scrollArea)
        return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
            m_scrollArea = area;
            break;
        }
    }
    if (!m_scrollArea)
        return;
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyCardGrid::placeCards);
    // A taller window shows more rows without resizing the grid.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this, &LazyCardGrid::placeCards);
}

void LazyCardGrid::placeCards()
{
    const QRect inner = rect().marginsRemoved(contentsMargins());
    const int width = inner.width();
    const int columns = columnCount(width);
    const int column = columnWidth(width);
    const int used = columns * column + (columns - 1) * m_columnSpacing;
    const int left = inner.x() + qMax(0, (width - used) / 2);
    const int cellWidth = column + m_outset.left() + m_outset.right();
    const int rows = rowCount(width);
    const int measuredBefore = measuredRows(width);

    // The part of the grid in view, and as much again above and below it, so
    // that a scroll step finds its cards made already. Before the grid is
    // shown, a screenful from its top.
    int viewTop = 0;
    if (m_scrollArea && isVisible())
        viewTop = mapFrom(m_scrollArea->viewport(), QPoint(0, 0)).y();
    const int shown = viewHeight();
    const int reach = qMax(shown, 200);
    const int top = viewTop - reach;
    const int bottom = viewTop + shown + reach;

    QHash<int, QWidget*> wasBound;
    wasBound.swap(m_bound);
    QList<std::pair<int, QRect>> wanted;
    int y = inner.y();
    for (int row = 0; row < rows && y <= bottom; ++row) {
        const int height = measuredRow(width, row);
        if (y + height >= top) {
            for (int i = row * columns; i < qMin(m_count, (row + 1) * columns); ++i) {
                const int x = left + (i - row * columns) * (column + m_columnSpacing);
                wanted.append(
                    {i, QRect(x - m_outset.left(), y - m_outset.top(), cellWidth, m_source.height(i, cellWidth))});
            }
        }
        y += height + m_rowSpacing;
    }
    // Cards keep their item where they can; the others go back to the spares.
    for (const auto& [index, cell] : std::as_const(wanted)) {
        if (QWidget* card = wasBound.take(index))
            m_bound.insert(index, card);
    }
    for (QWidget* card : std::as_const(wasBound)) {
        card->hide();
        m_spare.append(card);
    }
    for (const auto& [index, cell] : std::as_const(wanted)) {
        QWidget* card = m_bound.value(index);
        if (!card) {
            card = m_spare.isEmpty() ? m_source.make(this) : m_spare.takeLast();
            m_source.bind(card, index);
            m_bound.insert(index, card);
        }
        card->setGeometry(cell);
        card->show();
    }
    for (QWidget* card : std::as_const(m_spare))
        card->hide();
    // Rows measured while scrolling replace their estimate in the grid's height.
    if (measuredRows(width) > measuredBefore && width > 0)
        updateGeometry();
}
