/*
 * Drives a real planning window and checks what it shows when the team, the chosen collaborator,
 * the selected days, the months or the detail pane change. A typical test fills the store with
 * addPeople(), opens the window with makeView(), acts on its widgets and then reads its accessors.
 * The store in m_fx is shared by the test and the view, so a change made there by the test must
 * reach the view without further calls. makeView() has to run before day() and clickDay(), which
 * both go through m_view. The tests of date and selection arithmetic call static functions and
 * open no window.
 */
#include "PlanningFixture.h"

#include "planning/CalendarLegend.h"
#include "planning/CalendarMonth.h"
#include "planning/PlanningView.h"
#include "planning/ResizableDetailPane.h"
#include "team/PersonEditor.h"
#include "ui/EmptyPanel.h"
#include "ui/RowOrColumnLayout.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Builds the identity the view is expected to give its detail panel: the id in capitals without
// braces, then one date key per day. The days are joined in the order given, so callers must pass
// them ascending to match.
QString identityOf(const Person& person, const QList<QDate>& days)
{
    QString identity = person.id.toString(QUuid::WithoutBraces).toUpper();
    for (const QDate& day : days)
        identity += dateKey(day);
    return identity;
}

QStringList pickerTexts(const QComboBox* picker)
{
    QStringList texts;
    for (int i = 0; i < picker->count(); ++i)
        texts << picker->itemText(i);
    return texts;
}

} // namespace

// Qt Test runs init() and cleanup() around every test and every data row, so each row starts with
// a fresh fixture and no view. A slot ending in _data supplies the rows for the slot of the same
// name.
class TestPlanningView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePlanningSettings(); }
    void init() { m_fx.setUp(); }
    void cleanup()
    {
        // The view was built on references into the fixture, so it must be gone before the fixture
        // is torn down.
        m_view.reset();
        m_fx.tearDown();
    }

    void emptyTeam();
    void fallbackCollaborator();
    void pickerOrder_data();
    void pickerOrder();
    void pickerRefillsOnlyForNamesAndIds();
    void updatedSelection_data();
    void updatedSelection();
    void selection_data();
    void selection();
    void choosingAnotherCollaboratorClears();
    void firstChoiceOfTheShownCollaboratorClears();
    void teamEmptiedClosesThePane();
    void displayedMonths_data();
    void displayedMonths();
    void navigationKeepsSelectionAndPanel();
    void paneMaximum_data();
    void paneMaximum();
    void paneGesturesOnTheScreen();
    void detailHeightOutlivesThePane();
    void openingAndClickingWriteNothing();
    void addContactEndsOnTheNewCollaborator();
    void layout();

private:
    PlanningView& makeView(const QSize& size = QSize(1200, 800));
    // The first day of the first displayed month, plus `offset` days.
    QDate day(int offset) const;
    void clickDay(const QDate& day, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void addPeople(const QStringList& names);

    PlanningFixture m_fx;
    // Null until makeView() is called. Being declared after m_fx, it is also destroyed before it.
    std::unique_ptr<PlanningView> m_view;
};

// Replaces any earlier view and returns once the new one is on screen, so that clicks and geometry
// are meaningful. The reference stays valid until cleanup() or the next call.
PlanningView& TestPlanningView::makeView(const QSize& size)
{
    m_view = std::make_unique<PlanningView>(*m_fx.store, *m_fx.branding, m_fx.mail());
    m_view->resize(size);
    m_view->show();
    // QVERIFY leaves its function with a bare return, which would not compile in one that returns
    // a reference; the lambda gives it a void function. On failure the test is marked as failed,
    // but the view is still returned.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(m_view.get())); }();
    return *m_view;
}

// The result follows the navigation: after stepMonth(2), day(0) is two months later than before.
// Keep the dates themselves when they must survive a change of month.
QDate TestPlanningView::day(int offset) const
{
    return m_view->displayedMonths().first().addDays(offset);
}

