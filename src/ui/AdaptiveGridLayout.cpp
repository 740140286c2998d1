#include "ui/AdaptiveGridLayout.h"

#include <QWidget>

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumn, int maximumColumn, int columnSpacing, int rowSpacing,
                                       QWidget* parent)
    : QLayout(parent), m_minimumColumn(minimumColumn), m_maximumColumn(maximumColumn), m_columnSpacing(columnSpacing),
      m_rowSpacing(rowSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// Deletes the layout items; the widgets they refer to belong to their parent widgets. takeAt gives
// null once the list is empty, which ends the loop.
AdaptiveGridLayout::~AdaptiveGridLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int adaptiveColumnCount(int width, int minimum, int spacing)
{
    return qMax(1, (width + spacing) / (minimum + spacing));
}

int adaptiveColumnWidth(int width, int minimum, int maximum, int spacing)
{
    const int columns = adaptiveColumnCount(width, minimum, spacing);
    int column = (width - (columns - 1) * spacing) / columns;
    if (maximum > 0)
        column = qMin(column, maximum);
    return qMax(1, column);
}

int AdaptiveGridLayout::columnCount(int width) const
{
    return adaptiveColumnCount(width, m_minimumColumn, m_columnSpacing);
}

int AdaptiveGridLayout::columnWidth(int width) const
{
    return adaptiveColumnWidth(width, m_minimumColumn, m_maximumColumn, m_columnSpacing);
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const
{
    // An index out of range gives null, which QLayout expects as the end of the items.
    return m_items.value(index);
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int AdaptiveGridLayout::count() const
{
    return int(m_items.size());
}

QSize AdaptiveGridLayout::sizeHint() const
{
    return minimumSize();
}

QSize AdaptiveGridLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    // The height holds the margins alone, since the real one depends on the width.
    return QSize(m_minimumColumn + margins.left() + margins.right(), margins.top() + margins.bottom());
}

Qt::Orientations AdaptiveGridLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool AdaptiveGridLayout::hasHeightForWidth() const
{
    return true;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return arrange(QRect(0, 0, width - margins.left() - margins.right(), 0), false) + margins.top() + margins.bottom();
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const
{
    const int width = rect.width();
    const int columns = columnCount(width);
    const int column = columnWidth(width);
    const int used = columns * column + (columns - 1) * m_columnSpacing;
    const int left = rect.x() + qMax(0, (width - used) / 2);
    const int outsetWidth = m_outset.left() + m_outset.right();
    const int outsetHeight = m_outset.top() + m_outset.bottom();

    int y = rect.y();
    int total = 0;
    QList<int> heights;
    for (qsizetype start = 0; start < m_items.size(); start += columns) {
        const qsizetype end = qMin(m_items.size(), start + columns);
        heights.clear();
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem* item = m_items[i];
            const int itemHeight =
                item->hasHeightForWidth() ? item->heightForWidth(column + outsetWidth) : item->sizeHint().height();
            heights.append(itemHeight);
            rowHeight = qMax(rowHeight, itemHeight - outsetHeight);
        }
        if (apply) {
            // Each card keeps its own height, at the top of its row. Widgets are placed
            // directly: an item would clip the outset of the first column and row.
            for (qsizetype i = start; i < end; ++i) {
                const int x = left + int(i - start) * (column + m_columnSpacing);
                const QRect cell(x - m_outset.left(), y - m_outset.top(), column + outsetWidth, heights[i - start]);
                if (QWidget* widget = m_items[i]->widget())
                    widget->setGeometry(cell);
                else
                    m_items[i]->setGeometry(cell);
            }
        }
        if (start > 0)
            total += m_rowSpacing;
        total += rowHeight;
        y += rowHeight + m_rowSpacing;
    }
    return total;
}
