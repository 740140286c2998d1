#pragma once

#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;

// A grid of cards in adaptive columns, laid out as AdaptiveGridLayout lays them
// (columns of at least `minimumColumn`, sharing the width up to
// `maximumColumn`, the grid centred, each card at the top of its row), that
// makes only the cards of the rows near the visible part of its scroll area and
// reuses them while scrolling and when the items change. Rows are measured
// from the items' heights as they come near the view; the grid's height takes
// the rows below at the average of those measured.
class LazyCardGrid : public QWidget
{
    Q_OBJECT

public:
    struct Source
    {
        // A new card, shown in the grid.
        std::function<QWidget*(QWidget* parent)> make;
        // Shows item `index` on `card`, made by `make`.
        std::function<void(QWidget* card, int index)> bind;
        // The height of item `index`'s card when it is `width` wide (outset included).
        std::function<int(int index, int width)> height;
    };

    LazyCardGrid(int minimumColumn, int maximumColumn, int columnSpacing, int rowSpacing, Source source,
                 QWidget* parent = nullptr);

    // Extra room around each card's cell for what it draws beyond the card.
    void setItemOutset(const QMargins& outset);

    // The items are now `count` others (or the same ones, changed): the cards
    // shown are bound again.
    void setCount(int count);
    int count() const { return m_count; }
    // The item heights changed at every width (the items are the same).
    void invalidateHeights();

    // The cards made for the items near the visible part, in item order.
    QList<QWidget*> cards() const;
    int columnCount(int width) const;
    int columnWidth(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int rowCount(int width) const;
    // The height of `row` (cards without their outset) at an inner width;
    // rows are measured from the top and kept for a few widths.
    int measuredRow(int width, int row) const;
    int measuredRows(int width) const;
    int viewHeight() const;
    void watchScrollArea();
    void placeCards();

    int m_minimumColumn;
    int m_maximumColumn;
    int m_columnSpacing;
    int m_rowSpacing;
    Source m_source;
    QMargins m_outset;
    int m_count = 0;

    mutable QHash<int, QVector<int>> m_rows; // inner width → heights of the rows measured

    QPointer<QAbstractScrollArea> m_scrollArea;
    QHash<int, QWidget*> m_bound; // item index → its card
    QList<QWidget*> m_spare;
};
