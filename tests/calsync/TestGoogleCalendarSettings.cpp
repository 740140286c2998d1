#include "SyncFixture.h"

#include "ui/KorTheme.h"
#include "ui/Typography.h"
#include "calsync/GoogleCalendarConnection.h"
#include "calsync/GoogleCalendarSettings.h"
#include "ui/PersonPickerRow.h"
#include "calsync/SyncPreferences.h"
#include "model/Store.h"
#include "platform/MemoryCalendarStore.h"
#include "ui/DateField.h"

#include "support/ShownText.h"
#include "support/TypingInFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace {

// Id of the writable Google calendar of the rig. In the picker it is row 1, "Google · Planning",
// after the placeholder in row 0 and before "iCloud · Perso" in row 2, although the iCloud
// calendar is added first.
const QString calId = u"google/planning"_s;

// A planning with three collaborators, a memory calendar store with two writable
// calendars and one read-only, and the page over them.
class PageRig
{
public:
    // With access false the store stays at NotDetermined, the state before the user has been
    // asked. people takes that many names from the front of the list, so it must lie between 0 and
    // 3. The names are not in alphabetical order, which lets the tests tell planning order from
    // sorted order.
    explicit PageRig(bool access = true, int people = 3) : store(dir.path())
    {
        memory.setAccessStatus(access ? CalendarAccessStatus::FullAccess : CalendarAccessStatus::NotDetermined);
        memory.addCalendar({u"icloud/perso"_s, u"Perso"_s, u"iCloud"_s, true});
        memory.addCalendar({calId, u"Planning"_s, u"Google"_s, true});
        // The false flag makes this one read-only. It must stay out of the picker: the connection
        // lists 2 of the 3 calendars.
        memory.addCalendar({u"google/feries"_s, u"Jours fériés"_s, u"Google"_s, false});
        const QStringList names{u"Zoé Roux"_s, u"Adam Petit"_s, u"Marc Leroy"_s};
        for (int i = 0; i < people; ++i)
            store.upsertPerson(person(names.at(i)));
        connection = std::make_unique<GoogleCalendarConnection>(memory);
        page = std::make_unique<GoogleCalendarSettings>(store, *connection);
        page->setPalette(KorTheme::darkPalette(KorTheme::blue()));
        page->resize(700, 610);
    }

    // QVERIFY2 leaves its function with a bare return, which does not compile in a function that
    // returns a pointer, hence the lambda. On a missing widget the failure is recorded, but the
    // test goes on and the caller receives null.
    template <typename T> T* find(const QString& name) const
    {
        T* widget = page->findChild<T*>(name);
        [&] { QVERIFY2(widget, qPrintable(name)); }();
        return widget;
    }
    QComboBox* personPicker() const { return find<QComboBox>(u"personPicker"_s); }
    QComboBox* calendarPicker() const { return find<QComboBox>(u"calendarPicker"_s); }
    QPushButton* syncButton() const { return find<QPushButton>(u"syncButton"_s); }
    QPushButton* unlinkButton() const { return find<QPushButton>(u"unlinkButton"_s); }
    // isVisible() is true only if the parents are shown too, so before show() this answers false
    // for every widget of the page.
    bool shown(const QString& name) const { return find<QWidget>(name)->isVisible(); }
    QStringList rows(QComboBox* picker) const
    {
        QStringList texts;
        for (int i = 0; i < picker->count(); ++i)
            texts.append(picker->itemText(i));
        return texts;
    }
    const Person& personAt(int index) const { return store.people().at(index); }
    // QComboBox emits activated for a user's choice, not for setCurrentIndex(), so the signal is
    // sent by hand to act as a user would. It is sent even if the index was already current.
    void pick(QComboBox* picker, int index) const
    {
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }
    // Showing is also what makes the page list the calendars once access is granted, so links and
    // calendars meant to be there at opening are set before this call.
    void show()
    {
        page->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(page.get())); }();
    }
    // The page as the window shows it, and its whole scrolled content beside.
    void shoot(const QString& name) const
    {
        QDir().mkpath(u"/tmp/shots"_s);
        // Rows shown or hidden a moment ago settle over more than one pass of events.
        QTest::qWait(50);
        [&] {
            // The first picture is clipped to the page's size; the second grabs the widget inside
            // the scroll area, which has the full height of the content.
            QVERIFY(page->grab().save(u"/tmp/shots/"_s + name + u".png"_s));
            auto* scroll = page->findChild<QScrollArea*>();
            QVERIFY(scroll && scroll->widget());
            QVERIFY(scroll->widget()->grab().save(u"/tmp/shots/"_s + name + u"-full.png"_s));
        }();
    }

    // The order of these members matters. They are built from top to bottom: the directory must
    // exist before the store opens its path. They are destroyed from bottom to top: the page goes
    // before the connection and stores it works on, and the preferences object outlives them all.
    PrivatePreferences preferences;
    QTemporaryDir dir;
    Store store;
    MemoryCalendarStore memory;
    std::unique_ptr<GoogleCalendarConnection> connection;
    std::unique_ptr<GoogleCalendarSettings> page;
};

} // namespace