// A failed check returns from this helper only. The test is marked as failed with the date in the
// message, but the caller goes on to its next line.
void TestPlanningView::clickDay(const QDate& day, Qt::KeyboardModifiers modifiers)
{
    QVERIFY2(clickDayOn(*m_view, day, modifiers), qPrintable(day.toString(Qt::ISODate)));
}

// Replaces the whole team instead of adding to it. The names are stored in the order given, which
// several tests rely on when they take people().first() or at(0).
void TestPlanningView::addPeople(const QStringList& names)
{
    QList<Person> people;
    for (const QString& name : names)
        people.append(makePerson(name));
    m_fx.store->setPeople(people);
}

// With nobody in the store, the invitation to add a contact takes the place of the calendars, the
// legend and the hint, and nothing can be exported or mailed.
void TestPlanningView::emptyTeam()
{
    PlanningView& view = makeView();
    QVERIFY(!view.selectedPerson());
    QVERIFY(view.emptyPanel()->isVisible());
    QCOMPARE(view.emptyPanel()->title(), QStringLiteral("Votre équipe commence ici"));
    QCOMPARE(view.emptyPanel()->subtitle(), QStringLiteral("Ajoutez un contact pour afficher son calendrier."));
    QCOMPARE(view.emptyPanel()->icon(), QStringLiteral("person.badge.plus"));
    QVERIFY(view.addContactButton()->isVisible());
    QCOMPARE(view.addContactButton()->text().trimmed(), QStringLiteral("Ajouter un contact"));
    QVERIFY(!view.calendarBox()->isVisible());
    QVERIFY(!view.legend()->isVisible());
    QVERIFY(!view.hint()->isVisible());
    QVERIFY(!view.pane()->isVisible());
    QCOMPARE(view.picker()->count(), 0);
    QCOMPARE(view.picker()->currentIndex(), -1);
    QVERIFY(!view.exportButton()->isEnabled());
    QVERIFY(!view.mailButton()->isEnabled());

    // The month navigation still works.
    const QString shown = view.monthLabel()->text();
    QCOMPARE(shown, monthTitle(QDate::currentDate()));
    view.nextButton()->click();
    QCOMPARE(view.monthLabel()->text(), monthTitle(QDate::currentDate().addMonths(1)));
    // The view is one month ahead here, so two steps back land one month before today, which also
    // shows that stepping crosses the current month.
    view.previousButton()->click();
    view.previousButton()->click();
    QCOMPARE(view.monthLabel()->text(), monthTitle(QDate::currentDate().addMonths(-1)));
    view.todayButton()->click();
    QCOMPARE(view.monthLabel()->text(), shown);
    // Opening the window and moving through the months must not create the planning file.
    QVERIFY(!QFile::exists(m_fx.store->url()));
}

// While no choice has been made, selectedID() is empty and the view shows the first person in
// picker order. The store begins with Zoé, but the picker begins with Yves, so the two orders
// cannot be confused.
void TestPlanningView::fallbackCollaborator()
{
    addPeople({QStringLiteral("Zoé"), QStringLiteral("adam"), QStringLiteral("Yves")});
    PlanningView& view = makeView();
    QVERIFY(!view.selectedID());
    QCOMPARE(view.selectedPerson()->name, QStringLiteral("Yves"));
    QCOMPARE(view.picker()->currentText(), QStringLiteral("Yves"));
    for (CalendarMonth* month : view.months())
        QCOMPARE(month->person().name, QStringLiteral("Yves"));

    const QUuid zoe = m_fx.store->people().at(0).id;
    // activated is the signal a combo box sends for a choice by the user, not for a change of
    // index made in code. Emitting it runs the view's reaction without opening the list.
    emit view.picker()->activated(view.picker()->findText(QStringLiteral("Zoé")));
    QCOMPARE(view.selectedID(), std::optional<QUuid>(zoe));
    QCOMPARE(view.selectedPerson()->name, QStringLiteral("Zoé"));

    // Zoé leaves: the first by name is shown again, the choice is kept.
    QList<Person> people = m_fx.store->people();
    // Zoé was added first, so she is the one removed. Her id stays in selectedID() although the
    // store no longer knows it, and selectedPerson() has to cope with that by falling back.
    people.removeFirst();
    m_fx.store->setPeople(people);
    QCOMPARE(view.selectedID(), std::optional<QUuid>(zoe));
    QCOMPARE(view.selectedPerson()->name, QStringLiteral("Yves"));
    QCOMPARE(view.picker()->currentText(), QStringLiteral("Yves"));
    QCOMPARE(pickerTexts(view.picker()), (QStringList{QStringLiteral("Yves"), QStringLiteral("adam")}));
}

