/*
 * These tests click days in a real PlanningView and check which panel it hosts: a DayDetailPanel
 * for one selected day, a MultipleDatePanel for several, none once the selection is empty. They
 * also check that edits reach the planning file when panels are replaced, closed or joined by the
 * period editor. A test fills the fixture, then calls makeView(), since the view is built on the
 * fixture's store. Replaced panels are deleted through posted events, which the tests deliver by
 * hand where the deletion matters.
 */
#include "DayPanelFixture.h"

#include "planning/AvailabilityEditor.h"
#include "planning/CalendarMonth.h"
#include "planning/DayDetailPanel.h"
#include "planning/MultipleDatePanel.h"
#include "planning/PlanningView.h"
#include "planning/ResizableDetailPane.h"
#include "ui/AmountField.h"
#include "ui/GrowingTextEdit.h"

#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

// The day panels and the period editor as the planning screen hosts them.
class TestPlanningPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePlanningSettings(); }
    void cleanup()
    {
        // The view goes first: it uses the fixture's store, and destroying it can still save a
        // typed amount, as the "leave" row below shows.
        m_view.reset();
        m_fx.tearDown();
    }

    void panelFollowsItsIdentity();
    void tenKeysInNotesKeepPanelFocusAndCursor();
    void typedAmountKeptWhenThePanelGoes_data();
    void typedAmountKeptWhenThePanelGoes();
    void periodEditorFromThePanel();
    void periodEditorCancelled();
    void severalDaysAppliedOnce();
    void closeButtonsEmptyTheSelection();

private:
    PlanningView& makeView();
    // Counts from the date of the first month on screen, so tests needn't know which month that
    // is. It reads m_view and therefore works only between makeView() and the view's reset.
    QDate day(int offset) const { return m_view->displayedMonths().first().addDays(offset); }
    void clickDay(const QDate& day, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Declared before m_view so that it is destroyed after it.
    DayPanelFixture m_fx;
    std::unique_ptr<PlanningView> m_view;
};

PlanningView& TestPlanningPanels::makeView()
{
    m_view = std::make_unique<PlanningView>(*m_fx.store, *m_fx.branding, m_fx.mail());
    m_view->resize(1200, 900);
    m_view->show();
    m_view->activateWindow();
    // QVERIFY expands to a plain return on failure, which doesn't compile in a function returning
    // a reference. The lambda gives it a void function to leave.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(m_view.get())); }();
    return *m_view;
}

void TestPlanningPanels::clickDay(const QDate& day, Qt::KeyboardModifiers modifiers)
{
    QVERIFY2(clickDayOn(*m_view, day, modifiers), qPrintable(day.toString(Qt::ISODate)));
}

void TestPlanningPanels::panelFollowsItsIdentity()
{
    m_fx.setUp();
    PlanningView& view = makeView();
    clickDay(day(9));
    auto* single = qobject_cast<DayDetailPanel*>(view.panel());
    QVERIFY(single);
    QCOMPARE(single->day(), day(9));
    QCOMPARE(single->personID(), m_fx.annaID);
    // A QPointer turns null when its widget is deleted, which lets the test tell a hidden panel
    // from a deleted one.
    QPointer<QWidget> first = single;

    // The earlier day is added second, yet days() must list it first: the order is by date, not by
    // click.
    clickDay(day(3), Qt::ControlModifier);
    auto* several = qobject_cast<MultipleDatePanel*>(view.panel());
    QVERIFY(several);
    QCOMPARE(several->days(), (QList<QDate>{day(3), day(9)}));
    // The replaced panel goes with the next round of deferred deletions.
    QVERIFY(first);
    QVERIFY(!first->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);

    // A change of the store keeps the panel and what is typed into it.
    several->locationField()->setText(QStringLiteral("Studio"));
    m_fx.store->editPerson(m_fx.annaID, [](Person& p) { p.role = QStringLiteral("Scripte"); });
    QCOMPARE(view.panel(), several);
    QCOMPARE(several->locationField()->text(), QStringLiteral("Studio"));

    // Ctrl-clicking a selected day takes it out again, which leaves day(9) alone and brings the
    // single-day panel back.
    clickDay(day(3), Qt::ControlModifier);
    single = qobject_cast<DayDetailPanel*>(view.panel());
    QVERIFY(single);
    QCOMPARE(single->day(), day(9));
}