class TestGoogleCalendarSettings : public QObject
{
    Q_OBJECT

private slots:
    // Sets time zone, style, font and palette once, before any widget exists, so that all pages
    // are built and grabbed with the same look. QApplication takes ownership of the style.
    void initTestCase()
    {
        useParisTime();
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        loadRoundedFont();
        QApplication::setFont(textStyleFont(TextStyle::body));
        QApplication::setPalette(KorTheme::darkPalette(KorTheme::blue()));
    }

    // The row keeps the name exactly as typed, spaces included, and the person is found again by
    // the id the row carries, not by its text. Two collaborators with the same name therefore stay
    // distinct.
    void personPickerRowCarriesTheID()
    {
        Person p = person(u"  Zoé "_s);
        const PickerRow row = personPickerRow(p);
        QCOMPARE(row.text, u"  Zoé "_s);
        QComboBox picker;
        addPickerRow(picker, row);
        QCOMPARE(pickedPersonID(picker, 0), std::optional(p.id));
        // A row added without an id, such as a "none" entry, gives no person rather than a null
        // id.
        picker.addItem(u"Aucun"_s);
        QCOMPARE(pickedPersonID(picker, 1), std::nullopt);
    }

    // The period runs from the first of the current month to the last day of the second month
    // after it. On 15 May that is 1 May to 31 July: three months after 1 May is 1 August, less one
    // day.
    void initialPeriod()
    {
        PageRig rig;
        const QDate today = QDate::currentDate();
        QCOMPARE(rig.page->start(), QDate(today.year(), today.month(), 1));
        QCOMPARE(rig.page->end(), rig.page->start().addMonths(3).addDays(-1));
        QVERIFY(!rig.page->preferGoogle());
    }

    // The settings window builds the page when it opens: until the page is shown and
    // the user acts, no access is asked for and no calendar is read.
    void creationAsksAndReadsNothing()
    {
        PageRig undecided(false);
        // Lets anything the constructor may have queued run, so that a deferred request would be
        // caught as well as an immediate one.
        QCoreApplication::processEvents();
        QCOMPARE(undecided.memory.accessStatus(), CalendarAccessStatus::NotDetermined);
        QVERIFY(!undecided.connection->working());
        QVERIFY(!undecided.connection->message());

        // Even with access granted and a link stored, the list stays empty until the page is
        // shown.
        PageRig rig;
        rig.connection->setLink(calId, rig.personAt(0).id);
        QCoreApplication::processEvents();
        QVERIFY(rig.connection->calendars().isEmpty());
        QCOMPARE(rig.rows(rig.calendarPicker()), QStringList{u"Choisir un agenda"_s});
        rig.show();
        QCOMPARE(rig.connection->calendars().size(), 2);
        QCOMPARE(rig.memory.fetchCount(), 0); // showing lists calendars, it reads no event
        QVERIFY(!rig.connection->message());
    }