// The expected order compares character codes, not the alphabet of a language. Y and Z come before
// a because capitals have lower codes, and é comes after b because accented letters lie beyond the
// plain ones.
void TestPlanningView::pickerOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("capitals before lower case") << QStringList{"adam", "Zoé", "Yves"} << QStringList{"Yves", "Zoé", "adam"};
    QTest::newRow("plain order, accents last")
        << QStringList{"éclair", "beta", "Alpha"} << QStringList{"Alpha", "beta", "éclair"};
    QTest::newRow("equal names keep the store's order")
        << QStringList{"Bravo", "Émile", "alpha", "Alpha"} << QStringList{"Alpha", "Bravo", "alpha", "Émile"};
}

void TestPlanningView::pickerOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, order);
    addPeople(names);
    PlanningView& view = makeView();
    QCOMPARE(pickerTexts(view.picker()), order);
    for (int i = 0; i < view.picker()->count(); ++i) {
        // Each entry carries the person's id as its data. Looking that id up in the store proves
        // that label and id were sorted together; a mismatch would select the wrong person.
        const QUuid id = view.picker()->itemData(i).value<QUuid>();
        QCOMPARE(m_fx.store->person(id)->name, order.at(i));
    }
    QCOMPARE(view.picker()->currentIndex(), 0);
}

void TestPlanningView::pickerRefillsOnlyForNamesAndIds()
{
    addPeople({QStringLiteral("Alice"), QStringLiteral("Bruno")});
    PlanningView& view = makeView();
    // A refill has to insert rows into the picker's model, so counting rowsInserted reveals one
    // even when the texts end up the same.
    QSignalSpy inserted(view.picker()->model(), &QAbstractItemModel::rowsInserted);
    const QUuid alice = m_fx.store->people().at(0).id;
    m_fx.store->editPerson(alice, [&](Person& p) { p.days.insert(dateKey(day(3)), Availability::available); });
    m_fx.store->editPerson(alice, [&](Person& p) { p.role = QStringLiteral("Monteuse"); });
    // A new availability or role changes neither a name nor an id, so the list is left alone. The
    // next check shows that the calendar received the new day all the same.
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(view.months().first()->person().days.value(dateKey(day(3))), Availability::available);

    m_fx.store->editPerson(alice, [&](Person& p) { p.name = QStringLiteral("Alicia"); });
    // Only the fact of a refill matters: the number of signals depends on whether the rows are
    // inserted singly or together.
    QVERIFY(inserted.size() > 0);
    QCOMPARE(pickerTexts(view.picker()), (QStringList{QStringLiteral("Alicia"), QStringLiteral("Bruno")}));
}

// Without the command key the clicked day becomes the whole selection, even if it was already part
// of it. With the key, the clicked day is toggled and the others stay.
void TestPlanningView::updatedSelection_data()
{
    QTest::addColumn<QList<QDate>>("before");
    QTest::addColumn<bool>("command");
    QTest::addColumn<QList<QDate>>("after");
    const QDate a(2025, 3, 3), b(2025, 3, 5), c(2025, 4, 1);
    QTest::newRow("plain click: the day alone") << QList<QDate>{a, b} << false << QList<QDate>{c};
    QTest::newRow("plain click on a selected day") << QList<QDate>{a, b} << false << QList<QDate>{a};
    QTest::newRow("command adds") << QList<QDate>{a} << true << QList<QDate>{a, c};
    QTest::newRow("command removes") << QList<QDate>{a, b} << true << QList<QDate>{b};
    QTest::newRow("command on the only day empties") << QList<QDate>{a} << true << QList<QDate>{};
}

