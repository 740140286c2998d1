/*
 * Drives a resizable pane through its handle with simulated mouse presses, moves, double clicks
 * and accessibility actions, and checks the resulting heights, signals, drawing and content. Most
 * checks compare two values that may differ: the stored height, read with paneHeight(), and the
 * height on screen, which is clamped between 160 and the maximum. Dragging, double clicks and
 * accessibility steps write the stored height, while setting it from code or changing the maximum
 * emits no change signal. Qt Test calls each _data slot before the slot it is named after and runs
 * that test once per row, with a new window each time where one is needed.
 */
#include "PlanningFixture.h"

#include "planning/ResizableDetailPane.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A pane at the bottom of a window, as on the planning screen: when it grows,
// its handle moves up with its top edge.
struct Window
{
    QWidget window;
    // Belongs to window as its Qt child, so it is deleted with it and must not be deleted here.
    ResizableDetailPane* pane;

    // The stretch above the pane takes the spare height, which keeps the pane's bottom edge fixed
    // while its top edge moves. Mapping to screen coordinates, which drag() depends on, needs a
    // window that is really on screen, so the constructor waits for that.
    Window(double height, double maximum)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        pane = new ResizableDetailPane(height, maximum, &window);
        column->addWidget(pane);
        window.resize(600, 1200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // A pointer pressed on the handle's centre, moved by each of the vertical
    // offsets in turn (each from the press, in screen coordinates), then released.
    QList<double> drag(const QList<int>& offsets, bool release = true)
    {
        // The press point is kept in screen coordinates because the handle moves under the
        // pointer. With offsets -10 then -20, the handle has already risen by 10 at the second
        // move, so the same local position as before now means 20 in total.
        QWidget* handle = pane->handle();
        const QPoint press = handle->mapToGlobal(handle->rect().center());
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(press));
        QList<double> heights;
        for (const int offset : offsets) {
            QTest::mouseMove(handle, handle->mapFromGlobal(press + QPoint(0, offset)));
            // The pane is laid out again between two moves, as the event loop would.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The stored height is recorded after every move, so a test can check the intermediate
            // values and not just the last one.
            heights.append(pane->paneHeight());
        }
        // Without the release the drag stays open and the caller can look at the pane in the
        // middle of it, but must then send the release itself. For an empty list, value(-1) yields
        // 0 and the release falls on the press point.
        if (release)
            QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier,
                                handle->mapFromGlobal(press + QPoint(0, offsets.value(offsets.size() - 1))));
        return heights;
    }
};

// The interface belongs to Qt's accessibility cache, so callers must not delete it. The result is
// null when the handle has no accessible interface or offers no actions, which callers have to
// check.
QAccessibleActionInterface* handleActions(ResizableDetailPane* pane)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane->handle());
    return accessible ? accessible->actionInterface() : nullptr;
}

} // namespace

class TestDetailPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePlanningSettings(); }

    void clamp_data();
    void clamp();
    void shownClampedWithoutRewriting();
    void drags_data();
    void drags();
    void dragFollowsThePointerWholly();
    void smallMovesAreNoDrag();
    void maximumShrinkingDuringDrag();
    void doubleClick_data();
    void doubleClick();
    void accessibilitySteps_data();
    void accessibilitySteps();
    void handle();
    void contentDiscardedLater();
};

// The maximum is applied after the minimum of 160. A request for 100 under a maximum of 150 is
// therefore 150, not 160, and the pane never exceeds the room it is given.
void TestDetailPane::clamp_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("clamped");
    QTest::newRow("below the minimum") << 100.0 << 476.0 << 160.0;
    QTest::newRow("inside") << 250.0 << 476.0 << 250.0;
    QTest::newRow("above the maximum") << 900.0 << 476.0 << 476.0;
    QTest::newRow("maximum below 160 wins") << 100.0 << 150.0 << 150.0;
    QTest::newRow("maximum below 160, tall request") << 300.0 << 150.0 << 150.0;
}

void TestDetailPane::clamp()
{
    QFETCH(double, height);
    QFETCH(double, maximum);
    QFETCH(double, clamped);
    QCOMPARE(clampPaneHeight(height, maximum), clamped);
}

// The stored height survives clamping: 100 is shown as 160, and 900 under a maximum of 120 is
// shown as 120, yet paneHeight() still returns 100 and 900. A larger maximum can then bring the
// wanted height back. No signal may be emitted, since nobody dragged.
void TestDetailPane::shownClampedWithoutRewriting()
{
    Window w(100, 476);
    QSignalSpy changes(w.pane, &ResizableDetailPane::paneHeightChanged);
    QCOMPARE(w.pane->height(), 160);
    QCOMPARE(w.pane->paneHeight(), 100.0);
    w.pane->setMaximumPaneHeight(120);
    QCOMPARE(w.pane->height(), 120);
    w.pane->setPaneHeight(900);
    QCOMPARE(w.pane->height(), 120);
    QCOMPARE(w.pane->paneHeight(), 900.0);
    QVERIFY(changes.isEmpty());
}