    // Without a choice, the page shows and acts on the first collaborator, in the
    // planning's own order.
    void firstCollaboratorByDefault()
    {
        PageRig rig;
        rig.connection->setLink(calId, rig.personAt(0).id);
        rig.show();
        QCOMPARE(rig.rows(rig.personPicker()), (QStringList{u"Zoé Roux"_s, u"Adam Petit"_s, u"Marc Leroy"_s}));
        QCOMPARE(rig.personPicker()->currentText(), u"Zoé Roux"_s);
        QCOMPARE(rig.rows(rig.calendarPicker()),
                 (QStringList{u"Choisir un agenda"_s, u"Google · Planning"_s, u"iCloud · Perso"_s}));
        QCOMPARE(rig.calendarPicker()->currentText(), u"Google · Planning"_s);
        QVERIFY(rig.unlinkButton()->isVisible());
        QVERIFY(rig.syncButton()->isEnabled());

        rig.pick(rig.personPicker(), 1); // Adam, never linked
        QCOMPARE(rig.calendarPicker()->currentText(), u"Choisir un agenda"_s);
        QVERIFY(!rig.unlinkButton()->isVisible());
        QVERIFY(!rig.syncButton()->isEnabled());

        // The chosen collaborator deleted elsewhere: back to the first one left.
        QList<Person> people = rig.store.people();
        // The higher index goes first: removing index 0 first would shift Marc to index 1 and
        // delete him instead of Adam. Zoé goes as well, so the page cannot simply return to the
        // person it began with.
        people.removeAt(1);
        people.removeAt(0);
        rig.store.setPeople(people);
        QCOMPARE(rig.personPicker()->currentText(), u"Marc Leroy"_s);
        QCOMPARE(rig.page->selectedPerson()->name, u"Marc Leroy"_s);
    }

    // With nobody in the planning a note takes the place of the controls. Adding a person to the
    // store brings them back while the page is open, with that person selected.
    void withoutCollaborators()
    {
        PageRig rig(true, 0);
        rig.show();
        QVERIFY(rig.shown(u"noPeople"_s));
        for (const QString& name : {u"personPicker"_s, u"calendarPicker"_s, u"startDate"_s, u"syncButton"_s,
                                    u"unlinkButton"_s, u"preferGoogle"_s})
            QVERIFY2(!rig.shown(name), qPrintable(name));
        rig.shoot(u"google-agenda-0-no-collaborator"_s);
        rig.store.upsertPerson(person(u"Nina"_s));
        QVERIFY(!rig.shown(u"noPeople"_s));
        QCOMPARE(rig.personPicker()->currentText(), u"Nina"_s);
    }

    // Moving the start past the end drags the end along, and the start is also the end's minimum.
    // With an old end of 31 July, a start of 10 August moves the end to 10 August; a start of 21
    // June then leaves it there.
    void periodPickers()
    {
        PageRig rig;
        rig.show();
        auto* start = rig.find<QDateEdit>(u"startDate"_s);
        auto* end = rig.find<QDateEdit>(u"endDate"_s);
        const QDate oldEnd = rig.page->end();
        start->setDate(oldEnd.addDays(10));
        QCOMPARE(rig.page->end(), oldEnd.addDays(10)); // "Au" follows "Du"
        QCOMPARE(end->date(), oldEnd.addDays(10));
        QCOMPARE(end->minimumDate(), oldEnd.addDays(10));
        start->setDate(oldEnd.addDays(-40));
        QCOMPARE(rig.page->end(), oldEnd.addDays(10)); // an earlier start leaves the end alone
        // The date edit clamps to its minimum: 50 days before the old end is asked for, but the
        // start 40 days before it is what the page gets.
        end->setDate(oldEnd.addDays(-50)); // not offered
        QCOMPARE(rig.page->end(), oldEnd.addDays(-40));
    }

    void typedPeriod_data()
    {
        QTest::addColumn<bool>("intoStart");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("shown");
        const QDate opened(2027, 2, 8);
        QTest::newRow("end next month") << false << u"03/03/2027"_s << opened << QDate(2027, 3, 3) << u"3 mars 2027"_s;
        QTest::newRow("end without slashes")
            << false << u"07032027"_s << opened << QDate(2027, 3, 7) << u"7 mars 2027"_s;
        QTest::newRow("end before the start") << false << u"01/02/2027"_s << opened << opened << u"8 févr. 2027"_s;
        QTest::newRow("start past the end")
            << true << u"10/02/2027"_s << QDate(2027, 2, 10) << QDate(2027, 2, 10) << u"10 févr. 2027"_s;
    }

