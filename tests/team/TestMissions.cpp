#include "TeamFixture.h"
#include "TeamLook.h"

#include "ui/EmptyPanel.h"
#include "model/DayKeys.h"
#include "model/Store.h"
#include "team/CrewConflicts.h"
#include "team/MissionCard.h"
#include "team/MissionEditor.h"
#include "team/MissionsView.h"

#include "support/ShownText.h"
#include "support/TypingInFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Both ends share the time 10:30, so a one-day mission starts and ends at the same instant, which
// the editor accepts. Tests that need another time set start or end afterwards.
Mission mission(const QString& title, const QDate& start, const QDate& end, const QList<QUuid>& crew = {})
{
    Mission m;
    m.title = title;
    m.start = QDateTime(start, QTime(10, 30));
    m.end = QDateTime(end, QTime(10, 30));
    m.crew = crew;
    return m;
}

// The conflicts as the plain reading has them: every day of the period walked.
QStringList conflictsDayByDay(const Store& store, const Mission& m)
{
    // A slow but plain second reading of the rule, held against crewConflicts. Walking the people
    // on the outside fixes the order of the names and passes over crew ids that belong to no
    // person.
    QStringList names;
    for (const Person& p : store.people()) {
        if (!m.crew.contains(p.id))
            continue;
        for (const QDate& day : daysBetween(m.start.date(), m.end.date())) {
            // A day without an entry counts as available. Passing m.id leaves the mission itself
            // out of the bookings, so a stored mission does not clash with its own dates.
            if (p.days.value(dateKey(day), Availability::available) == Availability::unavailable
                || store.isBooked(p.id, day, m.id)) {
                names << p.name;
                // One bad day is enough; without the break a person would be named once for each
                // such day.
                break;
            }
        }
    }
    return names;
}

// Clicks a crew toggle found by name, so a second call unticks it. The separator is part of the
// match, so that a name which merely begins another one does not hit it. The click aims at the box
// near the left edge, because a QCheckBox ignores clicks beyond its box and text. A name with an
// ampersand would not match, as the toggle's text doubles it.
void tick(MissionEditor& editor, const QString& name)
{
    for (QCheckBox* toggle : editor.crewToggles()) {
        if (toggle->text().startsWith(name + QStringLiteral(" · ")))
            QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    }
}

} // namespace

class TestMissions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void conflicts_data();
    void conflicts();
    void conflictsFollowPeopleOrder();
    void farEndIsCheap();

    void editorLabelAndEnableRule();
    void editorTitleRule();
    void endFollowsStart();
    void openingWritesNothing();
    void tickingMovesToTheEnd();
    void toggleShowsAmpersand();
    void typedDates_data();
    void typedDates();
    void noPeopleHint();
    void savingExistingMissionDoesNotConflictWithItself();

    void listOrderAndCards();
    void longTitleWraps();
    void addThenCancel();
    void deletion();
    void deletionAnswers_data();
    void deletionAnswers();

private:
    TeamFixture m_fx;
    Person m_anna;
    Person m_bob;
};

// The French locale is needed for dates such as "12 mars 2024", and the Paris zone for the clock
// change of 31 March 2024. tzset makes the C library read the new TZ, so this has to come before
// the tests build their dates.
void TestMissions::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    qputenv("TZ", "Europe/Paris");
    tzset();
    applyTeamLook();
}

// Runs before each test and each data row. Anna comes before Bob in the stored list, and the tests
// rely on that order for names and toggles. Bob's second text is empty, which his toggle shows as
// "Bob · ".
void TestMissions::init()
{
    m_fx.setUp();
    m_anna = makePerson(QStringLiteral("Anna"), QStringLiteral("Son"));
    m_bob = makePerson(QStringLiteral("Bob"), QString());
    m_fx.store->setPeople({m_anna, m_bob});
}

void TestMissions::cleanup()
{
    m_fx.tearDown();
}

