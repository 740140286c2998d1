/*
 * Checks where AdaptiveGridLayout puts fixed-height cards for a given width, and the height it
 * asks for. Each row builds a host widget with its cards, queries heightForWidth, then applies
 * that size and compares every card's geometry.
 */
#include "ui/AdaptiveGridLayout.h"

#include <QTest>
#include <QWidget>

class TestAdaptiveGridLayout : public QObject
{
    Q_OBJECT

private slots:
    void placesCells_data();
    void placesCells();
};

void TestAdaptiveGridLayout::placesCells_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("itemCount");
    QTest::addColumn<QList<QRect>>("cells");
    QTest::addColumn<int>("height");

    // Columns of at least 100 and at most 120, 10 between columns, 30 between rows;
    // every card is 50 high.
    QTest::newRow("three columns, two rows")
        << 320 << 4
        << QList<QRect>{{0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}, {0, 80, 100, 50}} << 130;
    // Four columns would need 4 * 100 + 3 * 10 = 430, so three fit. Capped at 120 they take 3 *
    // 120 + 2 * 10 = 380, and the remaining 20 is split into 10 on each side.
    QTest::newRow("columns capped, grid centred")
        << 400 << 4
        << QList<QRect>{{10, 0, 120, 50}, {140, 0, 120, 50}, {270, 0, 120, 50}, {10, 80, 120, 50}} << 130;
    // One column always remains, shrunk below its minimum of 100 to the 60 available.
    QTest::newRow("narrower than one column") << 60 << 2 << QList<QRect>{{0, 0, 60, 50}, {0, 80, 60, 50}} << 130;
    QTest::newRow("one row has no row spacing") << 320 << 2 << QList<QRect>{{0, 0, 100, 50}, {110, 0, 100, 50}}
                                                << 50;
}

void TestAdaptiveGridLayout::placesCells()
{
    QFETCH(int, width);
    QFETCH(int, itemCount);
    QFETCH(QList<QRect>, cells);
    QFETCH(int, height);

    QWidget host;
    auto* grid = new AdaptiveGridLayout(100, 120, 10, 30, &host);
    QList<QWidget*> cards;
    for (int i = 0; i < itemCount; ++i) {
        auto* card = new QWidget(&host);
        card->setFixedHeight(50);
        grid->addWidget(card);
        cards.append(card);
    }
    QCOMPARE(grid->heightForWidth(width), height);
    grid->setGeometry(QRect(0, 0, width, height));
    for (int i = 0; i < itemCount; ++i)
        QCOMPARE(cards[i]->geometry(), cells[i]);
}

QTEST_MAIN(TestAdaptiveGridLayout)
#include "TestAdaptiveGridLayout.moc"