    // "Du" and "Au" typed in the short form as a user does, whatever the fields show.
    void typedPeriod()
    {
        QFETCH(bool, intoStart);
        QFETCH(QString, typed);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, shown);
        PageRig rig;
        rig.show();
        QApplication::setActiveWindow(rig.page.get());
        auto* startField = rig.find<DateField>(u"startDate"_s);
        auto* endField = rig.find<DateField>(u"endDate"_s);
        startField->setDate(QDate(2027, 2, 8));
        endField->setDate(QDate(2027, 2, 8));
        DateField* field = intoStart ? startField : endField;
        QVERIFY(typeIntoSection(field, QDateTimeEdit::DaySection, typed));
        QCOMPARE(rig.page->start(), start);
        QCOMPARE(rig.page->end(), end);
        QCOMPARE(field->text(), shown);
        QCOMPARE(field->toolTip().isEmpty(), end != QDate(2027, 2, 8) || intoStart);
    }

    // Names holding "&" show as they are written in the pickers.
    void ampersandsShowAsTyped()
    {
        PageRig rig;
        rig.memory.addCalendar({u"google/famille"_s, u"Famille & amis"_s, u"Google"_s, true});
        Person duo = person(u"Laurel & Hardy"_s);
        rig.store.upsertPerson(duo);
        rig.connection->setLink(u"google/famille"_s, duo.id);
        rig.show();
        rig.pick(rig.personPicker(), rig.personPicker()->findText(u"Laurel & Hardy"_s));
        QCOMPARE(shownText(rig.personPicker()), u"Laurel & Hardy"_s);
        QCOMPARE(shownText(rig.calendarPicker()), u"Google · Famille & amis"_s);
    }

    void preferGoogleNote()
    {
        PageRig rig;
        rig.show();
        QVERIFY(!rig.shown(u"conflictNote"_s));
        rig.find<QCheckBox>(u"preferGoogle"_s)->click();
        QVERIFY(rig.page->preferGoogle());
        QVERIFY(rig.shown(u"conflictNote"_s));
        rig.find<QCheckBox>(u"preferGoogle"_s)->click();
        QVERIFY(!rig.shown(u"conflictNote"_s));
    }

    void choosingAndUnlinking()
    {
        PageRig rig;
        rig.show();
        const QUuid zoe = rig.personAt(0).id;
        // Row 2 is "iCloud · Perso". The choice must reach both the connection and the saved
        // links, where the key is the person's id as text.
        rig.pick(rig.calendarPicker(), 2);
        QCOMPARE(rig.connection->calendarID(zoe), u"icloud/perso"_s);
        QCOMPARE(SyncPreferences::links().value(uuidString(zoe)), u"icloud/perso"_s);
        QVERIFY(rig.syncButton()->isEnabled());
        QVERIFY(rig.unlinkButton()->isVisible());

        // The end lies a month before the start, so the period holds no day.
        rig.connection->sync(zoe, rig.store, QDate(2025, 6, 1), QDate(2025, 5, 1), false); // leaves a message
        QVERIFY(rig.shown(u"resultText"_s));
        rig.pick(rig.calendarPicker(), 0); // "Choisir un agenda" unlinks and clears the message
        QCOMPARE(rig.connection->calendarID(zoe), QString());
        QVERIFY(!rig.shown(u"resultText"_s));
        QVERIFY(!rig.unlinkButton()->isVisible());
        QVERIFY(!rig.syncButton()->isEnabled());

        // The link is set on the connection, not through the page. The button acts on the person
        // shown, still Zoé.
        rig.connection->setLink(calId, zoe);
        rig.unlinkButton()->click();
        QCOMPARE(rig.connection->calendarID(zoe), QString());
    }

    // Two collaborators on one calendar would import each other's days: the page says
    // so beside the link, for whichever of them is shown, until one is linked elsewhere.
    void sharedCalendarNote()
    {
        PageRig rig;
        const QUuid zoe = rig.personAt(0).id;
        const QUuid adam = rig.personAt(1).id;
        const QUuid marc = rig.personAt(2).id;
        rig.connection->setLink(calId, zoe);
        rig.show();
        QVERIFY(!rig.shown(u"sharedCalendarNote"_s));

        // Zoé is the one shown, so the note appears because of a link made for somebody else, and
        // it names Marc but not Zoé.
        rig.connection->setLink(calId, marc);
        QVERIFY(rig.shown(u"sharedCalendarNote"_s));
        QCOMPARE(rig.find<QLabel>(u"sharedCalendarNote"_s)->text(),
                 u"Cet agenda est aussi lié à « Marc Leroy » : la synchronisation est refusée tant que chaque "
                 u"collaborateur n’a pas son propre agenda."_s);
        rig.pick(rig.personPicker(), 1); // Adam, not linked
        QVERIFY(!rig.shown(u"sharedCalendarNote"_s));
        rig.pick(rig.calendarPicker(), 1); // Adam on the same calendar as both others
        QCOMPARE(rig.connection->calendarID(adam), calId);
        // The note lists all the others on the calendar and leaves out Adam, the person shown.
        QVERIFY(rig.find<QLabel>(u"sharedCalendarNote"_s)->text().startsWith(
            u"Cet agenda est aussi lié à « Zoé Roux », « Marc Leroy » : "_s));
        rig.shoot(u"google-agenda-4-shared-calendar"_s);

        rig.pick(rig.calendarPicker(), 2); // Adam moves to his own calendar
        QVERIFY(!rig.shown(u"sharedCalendarNote"_s));
        rig.pick(rig.personPicker(), 0);
        QVERIFY(rig.find<QLabel>(u"sharedCalendarNote"_s)->text().contains(u"« Marc Leroy »"_s));
        // A rename in the store must refresh the note at once, without a new choice in the picker.
        rig.store.editPerson(marc, [](Person& p) { p.name = u"Marc Lenoir"_s; });
        QVERIFY(rig.find<QLabel>(u"sharedCalendarNote"_s)->text().contains(u"« Marc Lenoir »"_s));
        // An empty calendar id removes the link. With Marc gone and Adam on another calendar, Zoé
        // is alone again.
        rig.connection->setLink(QString(), marc);
        QVERIFY(!rig.shown(u"sharedCalendarNote"_s));
    }

    // A link whose calendar is not in the list is kept. The picker shows no row at all, not the
    // placeholder, since that would read as "not linked"; the user can still unlink or sync.
    void linkToAnUnlistedCalendar()
    {
        PageRig rig;
        rig.connection->setLink(u"gone/calendar"_s, rig.personAt(0).id);
        rig.show();
        QCOMPARE(rig.calendarPicker()->currentIndex(), -1);
        QVERIFY(rig.unlinkButton()->isVisible());
        QVERIFY(rig.syncButton()->isEnabled());
    }

    void accessRequest()
    {
        PageRig rig(false);
        rig.connection->setLink(calId, rig.personAt(0).id);
        bool asked = false;
        // Stands in for the system's access prompt: it runs while the request is pending, and its
        // return value is the user's answer.
        rig.memory.setAccessQuestion([&](const QString&) {
            asked = true;
            // The page shows the request under way meanwhile.
            [&] {
                // The inner lambda returns nothing, as QVERIFY needs; the outer one has to return
                // a bool.
                QVERIFY(rig.shown(u"progress"_s));
                QVERIFY(!rig.find<QPushButton>(u"accessButton"_s)->isEnabled());
                QVERIFY(!rig.syncButton()->isEnabled());
            }();
            return true;
        });
        rig.show();
        QVERIFY(rig.shown(u"accessButton"_s));
        QVERIFY(!rig.shown(u"refreshButton"_s));
        QCOMPARE(rig.rows(rig.calendarPicker()), QStringList{u"Choisir un agenda"_s});
        QVERIFY(!rig.syncButton()->isEnabled());
        QVERIFY(rig.unlinkButton()->isVisible()); // the stored link still shows
        rig.shoot(u"google-agenda-1-before-access"_s);

        rig.find<QPushButton>(u"accessButton"_s)->click();
        QVERIFY(!asked); // the click returns first
        // The request runs from the event loop after the click, so the test waits for the prompt
        // and then for the connection to finish. Granting access must then list the calendars and
        // select the linked one with no further click.
        QTRY_VERIFY(asked);
        QTRY_VERIFY(!rig.connection->working());
        QVERIFY(!rig.shown(u"progress"_s));
        QVERIFY(rig.shown(u"refreshButton"_s));
        QVERIFY(!rig.shown(u"accessButton"_s));
        QCOMPARE(rig.calendarPicker()->currentText(), u"Google · Planning"_s);
        QVERIFY(rig.syncButton()->isEnabled());
        rig.shoot(u"google-agenda-2-linked"_s);
    }

    // A calendar added before opening is found by show() itself; one added while the page is open
    // is looked for after a click on refresh.
    void openingRefreshesTheList()
    {
        PageRig rig;
        rig.memory.addCalendar({u"google/travail"_s, u"Travail"_s, u"Google"_s, true});
        rig.show();
        QVERIFY(rig.rows(rig.calendarPicker()).contains(u"Google · Travail"_s));
        rig.memory.addCalendar({u"google/tournages"_s, u"Tournages"_s, u"Google"_s, true});
        rig.find<QPushButton>(u"refreshButton"_s)->click();
        QVERIFY(rig.rows(rig.calendarPicker()).contains(u"Google · Tournages"_s));
    }

    void runFromThePage()
    {
        PageRig rig;
        const Person& zoe = rig.personAt(0);
        rig.connection->setLink(calId, zoe.id);
        // Days are counted from the page's start so that they fall inside the period in whatever
        // month the test runs. The calendar has no event yet, so the first run sends these two
        // days and imports none.
        rig.store.editPerson(zoe.id, [&](Person& p) {
            syncValue(Availability::available).apply(p, rig.page->start().addDays(3));
            syncValue(Availability::tentative, u"Arte"_s).apply(p, rig.page->start().addDays(5));
        });
        rig.show();
        QVERIFY(!rig.shown(u"lastSync"_s));
        rig.syncButton()->click();
        QCOMPARE(rig.find<QLabel>(u"resultText"_s)->text(), u"0 dates importées · 2 dates envoyées."_s);
        QVERIFY(rig.shown(u"lastSync"_s));
        QVERIFY(rig.find<QLabel>(u"lastSync"_s)->text().startsWith(u"Dernière synchronisation : "_s));

        // Both sides change the same day, and the planning makes a day available over
        // someone else's event.
        const QDate clash = rig.page->start().addDays(5);
        const QDate busy = rig.page->start().addDays(8);
        // The loop works on a copy of each event, so the new title reaches the store through
        // addEvent.
        for (CalendarEvent e : rig.memory.committedEvents()) {
            if (e.start.date() == clash) {
                e.title = u"Tournage Canal+"_s;
                rig.memory.addEvent(e);
            }
        }
        rig.memory.addEvent(foreignEvent(u"Dentiste"_s, at(busy, 9), at(busy, 10)));
        // On the first day the planning turns tentative into unavailable while the calendar
        // changed the title; on the second it says available where the calendar is busy. Neither
        // side may win, so both counts are 0 and both days are listed.
        rig.store.editPerson(zoe.id, [&](Person& p) {
            syncValue(Availability::unavailable, u"Arte"_s).apply(p, clash);
            syncValue(Availability::available).apply(p, busy);
        });
        rig.syncButton()->click();
        const QLocale locale;
        // A short month name can end with a dot of its own. In French, "6 janv., 9 janv." takes
        // just a space before the next sentence, while "6 juin, 9 juin" takes a full stop and a
        // space.
        const QString days = locale.toString(clash, u"d MMM"_s) + u", "_s + locale.toString(busy, u"d MMM"_s);
        QCOMPARE(rig.find<QLabel>(u"resultText"_s)->text(),
                 u"0 dates importées · 0 dates envoyées.\nConflits conservés sans modification : "_s + days
                     + (days.endsWith(u'.') ? u" "_s : u". "_s) + u"Vérifiez ces dates dans les deux agendas."_s);
        rig.find<QCheckBox>(u"preferGoogle"_s)->click();
        rig.shoot(u"google-agenda-3-conflicts"_s);

        // A stored value that is no date shows no line.
        QSettings().setValue(SyncPreferences::lastSyncKey(zoe.id), u"hier"_s);
        rig.connection->refreshCalendars();
        QVERIFY(!rig.shown(u"lastSync"_s));
    }
};

// The page is made of widgets, so this needs the main function that creates a QApplication.
QTEST_MAIN(TestGoogleCalendarSettings)
#include "TestGoogleCalendarSettings.moc"