// Anna has one marked day, the 5th, or with "booked" another mission from the 1st to the 5th. Both
// ends of a period count as taken: starting on the 5th clashes, on the 6th it does not. A start
// day after the end day spans no days and gives no conflict.
void TestMissions::conflicts_data()
{
    QTest::addColumn<QString>("dayState"); // Anna's state on 2024-03-05
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("conflict");
    const QDate d4(2024, 3, 4), d5(2024, 3, 5), d6(2024, 3, 6);
    QTest::newRow("unavailable inside") << "unavailable" << d4 << d6 << true;
    QTest::newRow("unavailable on the one day") << "unavailable" << d5 << d5 << true;
    QTest::newRow("unavailable the day after") << "unavailable" << d4 << d4 << false;
    QTest::newRow("tentative") << "tentative" << d4 << d6 << false;
    QTest::newRow("not set") << "none" << d4 << d6 << false;
    QTest::newRow("start day after end day") << "unavailable" << d6 << d4 << false;
    QTest::newRow("booked by another mission") << "booked" << d5 << d6 << true;
    QTest::newRow("other mission ends the day before") << "booked" << d6 << d6 << false;
}

void TestMissions::conflicts()
{
    QFETCH(QString, dayState);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, conflict);
    m_fx.store->editPerson(m_anna.id, [&dayState](Person& p) {
        if (dayState == QLatin1String("unavailable"))
            p.days.insert(QStringLiteral("2024-03-05"), Availability::unavailable);
        if (dayState == QLatin1String("tentative"))
            p.days.insert(QStringLiteral("2024-03-05"), Availability::tentative);
    });
    if (dayState == QLatin1String("booked"))
        m_fx.store->setMissions({mission(QStringLiteral("Autre"), QDate(2024, 3, 1), QDate(2024, 3, 5), {m_anna.id})});
    // The random second id belongs to nobody in the store: the rule must pass over it without
    // reporting it.
    const Mission m = mission(QStringLiteral("Tournage"), start, end, {m_anna.id, QUuid::createUuid()});
    const QStringList expected = conflict ? QStringList{QStringLiteral("Anna")} : QStringList{};
    QCOMPARE(crewConflicts(m_fx.store->people(), m_fx.store->missions(), m), expected);
    QCOMPARE(conflictsDayByDay(*m_fx.store, m), expected);
}