void TestPlanningPanels::tenKeysInNotesKeepPanelFocusAndCursor()
{
    m_fx.setUp();
    PlanningView& view = makeView();
    // focusWidget() is null while no window of the application is active, so the focus checks
    // below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    const QByteArray opened = m_fx.planning();
    clickDay(day(12));
    auto* panel = qobject_cast<DayDetailPanel*>(view.panel());
    QVERIFY(panel);
    QCOMPARE(m_fx.planning(), opened);
    QVERIFY(!m_fx.hasBackup());

    GrowingTextEdit* notes = panel->notesField();
    notes->setFocus();
    // The baseline moves forward after each key, so every letter must cause its own save. After
    // key i the cursor must stand at i + 1; a panel rebuilt or refilled by the save would lose the
    // focus or that position.
    QByteArray file = m_fx.planning();
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(notes, char('a' + i));
        QVERIFY(m_fx.savedOnceSince(file));
        file = m_fx.planning();
        QCOMPARE(view.panel(), panel);
        QCOMPARE(QApplication::focusWidget(), notes);
        QCOMPARE(notes->textCursor().position(), i + 1);
    }
    QCOMPARE(detailsOn(m_fx.savedAnna(), day(12)).notes, QStringLiteral("abcdefghij"));
    // The months redraw from the saved day.
    QVERIFY(view.months().first()->person().details->contains(dateKey(day(12))));
}

void TestPlanningPanels::typedAmountKeptWhenThePanelGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("another day clicked") << "click";
    QTest::newRow("the only day ctrl-clicked") << "ctrl";
    QTest::newRow("another day ctrl-clicked") << "add";
    QTest::newRow("the screen left") << "leave";
}

void TestPlanningPanels::typedAmountKeptWhenThePanelGoes()
{
    QFETCH(QString, how);
    m_fx.setUp();
    PlanningView& view = makeView();
    // Both dates are taken now because day() reads m_view, which the "leave" row destroys. The
    // view reference is not used after that point either.
    const QDate typedDay = day(5);
    const QDate nextDay = day(6);
    clickDay(typedDay);
    auto* panel = qobject_cast<DayDetailPanel*>(view.panel());
    const QByteArray file = m_fx.planning();
    typeText(panel->amountField(), QStringLiteral("450,5"));
    // Unlike notes, a typed amount isn't saved key by key. It is still pending here, and the
    // panel's departure has to write it.
    QCOMPARE(m_fx.planning(), file);

    // "ctrl" removes the only selected day and empties the selection, "add" switches to the panel
    // for several days, and "leave" destroys the whole view.
    if (how == "click")
        clickDay(nextDay);
    else if (how == "ctrl")
        clickDay(typedDay, Qt::ControlModifier);
    else if (how == "add")
        clickDay(nextDay, Qt::ControlModifier);
    else
        m_view.reset();
    QVERIFY(m_fx.savedOnceSince(file));
    QCOMPARE(detailsOn(m_fx.savedAnna(), typedDay).amount, std::optional<double>(450.5));
    // The amount belongs to the day it was typed for, even when the selection has already moved
    // on. Running the deferred deletions afterwards must not save a second time.
    QVERIFY(!hasDetailsOn(m_fx.savedAnna(), nextDay));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_fx.savedOnceSince(file));
}