void TestPlanningView::updatedSelection()
{
    QFETCH(QList<QDate>, before);
    QFETCH(bool, command);
    QFETCH(QList<QDate>, after);
    // The rows do not name the clicked day, so it is worked out from them. An empty result means
    // the only day was clicked; otherwise a command click is on 1 April, and a plain click is on
    // the one day left selected.
    const QDate clicked = after.isEmpty() ? before.first() : (command ? QDate(2025, 4, 1) : after.first());
    // This row is the exception: its result is not empty, yet the click is on 3 March, the first
    // day of the selection. It is recognised by its tag, so renaming the row would send the click
    // to 1 April and yield three days instead of one.
    const QDate target = QTest::currentDataTag() == QByteArray("command removes") ? before.first() : clicked;
    const QSet<QDate> result =
        PlanningView::updatedSelection(QSet<QDate>(before.begin(), before.end()), target, command);
    QCOMPARE(result, QSet<QDate>(after.begin(), after.end()));
}

// Offsets such as 33 to 40 fall in the second month shown, whatever the lengths of the months, so
// some rows select across two calendars.
void TestPlanningView::selection_data()
{
    // Clicks on days (offsets from the first day shown; "^" holds Ctrl), the
    // selection after them, the day of the pane (-1: closed) and the panel.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("detail");
    QTest::addColumn<int>("lastClicked");
    QTest::newRow("plain click opens one day") << QStringList{"9"} << QList<int>{9} << 9 << 9;
    QTest::newRow("plain click while three are selected")
        << QStringList{"2", "^5", "^40", "7"} << QList<int>{7} << 7 << 7;
    QTest::newRow("ctrl-click a second day") << QStringList{"12", "^4"} << QList<int>{4, 12} << 4 << 4;
    // The last clicked day and the day of the pane can differ: 4 is clicked last but has just been
    // removed, so the pane goes back to 12.
    QTest::newRow("ctrl-click the earlier again") << QStringList{"12", "^4", "^4"} << QList<int>{12} << 12 << 4;
    QTest::newRow("ctrl-click the only day closes the pane") << QStringList{"6", "^6"} << QList<int>{} << -1 << 6;
    // The selection grows to 3, 20 and 35, then loses 20. The pane takes 3, the earliest left,
    // while 20 remains the last clicked day.
    QTest::newRow("removing one of three: the earliest left")
        << QStringList{"20", "^3", "^35", "^20"} << QList<int>{3, 35} << 3 << 20;
    QTest::newRow("a ctrl-click first selects that day") << QStringList{"^8"} << QList<int>{8} << 8 << 8;
}

