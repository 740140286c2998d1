#include "PlanningFixture.h"

#include "planning/AvailabilityEditor.h"
#include "planning/CalendarCells.h"
#include "planning/CalendarMonth.h"
#include "planning/DayDetailPanel.h"
#include "planning/ExportMonthPicker.h"
#include "planning/MonthsRow.h"
#include "planning/MultipleDatePanel.h"
#include "planning/PlanningView.h"
#include "planning/ResizableDetailPane.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

Q_DECLARE_METATYPE(Qt::Key)

namespace {

// The focus events told to assistive technologies, with the name of what got
// the focus.
QList<std::pair<QObject*, QString>> announced;

void recordAccessibility(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::Focus)
        return;
    QAccessibleInterface* target = event->accessibleInterface();
    announced.append({event->object(), target ? target->text(QAccessible::Name) : QString()});
}

// The first day of the month.
QDate monthOf(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

// Where the widget lies in `ancestor`'s coordinates.
QRect areaIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint()), widget->size());
}

// Presses Tab from the focus widget until `stop` holds or the chain comes
// back; the focus widgets met, in order.
template <typename Stop>
QList<QWidget*> tabUntil(Stop stop, int limit = 60)
{
    QList<QWidget*> met;
    for (int i = 0; i < limit; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        // A date or time field takes a Tab per section before letting go.
        if (next == focus)
            continue;
        if (!next || (!met.isEmpty() && next == met.constFirst()))
            break;
        met.append(next);
        if (stop(next))
            break;
    }
    return met;
}

// Every Tab stop of `root` from its first one, once around.
QList<QWidget*> tabChain(QWidget* root)
{
    QWidget* first = nullptr;
    for (QWidget* w = root->nextInFocusChain(); w != root; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(root) && w->isEnabled() && root->isAncestorOf(w)) {
            first = w;
            break;
        }
    }
    if (!first)
        return {};
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> chain{first};
    chain += tabUntil([root](QWidget* w) { return !root->isAncestorOf(w); });
    while (!chain.isEmpty() && (chain.constLast() == first || !root->isAncestorOf(chain.constLast())))
        chain.removeLast();
    return chain;
}

// Reading order: each stop lies to the right on the same line as the one
// before it, or on a lower line.
void verifyReadingOrder(const QList<QWidget*>& chain, QWidget* root)
{
    for (int i = 1; i < chain.size(); ++i) {
        const QRect before = areaIn(chain.at(i - 1), root);
        const QRect after = areaIn(chain.at(i), root);
        const bool sameLine = after.top() < before.bottom() && before.top() < after.bottom();
        const bool onwards = sameLine ? after.left() >= before.right() - 2 : after.top() >= before.top();
        QVERIFY2(onwards, qPrintable(QStringLiteral("%1 (%2, %3) after %4 (%5, %6)")
                                         .arg(QString::fromLatin1(chain.at(i)->metaObject()->className()))
                                         .arg(after.left())
                                         .arg(after.top())
                                         .arg(QString::fromLatin1(chain.at(i - 1)->metaObject()->className()))
                                         .arg(before.left())
                                         .arg(before.top())));
    }
}

} // namespace

class TestCalendarKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyedDay_data();
    void keyedDay();
    void keysMoveTheFocusDay_data();
    void keysMoveTheFocusDay();
    void monthsAreOneTabStop();
    void keysActOnTheFocusDay();
    void focusDayDrawnAndAnnounced();
    void ringOnlyOnceTheKeyboardIsUsed();
    void ringRepaintedWhereTheKeysTakeIt_data();
    void ringRepaintedWhereTheKeysTakeIt();
    void clickedOrKeyedDayStaysAbovePane_data();
    void clickedOrKeyedDayStaysAbovePane();
    void panelsTabInReadingOrder_data();
    void panelsTabInReadingOrder();
    void sheetsTabInReadingOrder_data();
    void sheetsTabInReadingOrder();

