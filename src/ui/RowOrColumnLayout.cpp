/*
 * Arranges items in a row or a column depending on the width offered. rowSize and columnSize
 * measure the visible items for both shapes, fitsRow compares the row with the width, and
 * heightForWidth and setGeometry both rely on that answer, so the height announced matches the
 * arrangement made. The layout owns its items until takeAt releases them.
 */
#include "ui/RowOrColumnLayout.h"

#include <QStyle>
#include <QWidget>

RowOrColumnLayout::RowOrColumnLayout(int rowSpacing, int columnSpacing, Qt::Alignment rowAlignment,
                                     Qt::Alignment columnAlignment, QWidget* parent)
    : QLayout(parent), m_rowSpacing(rowSpacing), m_columnSpacing(columnSpacing), m_rowAlignment(rowAlignment),
      m_columnAlignment(columnAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

RowOrColumnLayout::~RowOrColumnLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void RowOrColumnLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* RowOrColumnLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, which is how Qt's layout code detects the end
    // of the items.
    return m_items.value(index);
}

QLayoutItem* RowOrColumnLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int RowOrColumnLayout::count() const
{
    return int(m_items.size());
}

QList<QLayoutItem*> RowOrColumnLayout::visibleItems() const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        // Items of hidden widgets report themselves empty; skipping them leaves neither a gap nor
        // extra spacing.
        if (!item->isEmpty())
            shown.append(item);
    }
    return shown;
}

QSize RowOrColumnLayout::rowSize() const
{
    const QList<QLayoutItem*> shown = visibleItems();
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : shown) {
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    // Spacing goes between items only: three items take two gaps, and with none qMax prevents a
    // negative width.
    width += m_rowSpacing * qMax(0, int(shown.size()) - 1);
    const QMargins margins = contentsMargins();
    return QSize(width, height).grownBy(margins);
}

QSize RowOrColumnLayout::columnSize() const
{
    const QList<QLayoutItem*> shown = visibleItems();
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : shown) {
        width = qMax(width, item->sizeHint().width());
        height += item->sizeHint().height();
    }
    height += m_columnSpacing * qMax(0, int(shown.size()) - 1);
    return QSize(width, height).grownBy(contentsMargins());
}

bool RowOrColumnLayout::fitsRow(int width) const
{
    // Margins count on both sides. Two items 100 wide with a spacing of 10 and no margins need
    // 210, so 210 gives a row and 209 a column.
    return rowSize().width() <= width;
}

QSize RowOrColumnLayout::sizeHint() const
{
    return rowSize();
}

QSize RowOrColumnLayout::minimumSize() const
{
    // The width comes from the column, so that a parent may shrink the layout below its row width;
    // with the row width here the column would never be reached.
    return QSize(columnSize().width(), rowSize().height());
}

Qt::Orientations RowOrColumnLayout::expandingDirections() const
{
    return {};
}

int RowOrColumnLayout::heightForWidth(int width) const
{
    return fitsRow(width) ? rowSize().height() : columnSize().height();
}

void RowOrColumnLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem*> shown = visibleItems();
    m_row = fitsRow(rect.width());
    if (m_row) {
        // rowSize includes the margins, but area already excludes them, so they are taken off
        // before aligning.
        const QSize size = rowSize().shrunkBy(contentsMargins());
        const QRect band = QStyle::alignedRect(Qt::LeftToRight, m_rowAlignment, size, area);
        int x = band.left();
        for (QLayoutItem* item : shown) {
            const QSize hint = item->sizeHint();
            // Half the leftover height goes above: a hint 20 high in a band of 30 starts 5 below
            // its top.
            item->setGeometry(QRect(QPoint(x, band.top() + (band.height() - hint.height()) / 2), hint));
            x += hint.width() + m_rowSpacing;
        }
        return;
    }
    int y = area.top();
    for (QLayoutItem* item : shown) {
        // An item wider than the area is narrowed to it instead of running past the edge.
        const QSize hint(qMin(item->sizeHint().width(), area.width()), item->sizeHint().height());
        const QRect line(area.left(), y, area.width(), hint.height());
        item->setGeometry(QStyle::alignedRect(Qt::LeftToRight, m_columnAlignment | Qt::AlignVCenter, hint, line));
        y += hint.height() + m_columnSpacing;
    }
}