void TestPlanningView::selection()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, selected);
    QFETCH(int, detail);
    QFETCH(int, lastClicked);
    addPeople({QStringLiteral("Alice")});
    PlanningView& view = makeView();
    const Person alice = m_fx.store->people().first();
    for (const QString& click : clicks) {
        const bool ctrl = click.startsWith(QLatin1Char('^'));
        // The mark is cut off before the number is read, so "^40" becomes a Ctrl-click on day 40
        // and "7" a plain click on day 7.
        clickDay(day(click.mid(ctrl ? 1 : 0).toInt()), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    QSet<QDate> expected;
    // The same days are kept twice: as a set, since a selection has no order, and as a list, since
    // the panel identity does. The list is only ascending if the row gives its offsets that way.
    QList<QDate> ascending;
    for (const int offset : selected) {
        expected.insert(day(offset));
        ascending.append(day(offset));
    }
    QCOMPARE(view.selectedDates(), expected);
    QCOMPARE(view.selectedDay(), day(lastClicked));
    // Every displayed calendar holds the whole selection, including days that belong to the other
    // months.
    for (CalendarMonth* month : view.months())
        QCOMPARE(month->selectedDates(), expected);
    if (detail < 0) {
        QVERIFY(!view.detailDay());
        QVERIFY(!view.pane()->isVisible());
        QVERIFY(!view.panel());
        QVERIFY(view.panelIdentity().isEmpty());
        return;
    }
    QCOMPARE(view.detailDay(), std::optional<QDate>(day(detail)));
    QVERIFY(view.pane()->isVisible());
    QVERIFY(view.panel());
    // With one day selected the identity holds the day of the pane; with several it holds all of
    // them. For offsets 4 and 12 that is the id followed by the keys of both days.
    QCOMPARE(view.panelIdentity(), identityOf(alice, selected.size() < 2 ? QList<QDate>{day(detail)} : ascending));
}

// Another person's days must not stay selected, but the months shown, the last clicked day and the
// pane height belong to the window and are kept.
void TestPlanningView::choosingAnotherCollaboratorClears()
{
    addPeople({QStringLiteral("Alice"), QStringLiteral("Bruno")});
    PlanningView& view = makeView();
    // Moving away from the current month first makes the later anchor check meaningful: a view
    // that jumped back to today would fail it.
    view.stepMonth(2);
    clickDay(day(3));
    clickDay(day(5), Qt::ControlModifier);
    view.pane()->increment();
    const QDate anchor = view.anchor();
    const double height = view.detailHeight();
    // One increment adds 40 to the starting height of 300.
    QCOMPARE(height, 340.0);

    emit view.picker()->activated(view.picker()->findText(QStringLiteral("Bruno")));
    QVERIFY(view.selectedDates().isEmpty());
    QVERIFY(!view.detailDay());
    QVERIFY(!view.pane()->isVisible());
    QCOMPARE(view.anchor(), anchor);
    QCOMPARE(view.selectedDay(), day(5));
    QCOMPARE(view.detailHeight(), height);
    QCOMPARE(view.months().first()->person().name, QStringLiteral("Bruno"));

    // Choosing the collaborator already chosen changes nothing.
    clickDay(day(8));
    // Bruno's id is already the chosen one, so the selection made just before survives.
    emit view.picker()->activated(view.picker()->findText(QStringLiteral("Bruno")));
    QCOMPARE(view.selectedDates(), QSet<QDate>{day(8)});
}

// Alice is on screen only as the fallback, with no id chosen. Picking her turns an empty choice
// into her id, which counts as a change and clears the selection although the person shown is the
// same.
void TestPlanningView::firstChoiceOfTheShownCollaboratorClears()
{
    addPeople({QStringLiteral("Alice"), QStringLiteral("Bruno")});
    PlanningView& view = makeView();
    clickDay(day(1));
    QVERIFY(view.pane()->isVisible());
    emit view.picker()->activated(view.picker()->findText(QStringLiteral("Alice")));
    QCOMPARE(view.selectedID(), std::optional<QUuid>(m_fx.store->people().first().id));
    QVERIFY(view.selectedDates().isEmpty());
    QVERIFY(!view.pane()->isVisible());
}

void TestPlanningView::teamEmptiedClosesThePane()
{
    addPeople({QStringLiteral("Alice")});
    PlanningView& view = makeView();
    clickDay(day(1));
    QPointer<QWidget> panel = view.panel();
    QVERIFY(panel);
    m_fx.store->setPeople({});
    QVERIFY(!view.pane()->isVisible());
    QVERIFY(view.emptyPanel()->isVisible());
    QVERIFY(!view.calendarBox()->isVisible());
    // Objects released with deleteLater() are only destroyed when their deferred event is handled.
    // The test does not return to the event loop, so it delivers these events itself; the QPointer
    // then turns null if the panel is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel);
}

// A step lands on the first day of the target month, so the length of a month cannot disturb it:
// 31 January plus one gives 1 February, and 29 February 2024 minus twelve gives 1 February 2023.
void TestPlanningView::displayedMonths_data()
{
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<int>("step");
    QTest::addColumn<QDate>("stepped");
    QTest::addColumn<QList<QDate>>("months");
    QTest::newRow("31 January + 1") << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 1)
                                    << QList<QDate>{QDate(2025, 2, 1), QDate(2025, 3, 1), QDate(2025, 4, 1)};
    QTest::newRow("across the year") << QDate(2025, 12, 15) << 1 << QDate(2026, 1, 1)
                                     << QList<QDate>{QDate(2026, 1, 1), QDate(2026, 2, 1), QDate(2026, 3, 1)};
    QTest::newRow("back from 31 March") << QDate(2024, 3, 31) << -1 << QDate(2024, 2, 1)
                                        << QList<QDate>{QDate(2024, 2, 1), QDate(2024, 3, 1), QDate(2024, 4, 1)};
    QTest::newRow("a year back") << QDate(2024, 2, 29) << -12 << QDate(2023, 2, 1)
                                 << QList<QDate>{QDate(2023, 2, 1), QDate(2023, 3, 1), QDate(2023, 4, 1)};
}