private:
    PlanningView& makeView(const QSize& size = QSize(1200, 800));
    // The view's months start in March 2025.
    void showMarch2025();

    PlanningFixture m_fx;
    std::unique_ptr<PlanningView> m_view;
    Person m_anna;
};

void TestCalendarKeyboard::initTestCase()
{
    usePlanningSettings();
}

void TestCalendarKeyboard::init()
{
    m_fx.setUp();
    m_anna = makePerson(QStringLiteral("Anna Lefèvre"));
    m_anna.days.insert(dateKey(QDate(2025, 3, 4)), Availability::tentative);
    m_fx.store->setPeople({m_anna});
    announced.clear();
}

void TestCalendarKeyboard::cleanup()
{
    m_view.reset();
    m_fx.tearDown();
}

PlanningView& TestCalendarKeyboard::makeView(const QSize& size)
{
    m_view = std::make_unique<PlanningView>(*m_fx.store, *m_fx.branding, m_fx.mail());
    m_view->resize(size);
    m_view->show();
    m_view->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_view.get())); }();
    return *m_view;
}

void TestCalendarKeyboard::showMarch2025()
{
    const QDate today = QDate::currentDate();
    m_view->stepMonth((2025 - today.year()) * 12 + (3 - today.month()));
    QCOMPARE(m_view->displayedMonths().constFirst(), QDate(2025, 3, 1));
}

void TestCalendarKeyboard::keyedDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("left over a month's start") << QDate(2025, 3, 1) << Qt::Key_Left << QDate(2025, 2, 28);
    QTest::newRow("right over a year's end") << QDate(2025, 12, 31) << Qt::Key_Right << QDate(2026, 1, 1);
    QTest::newRow("up a week") << QDate(2025, 3, 3) << Qt::Key_Up << QDate(2025, 2, 24);
    QTest::newRow("down a week") << QDate(2025, 3, 27) << Qt::Key_Down << QDate(2025, 4, 3);
    QTest::newRow("home on a Saturday") << QDate(2025, 3, 1) << Qt::Key_Home << QDate(2025, 2, 24);
    QTest::newRow("home on a Monday") << QDate(2025, 3, 3) << Qt::Key_Home << QDate(2025, 3, 3);
    QTest::newRow("end on a Monday") << QDate(2025, 3, 31) << Qt::Key_End << QDate(2025, 4, 6);
    QTest::newRow("end on a Sunday") << QDate(2025, 3, 2) << Qt::Key_End << QDate(2025, 3, 2);
    QTest::newRow("page down to a shorter month") << QDate(2025, 1, 31) << Qt::Key_PageDown << QDate(2025, 2, 28);
    QTest::newRow("page up over a year") << QDate(2025, 1, 15) << Qt::Key_PageUp << QDate(2024, 12, 15);
}

void TestCalendarKeyboard::keyedDay()
{
    QFETCH(QDate, day);
    QFETCH(Qt::Key, key);
    QFETCH(QDate, expected);
    QCOMPARE(::keyedDay(day, key), std::optional<QDate>(expected));
    QCOMPARE(::keyedDay(day, Qt::Key_A), std::nullopt);
}

void TestCalendarKeyboard::keysMoveTheFocusDay_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QDate>("focusDay");
    QTest::addColumn<QDate>("firstMonth");
    // The focus day starts on 1 March 2025, the first day shown.
    QTest::newRow("right") << QList<Qt::Key>{Qt::Key_Right} << QDate(2025, 3, 2) << QDate(2025, 3, 1);
    QTest::newRow("left out of the first month")
        << QList<Qt::Key>{Qt::Key_Left} << QDate(2025, 2, 28) << QDate(2025, 2, 1);
    QTest::newRow("up out of the first month") << QList<Qt::Key>{Qt::Key_Up} << QDate(2025, 2, 22) << QDate(2025, 2, 1);
    QTest::newRow("into the third month stays")
        << QList<Qt::Key>{Qt::Key_PageDown, Qt::Key_PageDown} << QDate(2025, 5, 1) << QDate(2025, 3, 1);
    QTest::newRow("out of the third month") << QList<Qt::Key>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown}
                                            << QDate(2025, 6, 1) << QDate(2025, 4, 1);
    QTest::newRow("home then down") << QList<Qt::Key>{Qt::Key_End, Qt::Key_Down} << QDate(2025, 3, 9)
                                    << QDate(2025, 3, 1);
}

