#include "ui/AdaptiveGridLayout.h"
#include "ui/LazyCardGrid.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Items of a few heights, as cards with and without their optional lines.
int itemHeight(int index)
{
    return 90 + (index * 7 % 4) * 23;
}

int boundIndex(const QWidget* card)
{
    return card->property("index").toInt();
}

// A grid of `count` items in a scroll area `viewSize` big; `made` counts the
// cards it asked for.
struct Rig
{
    QScrollArea area;
    LazyCardGrid* grid = nullptr;
    int made = 0;

    Rig(int count, const QSize& viewSize)
    {
        LazyCardGrid::Source source;
        source.make = [this](QWidget* parent) {
            ++made;
            return new QWidget(parent);
        };
        source.bind = [](QWidget* card, int index) { card->setProperty("index", index); };
        source.height = [](int index, int) { return itemHeight(index); };
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        grid = new LazyCardGrid(220, 320, 18, 18, source, content);
        column->addWidget(grid);
        column->addStretch(1);
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        area.setWidget(content);
        area.resize(viewSize);
        area.show();
        grid->setCount(count);
        QCoreApplication::processEvents();
    }

    int viewTop() const { return area.verticalScrollBar()->value(); }

    void scrollTo(int value)
    {
        area.verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
    }

    // Scrolls to the end until the range stops changing: rows measured near
    // the end replace their estimate.
    void scrollToTheEnd()
    {
        for (int i = 0; i < 20; ++i) {
            const int before = area.verticalScrollBar()->maximum();
            scrollTo(before);
            if (area.verticalScrollBar()->maximum() == before)
                return;
        }
    }
};

} // namespace

class TestLazyCardGrid : public QObject
{
    Q_OBJECT

private slots:
    void placesCardsAsTheAdaptiveGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::newRow("four columns, a short last row") << 1000 << 7;
        QTest::newRow("one column") << 300 << 4;
        QTest::newRow("columns at their widest, centred") << 1400 << 9;
        QTest::newRow("two columns") << 560 << 5;
    }

    // Where a card is made it sits where the grid that makes every card puts it.
    void placesCardsAsTheAdaptiveGrid()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QWidget reference;
        auto* layout = new AdaptiveGridLayout(220, 320, 18, 18, &reference);
        QList<QWidget*> expected;
        for (int i = 0; i < count; ++i) {
            auto* card = new QWidget(&reference);
            card->setFixedHeight(itemHeight(i));
            layout->addWidget(card);
            expected.append(card);
        }
        reference.resize(width, layout->heightForWidth(width));
        reference.show();
        QCoreApplication::processEvents();

        Rig rig(count, QSize(width, 2000));
        QCOMPARE(rig.grid->width(), width);
        QCOMPARE(rig.grid->height(), layout->heightForWidth(width));
        const QList<QWidget*> cards = rig.grid->cards();
        QCOMPARE(cards.size(), count);
        for (QWidget* card : cards)
            QCOMPARE(card->geometry(), expected[boundIndex(card)]->geometry());
    }

    void makesOnlyTheCardsNearTheView_data()
    {
        QTest::addColumn<double>("position"); // of the scroll range
        QTest::newRow("top") << 0.0;
        QTest::newRow("middle") << 0.5;
        QTest::newRow("end") << 1.0;
    }

    void makesOnlyTheCardsNearTheView()
    {
        QFETCH(double, position);
        Rig rig(3000, QSize(1000, 600));
        rig.scrollTo(int(rig.area.verticalScrollBar()->maximum() * position));
        if (position == 1.0)
            rig.scrollToTheEnd();
        const int viewHeight = rig.area.viewport()->height();
        const QRect view(0, rig.viewTop(), rig.grid->width(), viewHeight);
        const QRect reach = view.adjusted(0, -viewHeight - 300, 0, viewHeight + 300);
        QSet<int> shown;
        for (QWidget* card : rig.grid->cards()) {
            QVERIFY(card->isVisible());
            QVERIFY2(reach.intersects(card->geometry()), qPrintable(QString::number(boundIndex(card))));
            if (view.intersects(card->geometry()))
                shown.insert(boundIndex(card));
        }
        QVERIFY(!shown.isEmpty());
        // Every item whose row is in view has its card: none is missing between
        // the first and the last shown.
        const int first = *std::min_element(shown.begin(), shown.end());
        const int last = *std::max_element(shown.begin(), shown.end());
        QCOMPARE(shown.size(), last - first + 1);
        if (position == 1.0)
            QCOMPARE(last, 2999);
        if (position == 0.0)
            QCOMPARE(first, 0);
        // A few views' worth of cards, not one per item.
        QVERIFY2(rig.made < 200, qPrintable(QString::number(rig.made)));
    }

    // Scrolling and new items reuse the cards made: a card is made only when
    // more of them are in view at once than before.
    void reusesItsCards()
    {
        Rig rig(3000, QSize(1000, 600));
        const QList<QWidget*> atTop = rig.grid->cards();
        const QSet<QWidget*> madeFirst(atTop.begin(), atTop.end());
        for (int value = 0; value <= rig.area.verticalScrollBar()->maximum() / 3; value += 150)
            rig.scrollTo(value);
        const int madeWhileScrolling = rig.made;
        QVERIFY(madeWhileScrolling < madeFirst.size() + 30);

        rig.scrollTo(0);
        rig.grid->setCount(2000);
        QCoreApplication::processEvents();
        QCOMPARE(rig.made, madeWhileScrolling);
        const QList<QWidget*> again = rig.grid->cards();
        QCOMPARE(again.size(), atTop.size());
        for (int i = 0; i < again.size(); ++i)
            QCOMPARE(boundIndex(again[i]), i);

        rig.grid->setCount(3);
        QCoreApplication::processEvents();
        QCOMPARE(rig.grid->cards().size(), 3);
        int visible = 0;
        for (QWidget* card : rig.grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            visible += card->isVisible() ? 1 : 0;
        QCOMPARE(visible, 3);
    }

    // Rows below the view are estimated; once every row has come near the
    // view, the grid is exactly as tall as its rows.
    void theHeightIsExactOnceEveryRowWasNear()
    {
        Rig rig(1001, QSize(1000, 600));
        const int columns = rig.grid->columnCount(rig.grid->width());
        int exact = 0;
        for (int row = 0; row * columns < 1001; ++row) {
            int height = 0;
            for (int i = row * columns; i < qMin(1001, (row + 1) * columns); ++i)
                height = qMax(height, itemHeight(i));
            exact += height + (row > 0 ? 18 : 0);
        }
        rig.scrollToTheEnd();
        QCOMPARE(rig.grid->height(), exact);
        QCOMPARE(rig.grid->cards().last()->geometry().top() + itemHeight(1000), exact);
    }
};

QTEST_MAIN(TestLazyCardGrid)
#include "TestLazyCardGrid.moc"
