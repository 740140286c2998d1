#pragma once

#include <QLayout>
#include <QList>

// Its items in one row when the row fits the width, else in one column; the
// choice is made again at every width. Items keep their preferred size: in the
// row they are centred vertically, in the column aligned by `columnAlignment`;
// the row itself is placed by `rowAlignment`.
class RowOrColumnLayout : public QLayout
{
public:
    RowOrColumnLayout(int rowSpacing, int columnSpacing, Qt::Alignment rowAlignment, Qt::Alignment columnAlignment,
                      QWidget* parent = nullptr);
    ~RowOrColumnLayout() override;

    // Whether the items are laid out as a row at that width.
    bool fitsRow(int width) const;
    // Whether the last arrangement was a row.
    bool isRow() const { return m_row; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize rowSize() const;
    QSize columnSize() const;
    QList<QLayoutItem*> visibleItems() const;

    QList<QLayoutItem*> m_items;
    int m_rowSpacing;
    int m_columnSpacing;
    Qt::Alignment m_rowAlignment;
    Qt::Alignment m_columnAlignment;
    bool m_row = true;
};