void TestCalendarKeyboard::keysMoveTheFocusDay()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QDate, focusDay);
    QFETCH(QDate, firstMonth);
    PlanningView& view = makeView();
    showMarch2025();
    view.monthsRow()->setFocus(Qt::TabFocusReason);
    QCOMPARE(view.focusDay(), QDate(2025, 3, 1));
    for (const Qt::Key key : keys)
        QTest::keyClick(view.monthsRow(), key);
    QCOMPARE(view.focusDay(), focusDay);
    QCOMPARE(view.displayedMonths().constFirst(), firstMonth);
    // Only the month holding the day shows it, and only moving writes nothing.
    int showing = 0;
    for (const CalendarMonth* month : view.months())
        showing += month->focusDay() == focusDay && month->showsFocus() ? 1 : 0;
    QCOMPARE(showing, 1);
    QVERIFY(view.selectedDates().isEmpty());
    QVERIFY(!view.pane()->isVisible());
    QVERIFY(!m_fx.hasBackup());
}

void TestCalendarKeyboard::monthsAreOneTabStop()
{
    PlanningView& view = makeView();
    view.picker()->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> met = tabUntil([&](QWidget* w) { return w == view.monthsRow(); });
    QVERIFY(!met.isEmpty());
    QCOMPARE(met.constLast(), view.monthsRow());
    // The next Tab leaves the calendar: no day cell is a stop of its own.
    QTest::keyClick(view.monthsRow(), Qt::Key_Tab);
    QVERIFY(!view.calendarBox()->isAncestorOf(QApplication::focusWidget()));
    for (const CalendarMonth* month : view.months()) {
        for (const QAbstractButton* cell : month->dayButtons())
            QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
    }
}

