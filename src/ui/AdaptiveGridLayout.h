#pragma once

#include <QLayout>
#include <QList>
#include <QMargins>

// The adaptive columns of a grid `width` wide: as many of at least `minimum`
// as fit with `spacing` between them (at least one), and their shared width,
// at most `maximum` (0: no maximum).
int adaptiveColumnCount(int width, int minimum, int spacing);
int adaptiveColumnWidth(int width, int minimum, int maximum, int spacing);

// Cards in adaptive columns: as many columns of at least `minimumColumn` as fit,
// sharing the width equally up to `maximumColumn` each (0: no maximum), the
// whole grid centred, `columnSpacing` between columns and `rowSpacing` between
// rows; items aligned to the top of their row. An item's widget
// may be given extra room around its cell (`itemOutset`) for what it draws
// beyond its card, such as a hover shadow.
class AdaptiveGridLayout : public QLayout
{
public:
    AdaptiveGridLayout(int minimumColumn, int maximumColumn, int columnSpacing, int rowSpacing,
                       QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    void setItemOutset(const QMargins& outset) { m_outset = outset; }

    // The number of columns and their width for an available width.
    int columnCount(int width) const;
    int columnWidth(int width) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_minimumColumn;
    int m_maximumColumn;
    int m_columnSpacing;
    int m_rowSpacing;
    QMargins m_outset;
};