void TestPlanningView::displayedMonths()
{
    QFETCH(QDate, anchor);
    QFETCH(int, step);
    QFETCH(QDate, stepped);
    QFETCH(QList<QDate>, months);
    QCOMPARE(PlanningView::displayedMonths(anchor).first(), QDate(anchor.year(), anchor.month(), 1));
    QCOMPARE(PlanningView::displayedMonths(anchor).size(), 3);
    // The stepped anchor comes back as an optional, so the expected date is wrapped to compare
    // both presence and value.
    QCOMPARE(PlanningView::steppedAnchor(anchor, step), std::optional<QDate>(stepped));
    QCOMPARE(PlanningView::displayedMonths(stepped), months);
}

void TestPlanningView::navigationKeepsSelectionAndPanel()
{
    addPeople({QStringLiteral("Alice")});
    PlanningView& view = makeView();
    // Fourteen months back, the selected days are outside the three months shown after returning
    // to today. The selection must therefore live in the view and not depend on visible calendars.
    view.stepMonth(-14);
    const QDate shownFirst = view.displayedMonths().first();
    QCOMPARE(view.months().first()->month(), shownFirst);
    clickDay(day(4));
    clickDay(day(33), Qt::ControlModifier);
    const QSet<QDate> selection = view.selectedDates();
    const QPointer<QWidget> panel = view.panel();
    const QString identity = view.panelIdentity();

    view.nextButton()->click();
    QCOMPARE(view.displayedMonths().first(), shownFirst.addMonths(1));
    // The third calendar is two months after the first, which has itself moved on by one: three
    // months after shownFirst.
    QCOMPARE(view.months().at(2)->title(), monthTitle(shownFirst.addMonths(3)));
    view.todayButton()->click();
    const QDate today = QDate::currentDate();
    // The today button sets the anchor to today's date itself, whereas a step sets it to the first
    // of a month.
    QCOMPARE(view.anchor(), today);
    QCOMPARE(view.displayedMonths(),
             (QList<QDate>{QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), 1).addMonths(1),
                           QDate(today.year(), today.month(), 1).addMonths(2)}));
    QCOMPARE(view.monthLabel()->text(), monthTitle(today));
    QCOMPARE(view.selectedDates(), selection);
    QVERIFY(view.pane()->isVisible());
    // The same widget must still be there: a rebuilt panel would lose whatever the user was doing
    // in it.
    QCOMPARE(view.panel(), panel.data());
    QCOMPARE(view.panelIdentity(), identity);
}

// The limit is 70 percent of the window height, but not less than 180: 500 gives 350, while 200
// would give 140 and is raised to 180.
void TestPlanningView::paneMaximum_data()
{
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<double>("maximum");
    QTest::newRow("500") << 500 << 350.0;
    QTest::newRow("1000") << 1000 << 700.0;
    QTest::newRow("200") << 200 << 180.0;
}

void TestPlanningView::paneMaximum()
{
    QFETCH(int, windowHeight);
    QFETCH(double, maximum);
    addPeople({QStringLiteral("Alice")});
    PlanningView& view = makeView(QSize(1200, 800));
    QCOMPARE(view.windowHeight(), 800.0);
    clickDay(day(2));
    // The window is resized with the pane already open, so the limit has to follow the window and
    // not just be read on opening.
    view.resize(1200, windowHeight);
    QCOMPARE(view.windowHeight(), double(windowHeight));
    QCOMPARE(view.maximumDetailHeight(), maximum);
    QCOMPARE(view.pane()->maximumPaneHeight(), maximum);
    // Thirty steps of 40 from 300 would reach 1500, beyond the limit of every row, so the height
    // must stop exactly at the maximum.
    for (int i = 0; i < 30; ++i)
        view.pane()->increment();
    QCOMPARE(view.detailHeight(), maximum);
}