void TestCalendarKeyboard::keysActOnTheFocusDay()
{
    PlanningView& view = makeView();
    showMarch2025();
    MonthsRow* row = view.monthsRow();
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Right);
    QTest::keyClick(row, Qt::Key_Return);
    QCOMPARE(view.selectedDates(), QSet<QDate>{QDate(2025, 3, 2)});
    QVERIFY(qobject_cast<DayDetailPanel*>(view.panel()));
    QCOMPARE(view.detailDay(), std::optional<QDate>(QDate(2025, 3, 2)));

    // Ctrl + Space adds a day as a Ctrl + click does; Space alone keeps one.
    QTest::keyClick(row, Qt::Key_Down);
    QTest::keyClick(row, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(view.selectedDates(), (QSet<QDate>{QDate(2025, 3, 2), QDate(2025, 3, 9)}));
    auto* several = qobject_cast<MultipleDatePanel*>(view.panel());
    QVERIFY(several);
    QCOMPARE(several->days(), (QList<QDate>{QDate(2025, 3, 2), QDate(2025, 3, 9)}));
    QTest::keyClick(row, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(view.selectedDates(), QSet<QDate>{QDate(2025, 3, 2)});
    QTest::keyClick(row, Qt::Key_Right);
    QTest::keyClick(row, Qt::Key_Space);
    QCOMPARE(view.selectedDates(), QSet<QDate>{QDate(2025, 3, 10)});
    // The keys stay with the months while the pane is open.
    QCOMPARE(QApplication::focusWidget(), row);
}

void TestCalendarKeyboard::focusDayDrawnAndAnnounced()
{
    // Without a bridge to assistive technologies (offscreen) no event goes out.
    QAccessible::installUpdateHandler(recordAccessibility);
    PlanningView& view = makeView();
    showMarch2025();
    CalendarMonth* march = view.months().constFirst();
    const QRect cell = march->cellRect(int(monthCells(march->month()).indexOf(QDate(2025, 3, 4))));
    const QImage before = renderWidget(march).copy(cell);

    MonthsRow* row = view.monthsRow();
    row->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(row, Qt::Key_Right);
    QCOMPARE(view.focusDay(), QDate(2025, 3, 4));
    const QImage focused = renderWidget(march).copy(cell);
    QVERIFY(before != focused);
    keepShot(renderWidget(view.calendarBox(), 2), QStringLiteral("focus-day"));

    // What a screen reader reads on the focus event: the focused child of the
    // row, named as the cell is.
    const QString label = dayAccessibleLabel(m_fx.store->people().constFirst(), QDate(2025, 3, 4));
    QVERIFY(label.endsWith(QStringLiteral("Option")));
    QAccessibleInterface* rowInterface = QAccessible::queryAccessibleInterface(row);
    QVERIFY(rowInterface);
    QAccessibleInterface* focusedChild = rowInterface->focusChild();
    QVERIFY(focusedChild);
    QCOMPARE(focusedChild->object(), march->dayButton(QDate(2025, 3, 4)));
    QCOMPARE(focusedChild->text(QAccessible::Name), label);
    QCOMPARE(rowInterface->text(QAccessible::Name), label);
    if (QAccessible::isActive()) {
        QVERIFY(!announced.isEmpty());
        QCOMPARE(announced.constLast(), (std::pair<QObject*, QString>(march->dayButton(QDate(2025, 3, 4)), label)));
    }

    // Leaving the months hides the ring.
    view.picker()->setFocus(Qt::TabFocusReason);
    QCOMPARE(renderWidget(march).copy(cell), before);
    QVERIFY(!rowInterface->focusChild() || rowInterface->focusChild()->object() != march->dayButton(QDate(2025, 3, 4)));
    QAccessible::installUpdateHandler(nullptr);
}

void TestCalendarKeyboard::ringOnlyOnceTheKeyboardIsUsed()
{
    PlanningView& view = makeView();
    showMarch2025();
    CalendarMonth* march = view.months().constFirst();
    QVERIFY(clickDayOn(view, QDate(2025, 3, 12)));
    // The click takes the months into the focus and the keyboard's day along.
    QCOMPARE(QApplication::focusWidget(), view.monthsRow());
    QCOMPARE(view.focusDay(), QDate(2025, 3, 12));
    QVERIFY(!march->showsFocus());
    QTest::keyClick(view.monthsRow(), Qt::Key_Right);
    QCOMPARE(view.focusDay(), QDate(2025, 3, 13));
    QVERIFY(march->showsFocus());
}

void TestCalendarKeyboard::ringRepaintedWhereTheKeysTakeIt_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QDate>("ringDay");
    QTest::addColumn<QList<QDate>>("leftDays");
    // From 1 March 2025, keys that keep the same months displayed.
    QTest::newRow("right within March") << QList<Qt::Key>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
                                        << QDate(2025, 3, 4)
                                        << QList<QDate>{QDate(2025, 3, 1), QDate(2025, 3, 2), QDate(2025, 3, 3)};
    QTest::newRow("down into April") << QList<Qt::Key>{Qt::Key_End,  Qt::Key_Down, Qt::Key_Down,
                                                       Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}
                                     << QDate(2025, 4, 6)
                                     << QList<QDate>{QDate(2025, 3, 2), QDate(2025, 3, 23), QDate(2025, 3, 30)};
}