// Moving up is a negative offset and makes the pane taller: new height = height shown at the press
// minus the offset, then clamped. A stored 100 is shown as 160, so -50 gives 210. A stored 900
// under 476 starts from 476, so 10 gives 466.
void TestDetailPane::drags_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<double>>("heights");
    QTest::newRow("a stored 100 starts from 160") << 100.0 << 476.0 << QList<int>{-50} << QList<double>{210};
    QTest::newRow("far down stops at 160") << 300.0 << 476.0 << QList<int>{400, 2000} << QList<double>{160, 160};
    QTest::newRow("far up stops at the maximum") << 300.0 << 476.0 << QList<int>{-100, -900}
                                                 << QList<double>{400, 476};
    // Offsets are totals since the press and must not be added up: -30 then -60 gives 530 then
    // 560, where adding each one to the last height would give 590.
    QTest::newRow("every report measured from the start")
        << 500.0 << 700.0 << QList<int>{-30, -60, -100} << QList<double>{530, 560, 600};
    QTest::newRow("a stored height above the maximum starts from it")
        << 900.0 << 476.0 << QList<int>{10} << QList<double>{466};
}

void TestDetailPane::drags()
{
    QFETCH(double, start);
    QFETCH(double, maximum);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<double>, heights);
    Window w(start, maximum);
    QSignalSpy changes(w.pane, &ResizableDetailPane::paneHeightChanged);
    // The button stays down here, because initialHeight() holds a value during a drag and is
    // emptied by the release.
    QCOMPARE(w.drag(offsets, false), heights);
    QVERIFY(w.pane->initialHeight().has_value());
    QCOMPARE(w.pane->height(), qRound(heights.last()));
    // One signal is expected per move, even when clamping leaves the height unchanged, as with
    // offsets 400 and 2000, which both report 160.
    QCOMPARE(changes.size(), offsets.size());
    QCOMPARE(changes.last().at(0).toDouble(), heights.last());
    QTest::mouseRelease(w.pane->handle(), Qt::LeftButton);
    QVERIFY(!w.pane->initialHeight());

    // The next drag starts from where the last one ended.
    QCOMPARE(w.drag({-20}), QList<double>{clampPaneHeight(heights.last() + 20, maximum)});
}

void TestDetailPane::dragFollowsThePointerWholly()
{
    Window w(300, 900);
    // The top edge is noted in screen coordinates before the drag, to compare with its place
    // afterwards. Measuring moves against the moving handle instead of the screen would make the
    // pane lag behind the pointer.
    const int top = w.pane->mapToGlobal(QPoint()).y();
    QCOMPARE(w.drag({-10, -20, -40, -80, -120}), (QList<double>{310, 320, 340, 380, 420}));
    // The pane's top edge moved with the pointer, by the whole movement.
    QCOMPARE(w.pane->mapToGlobal(QPoint()).y(), top - 120);
}

void TestDetailPane::smallMovesAreNoDrag()
{
    Window w(300, 476);
    QWidget* handle = w.pane->handle();
    QSignalSpy changes(w.pane, &ResizableDetailPane::paneHeightChanged);
    const QPoint centre = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, centre);
    // A move that goes nowhere is no drag.
    QTest::mouseMove(handle, centre);
    // The drag begins with the first move that changes the position, not with the press, so there
    // is no start height yet.
    QCOMPARE(changes.size(), 0);
    QVERIFY(!w.pane->initialHeight());
    // One pixel is enough: there is no minimum drag distance, and moving down by 1 turns 300 into
    // 299.
    QTest::mouseMove(handle, centre + QPoint(0, 1));
    QCOMPARE(w.pane->paneHeight(), 299.0);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, 1));
    // A click without a move writes nothing.
    changes.clear();
    QTest::mouseClick(handle, Qt::LeftButton);
    QVERIFY(changes.isEmpty());
}

// The maximum is read again at each move, not fixed at the press. The drag starts at 300 and
// reaches 500, then the maximum falls to 350 while the button is still down.
void TestDetailPane::maximumShrinkingDuringDrag()
{
    Window w(300, 600);
    QCOMPARE(w.drag({-200}, false), QList<double>{500});
    w.pane->setMaximumPaneHeight(350);
    QWidget* handle = w.pane->handle();
    // The handle has risen by 200 with the drag, so adding 200 to its centre gives back the
    // original press point. A pointer 100 above that point asks for 300 + 100 = 400, which the new
    // maximum cuts to 350.
    const QPoint pressed = handle->mapToGlobal(handle->rect().center()) + QPoint(0, 200);
    QTest::mouseMove(handle, handle->mapFromGlobal(pressed + QPoint(0, -100)));
    QCOMPARE(w.pane->paneHeight(), 350.0);
    QTest::mouseRelease(handle, Qt::LeftButton);
}

// A double click resets the height to 300 or to the maximum if that is smaller. The minimum of 160
// plays no part, so a maximum of 120 gives 120.
void TestDetailPane::doubleClick_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("height");
    QTest::newRow("maximum 250") << 200.0 << 250.0 << 250.0;
    QTest::newRow("maximum 600") << 520.0 << 600.0 << 300.0;
    QTest::newRow("maximum 180") << 160.0 << 180.0 << 180.0;
    QTest::newRow("no lower bound") << 400.0 << 120.0 << 120.0;
}