void TestPlanningPanels::periodEditorFromThePanel()
{
    Person anna;
    anna.details = QMap<QString, DayDetails>{};
    m_fx.setUp(anna);
    PlanningView& view = makeView();
    clickDay(day(20));
    auto* panel = qobject_cast<DayDetailPanel*>(view.panel());
    // Gives the day details before the period editor changes its status, so the end of the test
    // can show that both survive.
    typeText(panel->notesField(), QStringLiteral("Badge"));
    panel->periodButton()->click();
    QVERIFY(view.editor());
    QCOMPARE(view.editor()->id, m_fx.annaID);
    QCOMPARE(view.selectedDay(), day(20));
    auto* editor = qobject_cast<AvailabilityEditor*>(view.periodEditor());
    QVERIFY(editor);
    QCOMPARE(editor->windowModality(), Qt::WindowModal);
    // The editor opens on the selected day as both start and end, with "available" chosen.
    QCOMPARE(editor->start(), day(20));
    QCOMPARE(editor->end(), day(20));
    QCOMPARE(editor->status(), Availability::available);
    // A second request while the sheet is open opens nothing more.
    panel->periodButton()->click();
    QCOMPARE(view.periodEditor(), editor);

    editor->endPicker()->setDate(day(22));
    QVERIFY(choose(editor->statusPicker(), QStringLiteral("Indisponible")));
    editor->applyButton()->click();
    // Delivers the posted deletion of the closed editor, so that periodEditor() can be checked for
    // null. The panel beneath it is the same object and already shows the new status.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!view.editor());
    QVERIFY(!view.periodEditor());
    QCOMPARE(view.panel(), panel);
    QCOMPARE(panel->statusPicker()->currentText(), QStringLiteral("Indisponible"));

    // The next key in the panel keeps what the period editor wrote.
    panel->notesField()->moveCursor(QTextCursor::End);
    // Typing saves the day again from the panel. Had the panel kept its state from before the
    // period editor, this key would undo "Indisponible" on day(20). The period includes both ends,
    // hence the loop from 20 to 22.
    typeText(panel->notesField(), QStringLiteral("!"));
    const Person saved = m_fx.savedAnna();
    for (int d = 20; d <= 22; ++d)
        QCOMPARE(saved.availabilityOn(day(d)), std::optional<Availability>(Availability::unavailable));
    QCOMPARE(detailsOn(saved, day(20)).notes, QStringLiteral("Badge!"));
}

void TestPlanningPanels::periodEditorCancelled()
{
    m_fx.setUp();
    PlanningView& view = makeView();
    clickDay(day(2));
    const QByteArray file = m_fx.planning();
    qobject_cast<DayDetailPanel*>(view.panel())->periodButton()->click();
    view.periodEditor()->reject();
    QVERIFY(!view.editor());
    QCOMPARE(m_fx.planning(), file);
    QVERIFY(!m_fx.hasBackup());
}

void TestPlanningPanels::severalDaysAppliedOnce()
{
    m_fx.setUp();
    PlanningView& view = makeView();
    clickDay(day(1));
    clickDay(day(2), Qt::ControlModifier);
    // Leaves a gap after day(2), so the check on day(3) proves that only the clicked days are
    // written, not the range they span.
    clickDay(day(8), Qt::ControlModifier);
    auto* panel = qobject_cast<MultipleDatePanel*>(view.panel());
    QVERIFY(panel);
    // Read after the clicks, so the one save expected below is the apply, covering three days in a
    // single write.
    const QByteArray file = m_fx.planning();
    QVERIFY(choose(panel->statusPicker(), QStringLiteral("Option")));
    panel->applyButton()->click();
    QVERIFY(m_fx.savedOnceSince(file));
    QVERIFY(panel->savedLabel()->isVisible());
    QCOMPARE(view.panel(), panel);
    for (const int d : {1, 2, 8})
        QCOMPARE(m_fx.savedAnna().availabilityOn(day(d)), std::optional<Availability>(Availability::tentative));
    QVERIFY(!m_fx.savedAnna().availabilityOn(day(3)));
}

void TestPlanningPanels::closeButtonsEmptyTheSelection()
{
    m_fx.setUp();
    PlanningView& view = makeView();
    clickDay(day(4));
    qobject_cast<DayDetailPanel*>(view.panel())->closeButton()->click();
    QVERIFY(view.selectedDates().isEmpty());
    QVERIFY(!view.detailDay());
    QVERIFY(!view.pane()->isVisible());

    // Repeats the check with the panel for several days: one click on its close button must clear
    // both days, not just the last one.
    clickDay(day(4));
    clickDay(day(5), Qt::ControlModifier);
    qobject_cast<MultipleDatePanel*>(view.panel())->closeButton()->click();
    QVERIFY(view.selectedDates().isEmpty());
    QVERIFY(!view.pane()->isVisible());
    // The panel is looked up again only after its deferred deletion has run; by then the view must
    // no longer return it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!view.panel());
}

QTEST_MAIN(TestPlanningPanels)
#include "TestPlanningPanels.moc"