// What the window shows, not a fresh rendering: a cell left out of the
// repaint keeps its old ring there.
void TestCalendarKeyboard::ringRepaintedWhereTheKeysTakeIt()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QDate, ringDay);
    QFETCH(QList<QDate>, leftDays);
    PlanningView& view = makeView();
    showMarch2025();
    const auto shown = [&] {
        QCoreApplication::processEvents();
        QTest::qWait(20);
        return view.screen()->grabWindow(view.winId()).toImage();
    };
    const auto cellOnScreen = [&](const QImage& screen, const QDate& day) {
        for (CalendarMonth* month : view.months()) {
            const qsizetype index = monthCells(month->month()).indexOf(day);
            if (index >= 0) {
                const QRect cell = month->cellRect(int(index));
                return screen.copy(QRect(month->mapTo(&view, cell.topLeft()), cell.size()));
            }
        }
        return QImage();
    };
    const QImage before = shown();
    view.monthsRow()->setFocus(Qt::TabFocusReason);
    // Painted after each key, as a person typing sees it.
    for (const Qt::Key key : keys) {
        QTest::keyClick(view.monthsRow(), key);
        shown();
    }
    QCOMPARE(view.focusDay(), ringDay);
    QCOMPARE(view.displayedMonths().constFirst(), QDate(2025, 3, 1));
    const QImage after = shown();
    QVERIFY(!cellOnScreen(before, ringDay).isNull());
    QVERIFY(cellOnScreen(after, ringDay) != cellOnScreen(before, ringDay));
    for (const QDate& day : leftDays)
        QCOMPARE(cellOnScreen(after, day), cellOnScreen(before, day));
}

void TestCalendarKeyboard::clickedOrKeyedDayStaysAbovePane_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("byKeys");
    // The screen beside the sidebar in the smallest window and in a full HD one.
    QTest::newRow("1280 × 680, click") << QSize(1039, 680) << false;
    QTest::newRow("1280 × 680, keys") << QSize(1039, 680) << true;
    QTest::newRow("1920 × 1080, click") << QSize(1679, 1080) << false;
    QTest::newRow("1920 × 1080, keys") << QSize(1679, 1080) << true;
}

void TestCalendarKeyboard::clickedOrKeyedDayStaysAbovePane()
{
    QFETCH(QSize, size);
    QFETCH(bool, byKeys);
    PlanningView& view = makeView(size);
    showMarch2025();
    const QList<QDate> days{QDate(2025, 3, 31), QDate(2025, 4, 28), QDate(2025, 4, 29)};
    const auto dayShown = [&](const QDate& day) {
        for (const CalendarMonth* month : view.months()) {
            if (const QAbstractButton* cell = month->dayButton(day)) {
                const QRect area = areaIn(cell, view.scrollArea()->viewport());
                return view.scrollArea()->viewport()->rect().contains(area);
            }
        }
        return false;
    };
    if (byKeys) {
        MonthsRow* row = view.monthsRow();
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Down, Qt::NoModifier);
        QTest::keyClick(row, Qt::Key_Return);
        // 8 March; then down to 29 March and to 31 March, from the pane's arrival on.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(row, Qt::Key_Down);
        }
        QTest::keyClick(row, Qt::Key_Right);
        QTest::keyClick(row, Qt::Key_Right);
        QCOMPARE(view.focusDay(), days.constFirst());
        QVERIFY(dayShown(days.constFirst()));
        QTest::keyClick(row, Qt::Key_Return);
    } else {
        // Brought into sight first, as the user scrolls to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        view.scrollArea()->ensureWidgetVisible(view.months().constFirst()->dayButton(days.constFirst()));
        QVERIFY(dayShown(days.constFirst()));
        QVERIFY(clickDayOn(view, days.constFirst()));
    }
    QVERIFY(view.pane()->isVisible());
    QVERIFY(dayShown(days.constFirst()));

    if (byKeys) {
        MonthsRow* row = view.monthsRow();
        // 30 April, the last day of a shorter month; then two days back.
        QTest::keyClick(row, Qt::Key_PageDown);
        QTest::keyClick(row, Qt::Key_Left);
        QTest::keyClick(row, Qt::Key_Left);
        QCOMPARE(view.focusDay(), days.at(1));
        QVERIFY(dayShown(days.at(1)));
        QTest::keyClick(row, Qt::Key_Return);
        QTest::keyClick(row, Qt::Key_Right);
        QTest::keyClick(row, Qt::Key_Space, Qt::ControlModifier);
    } else {
        view.scrollArea()->ensureWidgetVisible(view.months().at(1)->dayButton(days.at(1)));
        QVERIFY(clickDayOn(view, days.at(1)));
        QVERIFY(clickDayOn(view, days.at(2), Qt::ControlModifier));
    }
    auto* several = qobject_cast<MultipleDatePanel*>(view.panel());
    QVERIFY(several);
    QVERIFY(dayShown(days.at(2)));
    keepShot(renderWidget(&view, 2), QStringLiteral("pane-%1x%2").arg(size.width()).arg(size.height()));

    // The pickers show whole, and the apply row stays in sight at every height.
    for (const QComboBox* picker : {several->typePicker(), several->paymentPicker()})
        QVERIFY2(picker->width() >= picker->sizeHint().width(), qPrintable(picker->currentText()));
    const auto actionShown = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect area = areaIn(several->applyButton(), &view);
        return several->applyButton()->isVisible() && areaIn(view.pane(), &view).contains(area)
               && view.rect().contains(area);
    };
    QVERIFY(actionShown());
    for (int i = 0; i < 12; ++i) {
        view.pane()->decrement();
        QVERIFY(actionShown());
    }
    for (int i = 0; i < 24; ++i) {
        view.pane()->increment();
        QVERIFY(actionShown());
    }
}