void TestMissions::conflictsFollowPeopleOrder()
{
    m_fx.store->editPerson(m_anna.id, [](Person& p) { p.days.insert(QStringLiteral("2024-03-05"), Availability::unavailable); });
    m_fx.store->editPerson(m_bob.id, [](Person& p) { p.days.insert(QStringLiteral("2024-03-04"), Availability::unavailable); });
    // Bob is first in the crew and has the earlier day, so the expected order Anna, Bob can only
    // come from the people list.
    const Mission m = mission(QStringLiteral("Tournage"), QDate(2024, 3, 4), QDate(2024, 3, 5), {m_bob.id, m_anna.id});
    QCOMPARE(crewConflicts(m_fx.store->people(), m_fx.store->missions(), m),
             (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
}

void TestMissions::farEndIsCheap()
{
    // An end thousands of years away is compared by keys, not walked day by day.
    m_fx.store->editPerson(m_anna.id, [](Person& p) { p.days.insert(QStringLiteral("3024-01-01"), Availability::unavailable); });
    // The day-by-day reading is left out here, as it would walk about 2.9 million days. Year 9999
    // is the last with four digits, up to which keys like 3024-01-01 sort as text in date order.
    const Mission m = mission(QStringLiteral("Long"), QDate(2024, 3, 4), QDate(9999, 12, 31), {m_anna.id});
    QCOMPARE(crewConflicts(m_fx.store->people(), m_fx.store->missions(), m), QStringList{QStringLiteral("Anna")});
}

void TestMissions::editorLabelAndEnableRule()
{
    m_fx.store->editPerson(m_bob.id, [](Person& p) { p.days.insert(QStringLiteral("2024-03-05"), Availability::unavailable); });
    m_fx.store->editPerson(m_anna.id, [](Person& p) { p.days.insert(QStringLiteral("2024-03-05"), Availability::unavailable); });
    MissionEditor editor(*m_fx.store, mission(QStringLiteral("Tournage"), QDate(2024, 3, 4), QDate(2024, 3, 6)));
    editor.resize(560, 600);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(editor.saveButton()->isEnabled());
    QVERIFY(editor.conflictRow()->isHidden());

    tick(editor, QStringLiteral("Bob"));
    tick(editor, QStringLiteral("Anna"));
    QVERIFY(!editor.conflictRow()->isHidden());
    QCOMPARE(editor.conflictLabel()->text(),
             QStringLiteral("Conflit de disponibilité : Anna, Bob. Modifiez les dates ou l’équipe."));
    QVERIFY(!editor.saveButton()->isEnabled());

    tick(editor, QStringLiteral("Bob"));
    QCOMPARE(editor.conflictLabel()->text(),
             QStringLiteral("Conflit de disponibilité : Anna. Modifiez les dates ou l’équipe."));
    tick(editor, QStringLiteral("Anna"));
    QVERIFY(editor.conflictRow()->isHidden());
    QVERIFY(editor.saveButton()->isEnabled());

    // The planning changing meanwhile is followed too.
    tick(editor, QStringLiteral("Anna"));
    QVERIFY(!editor.saveButton()->isEnabled());
    // The change goes through the store, not the editor. The checks follow at once with no event
    // loop run between, so the editor must have recomputed by the time editPerson returns.
    m_fx.store->editPerson(m_anna.id, [](Person& p) { p.days.remove(QStringLiteral("2024-03-05")); });
    QVERIFY(editor.saveButton()->isEnabled());
    QVERIFY(editor.conflictRow()->isHidden());
}

void TestMissions::editorTitleRule()
{
    MissionEditor editor(*m_fx.store, mission(QString(), QDate(2024, 3, 4), QDate(2024, 3, 4)));
    QVERIFY(!editor.saveButton()->isEnabled());
    typeText(editor.titleField(), QStringLiteral("   "));
    QVERIFY(!editor.saveButton()->isEnabled());
    // typeText adds to what is there, so the field now holds three blanks and "Clip ". Blanks are
    // ignored in deciding whether there is a title, but kept when the mission is saved.
    typeText(editor.titleField(), QStringLiteral("Clip "));
    QVERIFY(editor.saveButton()->isEnabled());
    editor.saveButton()->click();
    QCOMPARE(m_fx.store->missions().size(), 1);
    QCOMPARE(m_fx.store->missions()[0].title, QStringLiteral("   Clip "));
    QCOMPARE(Store(m_fx.dir->path()).missions().size(), 1);
}

void TestMissions::endFollowsStart()
{
    Mission m = mission(QStringLiteral("Clip"), QDate(2024, 3, 4), QDate(2024, 3, 6));
    m.end = QDateTime(QDate(2024, 3, 6), QTime(18, 0));
    MissionEditor editor(*m_fx.store, m);
    // Later than the end: the end becomes the new start, same instant.
    editor.startPicker()->setDate(QDate(2024, 3, 10));
    // The picker changes the day and keeps 10:30. The end, 6 March 18:00, is now earlier, so it
    // takes the start's instant and loses its own 18:00.
    QCOMPARE(editor.workingCopy().start, QDateTime(QDate(2024, 3, 10), QTime(10, 30)));
    QCOMPARE(editor.workingCopy().end, editor.workingCopy().start);
    QCOMPARE(editor.endPicker()->date(), QDate(2024, 3, 10));
    QCOMPARE(editor.endPicker()->minimumDate(), QDate(2024, 3, 10));
    // Earlier: the end stays.
    editor.startPicker()->setDate(QDate(2024, 3, 1));
    QCOMPARE(editor.workingCopy().end, QDateTime(QDate(2024, 3, 10), QTime(10, 30)));
    QCOMPARE(editor.endPicker()->minimumDate(), QDate(2024, 3, 1));
    // The end's picker keeps the time of day; setting the end never moves the start.
    editor.endPicker()->setDate(QDate(2024, 3, 3));
    QCOMPARE(editor.workingCopy().end, QDateTime(QDate(2024, 3, 3), QTime(10, 30)));
    QCOMPARE(editor.workingCopy().start, QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
    // Across the clock change the time of day stays 10:30.
    editor.startPicker()->setDate(QDate(2024, 3, 31));
    // Paris moves to summer time that day: adding 30 × 24 hours to 1 March 10:30 would give 11:30,
    // so the day has to change on the calendar and not by elapsed time.
    QCOMPARE(editor.workingCopy().start.time(), QTime(10, 30));
}

void TestMissions::openingWritesNothing()
{
    // An end a few hours before the start on the same day: checked for that day,
    // not saveable, and not "repaired" by opening the sheet.
    Mission m = mission(QStringLiteral("Clip"), QDate(2024, 3, 5), QDate(2024, 3, 5));
    m.start = QDateTime(QDate(2024, 3, 5), QTime(15, 0));
    m.end = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    m.crew = {m_anna.id};
    m_fx.store->editPerson(m_anna.id, [](Person& p) { p.days.insert(QStringLiteral("2024-03-05"), Availability::unavailable); });
    MissionEditor editor(*m_fx.store, m);
    QCOMPARE(editor.workingCopy().start, m.start);
    QCOMPARE(editor.workingCopy().end, m.end);
    // The conflict rule looks at days, here from the 5th to the 5th, so Anna's mark counts even
    // though the end's time comes before the start's.
    QCOMPARE(editor.conflicts(), QStringList{QStringLiteral("Anna")});
    QVERIFY(!editor.saveButton()->isEnabled());

    // A stored end day before the start day: the end picker's minimum writes nothing either.
    Mission reversed = mission(QStringLiteral("Clip"), QDate(2024, 3, 8), QDate(2024, 3, 2));
    MissionEditor second(*m_fx.store, reversed);
    // A QDateEdit moves its date up when its minimum is set later, here from the 2nd to the 8th.
    // That move must not reach the working copy, or merely opening the sheet would change the
    // mission's end.
    QCOMPARE(second.workingCopy().end, reversed.end);
    QVERIFY(!second.saveButton()->isEnabled());
    second.startPicker()->setDate(QDate(2024, 3, 9));
    QCOMPARE(second.workingCopy().end, second.workingCopy().start);
    QVERIFY(second.saveButton()->isEnabled());
}

void TestMissions::tickingMovesToTheEnd()
{
    MissionEditor editor(*m_fx.store, mission(QStringLiteral("Clip"), QDate(2024, 3, 4), QDate(2024, 3, 4)));
    editor.resize(560, 600);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.crewToggles().size(), 2);
    QCOMPARE(editor.crewToggles()[1]->text(), QStringLiteral("Bob · "));
    tick(editor, QStringLiteral("Anna"));
    tick(editor, QStringLiteral("Bob"));
    tick(editor, QStringLiteral("Anna"));
    tick(editor, QStringLiteral("Anna"));
    // The crew keeps the order of ticking: Anna, then Bob; unticking removes Anna and leaves Bob;
    // ticking her again puts her last.
    QCOMPARE(editor.workingCopy().crew, (QList<QUuid>{m_bob.id, m_anna.id}));
}

void TestMissions::toggleShowsAmpersand()
{
    const Person duo = makePerson(QStringLiteral("Laurel & Hardy"), QStringLiteral("Son & lumière"));
    m_fx.store->setPeople({duo});
    const Mission clip = mission(QStringLiteral("Clip & Co"), QDate(2024, 3, 4), QDate(2024, 3, 4), {duo.id});
    MissionEditor editor(*m_fx.store, clip);
    QCOMPARE(editor.crewToggles().size(), 1);
    QCheckBox* toggle = editor.crewToggles()[0];
    // No letter of the name becomes a keyboard shortcut, and both ampersands show.
    QVERIFY(QKeySequence::mnemonic(toggle->text()).isEmpty());
    QCOMPARE(shownText(toggle), QStringLiteral("Laurel & Hardy · Son & lumière"));

    // The list's card shows the title and the crew as they are written.
    m_fx.store->setMissions({clip});
    MissionsView view(*m_fx.store);
    QStringList shown;
    for (QWidget* widget : view.cards().value(0)->findChildren<QWidget*>())
        shown << shownText(widget);
    QVERIFY2(shown.contains(QStringLiteral("Clip & Co")), qPrintable(shown.join(u'|')));
    QVERIFY2(shown.contains(QStringLiteral("Laurel & Hardy")), qPrintable(shown.join(u'|')));
}

void TestMissions::typedDates_data()
{
    QTest::addColumn<bool>("intoStart");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("refused");
    QTest::newRow("end") << false << "10/03/2024" << QDate(2024, 3, 4) << QDate(2024, 3, 10) << false;
    QTest::newRow("end without slashes") << false << "08032024" << QDate(2024, 3, 4) << QDate(2024, 3, 8) << false;
    QTest::newRow("end before the start") << false << "01/03/2024" << QDate(2024, 3, 4) << QDate(2024, 3, 6) << true;
    QTest::newRow("start past the end") << true << "12/03/2024" << QDate(2024, 3, 12) << QDate(2024, 3, 12) << false;
    QTest::newRow("start on a leap day") << true << "29/02/2024" << QDate(2024, 2, 29) << QDate(2024, 3, 6) << false;
}

// "Début" and "Fin" typed as a user does: the working copy holds the typed
// day at the time of day it had.
void TestMissions::typedDates()
{
    QFETCH(bool, intoStart);
    QFETCH(QString, typed);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, refused);
    MissionEditor editor(*m_fx.store, mission(QStringLiteral("Clip"), QDate(2024, 3, 4), QDate(2024, 3, 6)));
    editor.show();
    QApplication::setActiveWindow(&editor);
    DateField* field = intoStart ? editor.startPicker() : editor.endPicker();
    QVERIFY(typeIntoSection(field, QDateTimeEdit::DaySection, typed));
    QCOMPARE(editor.workingCopy().start, QDateTime(start, QTime(10, 30)));
    QCOMPARE(editor.workingCopy().end, QDateTime(end, QTime(10, 30)));
    QCOMPARE(field->toolTip().isEmpty(), !refused);
}

void TestMissions::noPeopleHint()
{
    const QUuid stranger = QUuid::createUuid();
    m_fx.store->setPeople({});
    MissionEditor editor(*m_fx.store, mission(QStringLiteral("Clip"), QDate(2024, 3, 4), QDate(2024, 3, 4), {stranger}));
    QVERIFY(!editor.noPeopleHint()->isHidden());
    QVERIFY(editor.crewToggles().isEmpty());
    QVERIFY(editor.conflictRow()->isHidden());
    editor.saveButton()->click();
    // An id with no person behind it raises no conflict and survives the save: the editor must not
    // drop crew members just because it has no toggle for them.
    QCOMPARE(m_fx.store->missions()[0].crew, QList<QUuid>{stranger});
}

void TestMissions::savingExistingMissionDoesNotConflictWithItself()
{
    const Mission stored = mission(QStringLiteral("Clip"), QDate(2024, 3, 4), QDate(2024, 3, 6), {m_anna.id});
    const Mission other = mission(QStringLiteral("Autre"), QDate(2024, 3, 6), QDate(2024, 3, 8), {m_bob.id});
    m_fx.store->setMissions({stored, other});
    MissionsView view(*m_fx.store);
    // The editor gets the stored mission with its id. By that id the store's own copy is left out
    // of Anna's bookings from the 4th to the 6th, and saving replaces it in place, so the count
    // stays at 2.
    view.openEditor(m_fx.store->missions()[0]);
    MissionEditor* editor = view.editor();
    QVERIFY(editor->conflicts().isEmpty());
    QVERIFY(editor->saveButton()->isEnabled());
    // Bob is booked on the 6th by the other mission.
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    tick(*editor, QStringLiteral("Bob"));
    QCOMPARE(editor->conflicts(), QStringList{QStringLiteral("Bob")});
    tick(*editor, QStringLiteral("Bob"));
    editor->titleField()->selectAll();
    typeText(editor->titleField(), QStringLiteral("Clip final"));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // Waits with the event loop running, since the editor may go away only after the click has
    // returned. The editor pointer must not be used from here on.
    QTRY_VERIFY(!view.editor());
    QCOMPARE(m_fx.store->missions().size(), 2);
    QCOMPARE(m_fx.store->missions()[0].title, QStringLiteral("Clip final"));
}

void TestMissions::listOrderAndCards()
{
    const Mission later = mission(QStringLiteral("Plus tard"), QDate(2024, 5, 1), QDate(2024, 5, 2), {});
    Mission first = mission(QStringLiteral("Premier"), QDate(2024, 3, 12), QDate(2024, 3, 14), {m_bob.id, m_anna.id});
    first.location = QStringLiteral("Lyon");
    first.notes = QStringLiteral("Prévoir la régie");
    const Mission sameStart = mission(QStringLiteral("Même début"), QDate(2024, 3, 12), QDate(2024, 3, 12),
                                      {QUuid::createUuid()});
    m_fx.store->setMissions({later, first, sameStart});
    MissionsView view(*m_fx.store);
    QVERIFY(view.emptyPanel()->isHidden());
    QStringList titles;
    for (const MissionCard* card : view.cards())
        titles << card->mission().title;
    // Sorted by start; the two missions starting on 12 March keep their stored order.
    QCOMPARE(titles, (QStringList{QStringLiteral("Premier"), QStringLiteral("Même début"), QStringLiteral("Plus tard")}));
    QCOMPARE(m_fx.store->missions()[0].title, QStringLiteral("Plus tard")); // stored order untouched

    const MissionCard* card = view.cards()[0];
    QCOMPARE(MissionCard::datesText(card->mission()), QStringLiteral("12 mars 2024 → 14 mars 2024"));
    QCOMPARE(card->crewLabel()->text(), QStringLiteral("Anna, Bob"));
    QCOMPARE(card->locationLabel()->text(), QStringLiteral("Lyon"));
    QCOMPARE(card->notesLabel()->text(), QStringLiteral("Prévoir la régie"));
    // The crew text has three cases: known people are named in the order of the people list, a
    // crew whose ids nobody has gives an empty text, and only a crew without ids shows "Équipe à
    // constituer".
    QCOMPARE(view.cards()[1]->crewLabel()->text(), QString());
    QVERIFY(!view.cards()[1]->locationLabel());
    QVERIFY(!view.cards()[1]->notesLabel());
    QCOMPARE(view.cards()[2]->crewLabel()->text(), QStringLiteral("Équipe à constituer"));
}

void TestMissions::longTitleWraps()
{
    m_fx.store->setMissions({mission(QStringLiteral("Tournage du long métrage « Les Heures claires » en Bretagne"),
                                     QDate(2024, 3, 4), QDate(2024, 3, 8))});
    MissionsView view(*m_fx.store);
    view.resize(420, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    MissionCard* card = view.cards()[0];
    QVERIFY(card->mapTo(&view, QPoint(card->width(), 0)).x() <= view.width() - 24);
    for (const QLabel* label : card->findChildren<QLabel*>()) {
        // The first check keeps the label's right edge inside the card, the second makes sure it
        // is not squeezed below the width its text needs. A long title that did not wrap could not
        // meet both at a view width of 420.
        QVERIFY2(label->geometry().right() < card->width() - 22, qPrintable(label->text()));
        QVERIFY2(label->minimumSizeHint().width() <= label->width(), qPrintable(label->text()));
    }
}

void TestMissions::addThenCancel()
{
    MissionsView view(*m_fx.store);
    QVERIFY(!view.emptyPanel()->isHidden());
    QCOMPARE(view.emptyPanel()->title(), QStringLiteral("Préparez la prochaine mission"));
    QTest::mouseClick(view.addButton(), Qt::LeftButton);
    QVERIFY(view.editor());
    QCOMPARE(view.editor()->workingCopy().start, view.editor()->workingCopy().end);
    typeText(view.editor()->titleField(), QStringLiteral("Clip"));
    QTest::mouseClick(view.editor()->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!view.editor());
    QVERIFY(m_fx.store->missions().isEmpty());
}

void TestMissions::deletion()
{
    m_fx.store->setMissions({mission(QStringLiteral("Clip"), QDate(2024, 3, 4), QDate(2024, 3, 4), {m_anna.id})});
    QVERIFY(m_fx.store->save());
    const QByteArray before = fileBytes(m_fx.store->url());
    MissionsView view(*m_fx.store);
    // Looks up the first card on each call, since a change in the store may replace the cards. The
    // answer has to be queued beforehand, because the question is asked and answered within the
    // call.
    const auto deleteFirst = [&view] { triggerMenuEntry(view.cards()[0]->menuButton(), QStringLiteral("Supprimer")); };
    m_fx.dialogs->answers.enqueue(0);
    deleteFirst();
    QCOMPARE(m_fx.dialogs->asked[0].title, QStringLiteral("Supprimer cette mission ?"));
    QCOMPARE(m_fx.dialogs->asked[0].text, QStringLiteral("Les collaborateurs seront libérés de cette affectation."));
    QCOMPARE(m_fx.store->missions().size(), 1);
    // Answer 0 declines and 1 confirms. Declining must not save at all, so the file is compared
    // byte for byte.
    QCOMPARE(fileBytes(m_fx.store->url()), before);
    m_fx.dialogs->answers.enqueue(1);
    deleteFirst();
    QVERIFY(m_fx.store->missions().isEmpty());
    // One save: the backup is the file as it was before the deletion.
    QCOMPARE(fileBytes(m_fx.store->backupPath()), before);
    QVERIFY(Store(m_fx.dir->path()).missions().isEmpty());
    QCOMPARE(m_fx.store->people().size(), 2);
    QVERIFY(!view.emptyPanel()->isHidden());
}

void TestMissions::deletionAnswers_data()
{
    addDeletionAnswerRows();
}

void TestMissions::deletionAnswers()
{
    // Both columns come from addDeletionAnswerRows(). QFETCH finds a column by its name and checks
    // its type, so these two declarations must agree with the ones made there.
    QFETCH(AlertAnswer, answer);
    QFETCH(bool, deletes);
    m_fx.store->setMissions({mission(QStringLiteral("Clip"), QDate(2024, 3, 4), QDate(2024, 3, 4), {m_anna.id})});
    QVERIFY(m_fx.store->save());
    MissionsView view(*m_fx.store);
    QCOMPARE(deleteFirstCardAnswering(m_fx, view, answer), std::optional<bool>(deletes));
    // Counted in a store freshly read from disk, so an answer that deletes must also have been
    // saved, and one that does not must have left the mission in the file.
    QCOMPARE(Store(m_fx.dir->path()).missions().size(), deletes ? 0 : 1);
}

QTEST_MAIN(TestMissions)
#include "TestMissions.moc"