void TestPlanningView::paneGesturesOnTheScreen()
{
    addPeople({QStringLiteral("Alice")});
    PlanningView& view = makeView(QSize(1200, 1000));
    clickDay(day(2));
    // Layout changes are posted, not applied at once. Delivering them here makes the geometry read
    // below current.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(view.pane()->height(), 300);
    QCOMPARE(view.pane()->width(), view.width());
    // bottom() is the last row inside the rectangle, so a pane flush with the window's lower edge
    // ends at height minus one.
    QCOMPARE(view.pane()->geometry().bottom(), view.height() - 1);

    QWidget* handle = view.pane()->handle();
    // The handle moves as the pane changes height, so the path is fixed in screen coordinates and
    // converted again for every event. Points kept relative to the handle would drift with it.
    const auto drag = [&](int offset) {
        const QPoint press = handle->mapToGlobal(handle->rect().center());
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(press));
        QTest::mouseMove(handle, handle->mapFromGlobal(press + QPoint(0, offset)));
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(press + QPoint(0, offset)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    // Downwards shrinks the pane and upwards enlarges it. Both drags go far beyond the window to
    // reach the limits: 160 at the least and 700, 70 percent of 1000, at the most.
    drag(2000);
    QCOMPARE(view.detailHeight(), 160.0);
    drag(-3000);
    QCOMPARE(view.detailHeight(), 700.0);
    QCOMPARE(view.pane()->height(), 700);
    QTest::mouseDClick(handle, Qt::LeftButton);
    QCOMPARE(view.detailHeight(), 300.0);
}

// The height is held by the view, so a pane that closes and opens again for another day returns at
// 380, which is 300 plus two steps of 40.
void TestPlanningView::detailHeightOutlivesThePane()
{
    addPeople({QStringLiteral("Alice")});
    PlanningView& view = makeView();
    clickDay(day(2));
    view.pane()->increment();
    view.pane()->increment();
    QCOMPARE(view.detailHeight(), 380.0);
    clickDay(day(2), Qt::ControlModifier);
    QVERIFY(!view.pane()->isVisible());
    clickDay(day(9));
    QVERIFY(view.pane()->isVisible());
    QCOMPARE(view.pane()->paneHeight(), 380.0);
    QCOMPARE(view.pane()->height(), 380);
}

void TestPlanningView::openingAndClickingWriteNothing()
{
    addPeople({QStringLiteral("Alice"), QStringLiteral("Bruno")});
    QVERIFY(m_fx.store->save());
    // With the old backup removed, one found at the end can only have been written while the
    // window was in use.
    QFile::remove(m_fx.store->backupPath());
    const QByteArray before = m_fx.planningBytes();
    PlanningView& view = makeView();
    clickDay(day(2));
    clickDay(day(4), Qt::ControlModifier);
    clickDay(day(6));
    view.stepMonth(1);
    // Index 1 is Bruno, so this is a real change of collaborator and clears the selection, again
    // without touching the file.
    emit view.picker()->activated(1);
    QCOMPARE(m_fx.planningBytes(), before);
    QVERIFY(!m_fx.hasBackup());
}

// Starts from an empty team, so the button used is the one in the invitation. Saving the sheet
// must add the person, show the calendars and write the planning file.
void TestPlanningView::addContactEndsOnTheNewCollaborator()
{
    PlanningView& view = makeView();
    QSignalSpy saved(m_fx.store.get(), &Store::peopleChanged);
    view.addContactButton()->click();
    QVERIFY(view.addingPerson());
    PersonEditor* editor = view.personEditor();
    QVERIFY(editor);
    QCOMPARE(editor->windowModality(), Qt::WindowModal);
    QVERIFY(editor->nameField()->text().isEmpty());
    QTest::keyClicks(editor->nameField(), QStringLiteral("Nadia"));
    QTest::keyClicks(editor->roleField(), QStringLiteral("Scripte"));
    editor->saveButton()->click();
    // Lets the closed sheet be destroyed, so that personEditor() can be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!view.addingPerson());
    QVERIFY(!view.personEditor());
    QCOMPARE(m_fx.store->people().size(), 1);
    QCOMPARE(view.selectedPerson()->name, QStringLiteral("Nadia"));
    QCOMPARE(view.picker()->currentText(), QStringLiteral("Nadia"));
    QVERIFY(!view.emptyPanel()->isVisible());
    QVERIFY(view.calendarBox()->isVisible());
    QVERIFY(QFile::exists(m_fx.store->url()));

    // Cancelling a second sheet adds no one.
    m_fx.store->setPeople({});
    view.addContactButton()->click();
    view.personEditor()->reject();
    QVERIFY(!view.addingPerson());
    QVERIFY(m_fx.store->people().isEmpty());
}

void TestPlanningView::layout()
{
    addPeople({QStringLiteral("Alice")});
    PlanningView& view = makeView(QSize(1400, 800));
    QCOMPARE(view.windowTitle(), QStringLiteral("Disponibilités"));
    QCOMPARE(view.hint()->text(), QStringLiteral("Cliquez sur un jour pour afficher ses détails. Ctrl + clic ajoute "
                                                 "ou retire une date de la sélection."));
    QCOMPARE(pickerTexts(view.picker()), QStringList{QStringLiteral("Alice")});
    // The width limit is on the widget that holds the picker, not on the picker itself.
    QVERIFY(view.picker()->parentWidget()->width() <= 300);
    QCOMPARE(view.exportActions().size(), 3);
    QCOMPARE(view.exportActions().at(2)->text(), QStringLiteral("Tableur CSV · toute l’équipe"));
    QCOMPARE(view.mailButton()->text(), QStringLiteral("Envoyer par mail"));
    QCOMPARE(view.todayButton()->text(), QStringLiteral("Aujourd’hui"));

    // A wide window: the box at its widest, centred; three months side by side.
    QWidget* box = view.calendarBox();
    QCOMPARE(box->width(), 1060);
    const int centre = box->mapTo(&view, box->rect().center()).x();
    QVERIFY(qAbs(centre - view.width() / 2) <= 8);
    const QList<CalendarMonth*> months = view.months();
    QCOMPARE(months.at(0)->y(), months.at(1)->y());
    // right() is the last column inside the rectangle, hence the minus one. A calendar 300 wide at
    // x 0 ends at 299, so a neighbour at 332 leaves a gap of 32.
    QCOMPARE(months.at(1)->x() - months.at(0)->geometry().right() - 1, 32);
    QVERIFY(view.legend()->arrangement()->isRow());
    // The box is as tall as its content at its own width, no taller.
    QCOMPARE(box->height(), box->heightForWidth(box->width()));
    QCOMPARE(view.legend()->height(), view.legend()->heightForWidth(view.legend()->width()));
    const QImage image = renderWidget(&view);
    // Samples the background just inside the left edge of the box, halfway down. The point is
    // mapped to the view because the image was rendered from the view, and the comparison allows a
    // small colour difference.
    QVERIFY(colourDistance(image.pixelColor(box->mapTo(&view, QPoint(10, box->height() / 2))), Qt::black) <= 2);

    // A narrow one: the legend becomes a column.
    view.resize(500, 800);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // This is the condition for the change: the legend has less width than its row would like, so
    // it stacks its entries.
    QVERIFY(view.legend()->width() < view.legend()->sizeHint().width());
    QVERIFY(!view.legend()->arrangement()->isRow());
    // Below its widest size the box follows the window, leaving 48 pixels for both sides together.
    QCOMPARE(view.calendarBox()->width(), 500 - 48);
}

// Supplies main() with the application object that widgets need. The generated moc code is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestPlanningView)
#include "TestPlanningView.moc"