void TestCalendarKeyboard::panelsTabInReadingOrder_data()
{
    QTest::addColumn<bool>("several");
    QTest::addColumn<bool>("hours");
    QTest::newRow("one day") << false << false;
    QTest::newRow("one day with hours") << false << true;
    QTest::newRow("several days") << true << false;
    QTest::newRow("several days with hours") << true << true;
}

void TestCalendarKeyboard::panelsTabInReadingOrder()
{
    QFETCH(bool, several);
    QFETCH(bool, hours);
    PlanningView& view = makeView(QSize(1039, 900));
    showMarch2025();
    view.selectDay(QDate(2025, 3, 4), Qt::NoModifier);
    if (several)
        view.selectDay(QDate(2025, 3, 5), Qt::ControlModifier);
    view.pane()->increment();
    view.pane()->increment();
    QWidget* panel = view.panel();
    QVERIFY(panel);
    if (hours) {
        for (QAbstractButton* toggle : panel->findChildren<QAbstractButton*>()) {
            if (toggle->text() == QStringLiteral("Renseigner les horaires"))
                toggle->click();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<QWidget*> chain = tabChain(panel);
    QVERIFY(chain.size() > 5);
    verifyReadingOrder(chain, panel);
}

void TestCalendarKeyboard::sheetsTabInReadingOrder_data()
{
    QTest::addColumn<bool>("period");
    QTest::newRow("period editor") << true;
    QTest::newRow("export month picker") << false;
}

void TestCalendarKeyboard::sheetsTabInReadingOrder()
{
    QFETCH(bool, period);
    std::unique_ptr<QDialog> sheet;
    if (period)
        sheet =
            std::make_unique<AvailabilityEditor>(*m_fx.store, m_fx.store->people().constFirst().id, QDate(2025, 3, 4));
    else
        sheet = std::make_unique<ExportMonthPicker>(QList<QDate>{QDate(2025, 3, 1), QDate(2025, 4, 1)}, false, false,
                                                    [](const QList<QDate>&) {});
    sheet->show();
    sheet->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
    const QList<QWidget*> chain = tabChain(sheet.get());
    QVERIFY(chain.size() > 4);
    verifyReadingOrder(chain, sheet.get());
}

QTEST_MAIN(TestCalendarKeyboard)
#include "TestCalendarKeyboard.moc"