void TestDetailPane::doubleClick()
{
    QFETCH(double, start);
    QFETCH(double, maximum);
    QFETCH(double, height);
    Window w(start, maximum);
    QSignalSpy changes(w.pane, &ResizableDetailPane::paneHeightChanged);
    QTest::mouseDClick(w.pane->handle(), Qt::LeftButton);
    QCOMPARE(w.pane->paneHeight(), height);
    // The last signal is the one compared, since a double click is made of several presses and
    // releases. No drag may be left open by them.
    QCOMPARE(changes.last().at(0).toDouble(), height);
    QVERIFY(!w.pane->initialHeight());
}

// A step is 40 and the result is clamped: 280 + 40 = 320 becomes 300 under a maximum of 300, and
// 180 - 40 = 140 becomes 160. An action other than increase or decrease leaves the height alone.
void TestDetailPane::accessibilitySteps_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("height");
    QTest::newRow("increment to the maximum") << 280.0 << 300.0 << QAccessibleActionInterface::increaseAction() << 300.0;
    QTest::newRow("increment") << 200.0 << 476.0 << QAccessibleActionInterface::increaseAction() << 240.0;
    QTest::newRow("decrement to the minimum") << 180.0 << 476.0 << QAccessibleActionInterface::decreaseAction()
                                              << 160.0;
    QTest::newRow("increment at a maximum of 180") << 180.0 << 180.0
                                                   << QAccessibleActionInterface::increaseAction() << 180.0;
    QTest::newRow("decrement at a maximum of 180") << 180.0 << 180.0
                                                   << QAccessibleActionInterface::decreaseAction() << 160.0;
    QTest::newRow("another action changes nothing") << 200.0 << 476.0
                                                    << QAccessibleActionInterface::showMenuAction() << 200.0;
}

void TestDetailPane::accessibilitySteps()
{
    QFETCH(double, start);
    QFETCH(double, maximum);
    QFETCH(QString, action);
    QFETCH(double, height);
    Window w(start, maximum);
    QAccessibleActionInterface* actions = handleActions(w.pane);
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
    actions->doAction(action);
    QCOMPARE(w.pane->paneHeight(), height);
}

void TestDetailPane::handle()
{
    Window w(300, 476);
    QWidget* handle = w.pane->handle();
    QCOMPARE(handle->height(), 20);
    QCOMPARE(handle->width(), w.pane->width());
    QCOMPARE(handle->cursor().shape(), Qt::SizeVerCursor);
    QCOMPARE(handle->toolTip(),
             QStringLiteral("Tirez vers le haut ou le bas pour redimensionner · Double-clic pour réinitialiser"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(handle);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Redimensionner le panneau de détails"));
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("Glissez vers le haut ou le bas. Double-cliquez pour rétablir la hauteur."));

    // The pane is drawn at twice its size, so each logical point is multiplied by 2 to find its
    // pixel. The handle's centre must be a lighter grey than the bar around it, and the point at y
    // = 100, below the 20 high handle, must be black. A distance of up to 2 absorbs rounding of
    // the colours.
    const QImage image = renderWidget(w.pane, 2, Qt::white);
    const QPoint middle = handle->geometry().center();
    QVERIFY(colourDistance(image.pixelColor(middle * 2), QColor::fromRgbF(0.55f, 0.55f, 0.55f)) <= 2);
    QVERIFY(colourDistance(image.pixelColor((middle + QPoint(40, 0)) * 2), QColor::fromRgbF(0.1f, 0.1f, 0.1f)) <= 2);
    QVERIFY(colourDistance(image.pixelColor(QPoint(5, 5) * 2), QColor::fromRgbF(0.1f, 0.1f, 0.1f)) <= 2);
    QVERIFY(colourDistance(image.pixelColor(QPoint(5, 100) * 2), Qt::black) <= 2);
}

void TestDetailPane::contentDiscardedLater()
{
    Window w(300, 476);
    QPointer<QWidget> first = new QWidget;
    w.pane->setContent(first);
    // The pane becomes the parent of the widget it is given, shows it, and lays it out in the
    // space left under the 20 high handle.
    QCOMPARE(first->parentWidget(), w.pane);
    QVERIFY(first->isVisible());
    QCOMPARE(first->geometry().top(), 20);
    QCOMPARE(first->height(), w.pane->height() - 20);

    auto* second = new QWidget;
    w.pane->setContent(second);
    // Replaced content is hidden at once but stays alive until control returns to the event loop,
    // so a widget may replace itself from one of its own handlers.
    QVERIFY(first);
    QVERIFY(!first->isVisible());
    // Deferred deletions have to be delivered by name, as the test does not return to an event
    // loop here. The QPointer then turns null, which proves the old widget was deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(w.pane->content(), second);
}

// Widgets need a full QApplication, which this macro creates before running the slots.
QTEST_MAIN(TestDetailPane)
#include "TestDetailPane.moc"
