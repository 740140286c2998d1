#include "DayPanelFixture.h"

#include "planning/AvailabilityEditor.h"
#include "planning/DayDetailPanel.h"
#include "planning/HoursBlock.h"
#include "planning/ProviderField.h"
#include "ui/AmountField.h"
#include "ui/GrowingTextEdit.h"

#include "support/TypingInFields.h"

#include <QCheckBox>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QToolButton>

namespace {

const QDate monday(2025, 3, 3);

// A day in which the fields differ from the defaults, such as 08:30 instead of 09:00, so a value
// that gets lost or replaced by its default shows up in a comparison.
DayDetails storedDetails(const QDate& day)
{
    DayDetails d = defaultDayDetails(day);
    d.provider = QStringLiteral("Canal Prod");
    d.location = QStringLiteral("Studio 4");
    d.amount = 450.5;
    d.intermittent = true;
    d.payStatus = PayStatus::paid;
    d.hasHours = true;
    d.start = atTimeOfDay(day, QTime(8, 30));
    d.end = atTimeOfDay(day, QTime(17, 15));
    d.notes = QStringLiteral("Badge à l’accueil");
    return d;
}

// Status and details are independent: a missing argument leaves no entry for the day at all, which
// is not the same as an entry holding default values.
Person annaOn(const QDate& day, std::optional<Availability> status, std::optional<DayDetails> details)
{
    Person anna;
    if (status)
        anna.days.insert(dateKey(day), *status);
    if (details)
        anna.details = QMap<QString, DayDetails>{{dateKey(day), *details}};
    return anna;
}

std::optional<Availability> statusNamed(const QString& text)
{
    return availabilityFromText(text);
}

// An unset status becomes an empty string, so data rows can express it as text.
QString statusText(const std::optional<Availability>& status)
{
    return status ? availabilityText(*status) : QString();
}

void typeInto(QWidget* field, const QString& text)
{
    typeText(field, text);
}

} // namespace

class TestDayDetailPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePlanningSettings(); }
    // Every data row calls setUp() for itself and is torn down here, so no row sees the planning
    // of another.
    void cleanup() { m_fx.tearDown(); }

    void opening_data();
    void opening();
    void status_data();
    void status();
    void eachKeySaves();
    void clientFromTheMenu();
    void typeAndPayment_data();
    void typeAndPayment();
    void storedFalseTypeIsWrittenBack();
    void amounts_data();
    void amounts();
    void amountTypedThenAnotherDay();
    void amountRecommitted();
    void hours();
    void typedHours_data();
    void typedHours();
    void nineOClockOnClockChangeDays_data();
    void nineOClockOnClockChangeDays();
    void anotherDayShowsItsOwnValues();
    void removedCollaboratorSavesNothing();
    void staleDay_data();
    void staleDay();
    void tenKeysInNotes();
    void buttons();

private:
    DayPanelFixture m_fx;
};

void TestDayDetailPanel::opening_data()
{
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("hasHours");
    QTest::addColumn<QString>("subtitle");
    // status, provider, place, amount, type, payment, start, end, notes
    QTest::newRow("day without entry") << false << QString()
                                       << QStringList{"Non renseigné", "",      "",      "", "Facture",
                                                      "À facturer",    "09:00", "18:00", ""}
                                       << false << QStringLiteral("Anna Lefèvre · ");
    QTest::newRow("stored day") << true << QStringLiteral("Régie")
                                << QStringList{"Option", "Canal Prod", "Studio 4", "450,50",           "Intermittent",
                                               "Payé",   "08:30",      "17:15",    "Badge à l’accueil"}
                                << true << QStringLiteral("Anna Lefèvre · Régie");
}

// Opening a day must show its values without writing them: showing defaults for an empty day must
// not create an entry.
void TestDayDetailPanel::opening()
{
    QFETCH(bool, filled);
    QFETCH(QString, role);
    QFETCH(QStringList, shown);
    QFETCH(bool, hasHours);
    QFETCH(QString, subtitle);
    Person anna = filled ? annaOn(monday, Availability::tentative, storedDetails(monday)) : Person{};
    anna.role = role;
    m_fx.setUp(anna);
    if (role.isEmpty()) {
        // Clears the role in the store itself once the fixture is set up, so that the empty role
        // is what the panel reads.
        m_fx.store->editPerson(m_fx.annaID, [](Person& p) { p.role.clear(); });
        m_fx.store->save();
        // The save above may leave a backup behind. It is removed so that the check at the end
        // concerns the panel alone.
        QFile::remove(m_fx.store->backupPath());
    }
    // Taken after the preparation, so each later difference comes from the panel.
    const QByteArray before = m_fx.planning();

    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    panel.resize(900, 420);
    panel.show();
    // Keyboard focus, and with it the Tab keys below, needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QCOMPARE(panel.titleLabel()->text(), QStringLiteral("Lundi 3 Mars 2025"));
    QStringList labels;
    for (const QLabel* label : panel.findChildren<QLabel*>())
        labels << label->text();
    QVERIFY2(labels.contains(subtitle), qPrintable(labels.join(QLatin1Char('|'))));

    // In the same order as the columns listed in opening_data().
    const QStringList actual{panel.statusPicker()->currentText(),
                             panel.providerField()->text(),
                             panel.locationField()->text(),
                             panel.amountField()->text(),
                             panel.typePicker()->currentText(),
                             panel.paymentPicker()->currentText(),
                             panel.hoursBlock()->startPicker()->time().toString(QStringLiteral("HH:mm")),
                             panel.hoursBlock()->endPicker()->time().toString(QStringLiteral("HH:mm")),
                             panel.notesField()->toPlainText()};
    QCOMPARE(actual, shown);
    QCOMPARE(panel.hoursBlock()->toggle()->isChecked(), hasHours);
    // The time pickers are on screen only while the day has hours, but they hold 09:00 and 18:00
    // even when hidden.
    QCOMPARE(panel.hoursBlock()->startPicker()->isVisible(), hasHours);
    QCOMPARE(pickerTexts(panel.statusPicker()), (QStringList{"Non renseigné", "Disponible", "Option", "Indisponible"}));
    QCOMPARE(pickerTexts(panel.typePicker()), (QStringList{"Facture", "Intermittent"}));
    QCOMPARE(pickerTexts(panel.paymentPicker()), (QStringList{"À facturer", "Facturé", "Payé"}));
    QCOMPARE(panel.locationField()->placeholderText(), QStringLiteral("Lieu / adresse"));
    QCOMPARE(panel.amountField()->placeholderText(), QStringLiteral("Montant"));
    QCOMPARE(panel.notesField()->placeholderText(),
             QStringLiteral("Notes : contact, matériel, informations pratiques…"));

    // Opening, showing and tabbing through every field writes nothing.
    QStringList focused;
    for (int i = 0; i < 12; ++i) {
        // The key goes to the widget that has the focus, as a real key would, or to the panel as
        // long as nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &panel, Qt::Key_Tab);
        if (QApplication::focusWidget())
            focused << QApplication::focusWidget()->metaObject()->className();
    }
    // Proves that the round went through the amount. That field commits its text, so passing it
    // untouched must not count as an edit.
    QVERIFY2(focused.contains(QStringLiteral("AmountField")), qPrintable(focused.join(QLatin1Char(' '))));
    QCOMPARE(m_fx.planning(), before);
    QVERIFY(!m_fx.hasBackup());
    dayPanelShot(&panel, filled ? QStringLiteral("day-panel-filled") : QStringLiteral("day-panel-empty"));
}

// An empty text stands for a day without status, both before and after the choice.
void TestDayDetailPanel::status_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("after");
    QTest::newRow("available on a day without entry") << ""
                                                      << "Disponible"
                                                      << "Disponible";
    QTest::newRow("not set on an available day") << "Disponible"
                                                 << "Non renseigné"
                                                 << "";
    QTest::newRow("option over unavailable") << "Indisponible"
                                             << "Option"
                                             << "Option";
}

void TestDayDetailPanel::status()
{
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QFETCH(QString, after);
    m_fx.setUp(annaOn(monday, statusNamed(before), std::nullopt));
    // The bytes from before the action are what savedOnceSince() compares with.
    const QByteArray file = m_fx.planning();
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    QVERIFY(choose(panel.statusPicker(), chosen));

    QVERIFY(m_fx.savedOnceSince(file));
    const Person saved = m_fx.savedAnna();
    // Choosing "Non renseigné" removes the status from the day; it does not store a fourth state.
    QCOMPARE(statusText(saved.availabilityOn(monday)), after);
    // The details of the day are written with the status, as the panel holds them.
    QVERIFY(hasDetailsOn(saved, monday));
    QVERIFY(detailsOn(saved, monday) == defaultDayDetails(monday));
    QCOMPARE(panel.status(), statusNamed(after));
}

// Each key in the place field is a save of its own: L, Ly, Lyo and Lyon are each checked in turn.
void TestDayDetailPanel::eachKeySaves()
{
    m_fx.setUp();
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    QByteArray file = m_fx.planning();
    const QString place = QStringLiteral("Lyon");
    for (int typed = 1; typed <= place.size(); ++typed) {
        QTest::keyClick(panel.locationField(), place.at(typed - 1).toLatin1());
        QVERIFY2(m_fx.savedOnceSince(file), qPrintable(QString::number(typed)));
        QCOMPARE(detailsOn(m_fx.savedAnna(), monday).location, place.left(typed));
        // The new bytes become the baseline for the next key, otherwise the second key would be
        // measured against two saves.
        file = m_fx.planning();
    }
    DayDetails expected = defaultDayDetails(monday);
    expected.location = place;
    const Person saved = m_fx.savedAnna();
    QVERIFY(detailsOn(saved, monday) == expected);
    // Typing a place must not give the day a status.
    QVERIFY(saved.days.isEmpty());
}

// A client picked from the menu replaces the typed "Ca" as a whole and counts as one save.
void TestDayDetailPanel::clientFromTheMenu()
{
    m_fx.setUp();
    Client canal;
    canal.name = QStringLiteral("Canal Prod");
    m_fx.store->upsertClient(canal);
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    QTest::keyClicks(panel.providerField()->lineEdit(), QStringLiteral("Ca"));
    // Read after typing, because the two keys may already have changed the file.
    const QByteArray file = m_fx.planning();
    // Emitted by hand so that the menu gets its usual signal before its rows are read, without a
    // popup being opened.
    emit panel.providerField()->menu()->aboutToShow();
    panel.providerField()->menu()->actions().first()->trigger();
    QVERIFY(m_fx.savedOnceSince(file));
    QCOMPARE(detailsOn(m_fx.savedAnna(), monday).provider, QStringLiteral("Canal Prod"));
    QCOMPARE(panel.providerField()->text(), QStringLiteral("Canal Prod"));
}

// The first choice of each picker, "Facture" and "À facturer", is stored as an absent value.
// Choosing the row that is already current saves nothing, so the last case expects one save for
// two choices.
void TestDayDetailPanel::typeAndPayment_data()
{
    QTest::addColumn<QStringList>("choices"); // picker name, then row text
    QTest::addColumn<QVariant>("intermittent");
    QTest::addColumn<QString>("payStatus");
    QTest::addColumn<int>("saves");
    QTest::newRow("intermittent") << QStringList{"Type", "Intermittent"} << QVariant(true) << "" << 1;
    QTest::newRow("back to invoiced work is absent")
        << QStringList{"Type", "Intermittent", "Type", "Facture"} << QVariant() << "" << 2;
    QTest::newRow("invoiced") << QStringList{"Paiement", "Facturé"} << QVariant() << "Facturé" << 1;
    QTest::newRow("back to invoice is absent")
        << QStringList{"Paiement", "Facturé", "Paiement", "À facturer"} << QVariant() << "" << 2;
    QTest::newRow("paid, then the same row again")
        << QStringList{"Paiement", "Payé", "Paiement", "Payé"} << QVariant() << "Payé" << 1;
}

void TestDayDetailPanel::typeAndPayment()
{
    QFETCH(QStringList, choices);
    QFETCH(QVariant, intermittent);
    QFETCH(QString, payStatus);
    QFETCH(int, saves);
    m_fx.setUp();
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    int saved = 0;
    // The list holds pairs, so the step is 2: the picker at i and its row at i + 1.
    for (qsizetype i = 0; i < choices.size(); i += 2) {
        const QByteArray file = m_fx.planning();
        QComboBox* picker = choices.at(i) == QStringLiteral("Type") ? panel.typePicker() : panel.paymentPicker();
        QVERIFY(choose(picker, choices.at(i + 1)));
        // An unchanged file means that the choice was no edit. For "Payé" chosen twice the first
        // turn counts and the second does not, which gives 1.
        if (m_fx.planning() != file) {
            QVERIFY(m_fx.savedOnceSince(file));
            ++saved;
        }
    }
    QCOMPARE(saved, saves);
    const DayDetails d = detailsOn(m_fx.savedAnna(), monday);
    // An invalid QVariant stands for an absent value, so absent and false remain distinct.
    QCOMPARE(d.intermittent ? QVariant(*d.intermittent) : QVariant(), intermittent);
    QCOMPARE(d.payStatus ? payStatusText(*d.payStatus) : QString(), payStatus);
}

// A stored false looks like an absent value in the picker, since both read "Facture". An edit in
// another field must still write the false back and not drop it; only choosing in the picker makes
// it absent.
void TestDayDetailPanel::storedFalseTypeIsWrittenBack()
{
    DayDetails d = defaultDayDetails(monday);
    d.intermittent = false;
    m_fx.setUp(annaOn(monday, std::nullopt, d));
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    QCOMPARE(panel.typePicker()->currentText(), QStringLiteral("Facture"));
    QTest::keyClick(panel.locationField(), 'A');
    QCOMPARE(detailsOn(m_fx.savedAnna(), monday).intermittent, std::optional<bool>(false));
}

void TestDayDetailPanel::amounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    const QVariant kept(100.0);
    QTest::newRow("emptied: absent") << "" << QVariant() << "";
    QTest::newRow("zero") << "0" << QVariant(0.0) << "0";
    QTest::newRow("decimal comma") << "450,5" << QVariant(450.5) << "450,50";
    QTest::newRow("grouped with a space") << "1 234,5" << QVariant(1234.5) << QStringLiteral("1\u202F234,50");
    QTest::newRow("keypad point") << "12345.67" << QVariant(12345.67) << QStringLiteral("12\u202F345,67");
    QTest::newRow("inf") << "inf" << kept << "100";
    QTest::newRow("nan") << "nan" << kept << "100";
    QTest::newRow("1e999") << "1e999" << kept << "100";
    QTest::newRow("abc") << "abc" << kept << "100";
}

// Starts from a stored 100, so a refused entry can be told from an emptied one: the first keeps
// 100, the second leaves no amount.
void TestDayDetailPanel::amounts()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    DayDetails d = defaultDayDetails(monday);
    d.amount = 100;
    m_fx.setUp(annaOn(monday, std::nullopt, d));
    const QByteArray file = m_fx.planning();
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    AmountField* field = panel.amountField();
    field->selectAll();
    // Emptying the field first matters for the empty row too, where nothing is typed and Return
    // commits an empty text.
    QTest::keyClick(field, Qt::Key_Backspace);
    typeInto(field, typed);
    // Typing alone saves nothing: the entry counts once committed.
    QCOMPARE(m_fx.planning(), file);
    QTest::keyClick(field, Qt::Key_Return);

    const std::optional<double> amount = detailsOn(m_fx.savedAnna(), monday).amount;
    QCOMPARE(amount ? QVariant(*amount) : QVariant(), stored);
    QCOMPARE(field->text(), shown);
    // The file may change exactly when the amount does; a refused entry must not cause a save of
    // the same data.
    QCOMPARE(m_fx.planning() != file, stored != QVariant(100.0));
    if (stored != QVariant(100.0))
        QVERIFY(m_fx.savedOnceSince(file));
    // Every amount kept is one the next save can write.
    QVERIFY(m_fx.store->save());
}

// An amount that was typed but not committed must survive the closing of its panel, and must land
// on the panel's own day and not on the one opened next.
void TestDayDetailPanel::amountTypedThenAnotherDay()
{
    m_fx.setUp();
    const QByteArray file = m_fx.planning();
    auto* panel = new DayDetailPanel(*m_fx.store, m_fx.annaID, monday);
    panel->show();
    typeInto(panel->amountField(), QStringLiteral("450,5"));
    QCOMPARE(m_fx.planning(), file);
    // The planning screen replaces the panel when another day is clicked.
    auto* next = new DayDetailPanel(*m_fx.store, m_fx.annaID, monday.addDays(1));
    panel->deleteLater();
    QTest::qWait(0);
    // deleteLater() only queues the deletion. Delivering it here makes sure that the first panel
    // is gone before the file is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_fx.savedOnceSince(file));
    QCOMPARE(detailsOn(m_fx.savedAnna(), monday).amount, std::optional<double>(450.5));
    // The second day was only opened, so it must have no details.
    QVERIFY(!hasDetailsOn(m_fx.savedAnna(), monday.addDays(1)));
    delete next;
}

// Formatting must lose nothing. If the shown text read back as a slightly different number,
// committing it again would write a change that nobody made.
void TestDayDetailPanel::amountRecommitted()
{
    m_fx.setUp();
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    AmountField* field = panel.amountField();
    typeInto(field, QStringLiteral("12345.67"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("12\u202F345,67"));
    const QByteArray file = m_fx.planning();
    // The text shown reads back as the very same amount: committing it again
    // changes nothing.
    QTest::keyClick(field, Qt::Key_End);
    // Removes the final 7 and types it again: the text goes from 12 345,67 to 12 345,6 and back,
    // which makes it an edited field with the same value.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, '7');
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(m_fx.planning(), file);
    QCOMPARE(detailsOn(m_fx.savedAnna(), monday).amount, std::optional<double>(12345.67));
}

// Follows the hours through one panel: switched on, set across midnight, stacked in a narrow
// panel, switched off and on again. The steps build on each other, so their order matters.
void TestDayDetailPanel::hours()
{
    m_fx.setUp();
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    panel.resize(900, 420);
    panel.show();
    HoursBlock* hours = panel.hoursBlock();
    QByteArray file = m_fx.planning();
    // Aims at the box near the left edge, because a check box does not react to a click in the
    // empty space beside its text.
    QTest::mouseClick(hours->toggle(), Qt::LeftButton, {}, QPoint(6, hours->toggle()->height() / 2));
    QVERIFY(m_fx.savedOnceSince(file));
    QVERIFY(detailsOn(m_fx.savedAnna(), monday).hasHours);
    QVERIFY(hours->startPicker()->isVisible());
    QVERIFY(!hours->nextDayLabel()->isVisible());

    // An end earlier than the start means that the work runs past midnight, and this is what
    // brings up the label.
    hours->startPicker()->setTime(QTime(22, 0));
    hours->endPicker()->setTime(QTime(6, 0));
    QVERIFY(hours->nextDayLabel()->isVisible());
    QCOMPARE(hours->nextDayLabel()->text(), QStringLiteral("Fin le lendemain"));
    DayDetails saved = detailsOn(m_fx.savedAnna(), monday);
    QCOMPARE(saved.start, QDateTime(monday, QTime(22, 0)));
    // The end is stored with the date of the day itself, not of the next one. From 22:00 to 06:00
    // the stored end therefore lies before the start, and code that computes a duration has to
    // allow for it.
    QCOMPARE(saved.end, QDateTime(monday, QTime(6, 0)));
    dayPanelShot(&panel, QStringLiteral("day-panel-hours"));
    // Gives positions in the coordinates of the panel, since the widgets compared have different
    // parents.
    const auto top = [&panel](QWidget* widget) { return widget->mapTo(&panel, QPoint()).y(); };
    // In the wide panel the pickers begin at most 4 units below the top of the toggle, so they
    // share its row.
    QCOMPARE(top(hours->startPicker()->parentWidget()) > top(hours->toggle()) + 4, false);
    // Narrower than the row, the hours are stacked.
    panel.resize(480, 620);
    // Retried for a while because the new arrangement may need a few passes of the event loop.
    QTRY_VERIFY(top(hours->startPicker()->parentWidget()) > top(hours->toggle()) + hours->toggle()->height() / 2);
    QVERIFY(top(hours->nextDayLabel()) > top(hours->endPicker()));
    // The cards, one a row now, all stand above the hours.
    QVERIFY(top(panel.statusPicker()) > top(panel.paymentPicker()));
    QVERIFY(top(panel.statusPicker()) + panel.statusPicker()->height() <= top(hours->toggle()));
    dayPanelShot(&panel, QStringLiteral("day-panel-narrow"));
    // Wide again, so the rest runs in the arrangement it started with.
    panel.resize(900, 420);

    file = m_fx.planning();
    QTest::mouseClick(hours->toggle(), Qt::LeftButton, {}, QPoint(6, hours->toggle()->height() / 2));
    QVERIFY(m_fx.savedOnceSince(file));
    saved = detailsOn(m_fx.savedAnna(), monday);
    QVERIFY(!saved.hasHours);
    // Switching the hours off clears the flag only. The times stay stored, which lets the next
    // click bring back 22:00 and 06:00.
    QCOMPARE(saved.start, QDateTime(monday, QTime(22, 0)));
    QVERIFY(!hours->startPicker()->isVisible());
    QVERIFY(!hours->nextDayLabel()->isVisible());
    QTest::mouseClick(hours->toggle(), Qt::LeftButton, {}, QPoint(6, hours->toggle()->height() / 2));
    QCOMPARE(hours->startPicker()->time(), QTime(22, 0));
    QCOMPARE(hours->endPicker()->time(), QTime(6, 0));
}

void TestDayDetailPanel::typedHours_data()
{
    QTest::addColumn<bool>("end");
    QTest::addColumn<QDateTimeEdit::Section>("clicked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("stored");
    const auto hour = QDateTimeEdit::HourSection;
    const auto minute = QDateTimeEdit::MinuteSection;
    QTest::newRow("start on the hour") << false << hour << "08:30" << QTime(8, 30);
    QTest::newRow("end on the hour") << true << hour << "19:45" << QTime(19, 45);
    QTest::newRow("start on the minutes") << false << minute << "0830" << QTime(8, 30);
    QTest::newRow("end one digit each") << true << minute << "9:5" << QTime(9, 5);
    QTest::newRow("end 24:00 refused") << true << hour << "24:00" << QTime();
}

// Typed where the user clicked, then Tab: the day holds the typed time.
void TestDayDetailPanel::typedHours()
{
    QFETCH(bool, end);
    QFETCH(QDateTimeEdit::Section, clicked);
    QFETCH(QString, typed);
    QFETCH(QTime, stored);
    DayDetails hoursOn = defaultDayDetails(monday);
    hoursOn.hasHours = true;
    hoursOn.start = QDateTime(monday, QTime(9, 30));
    hoursOn.end = QDateTime(monday, QTime(18, 45));
    m_fx.setUp(annaOn(monday, Availability::available, hoursOn));
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    panel.resize(900, 420);
    panel.show();
    QApplication::setActiveWindow(&panel);
    const QByteArray file = m_fx.planning();
    TimeField* field = end ? panel.hoursBlock()->endPicker() : panel.hoursBlock()->startPicker();
    QVERIFY(typeIntoSection(field, clicked, typed));

    const DayDetails saved = detailsOn(m_fx.savedAnna(), monday);
    if (!stored.isValid()) {
        QCOMPARE(m_fx.planning(), file);
        QCOMPARE(field->time(), QTime(18, 45));
        QVERIFY(!field->toolTip().isEmpty());
        return;
    }
    QVERIFY(m_fx.savedOnceSince(file));
    QCOMPARE(field->text(), stored.toString(QStringLiteral("HH:mm")));
    QCOMPARE(end ? saved.end : saved.start, QDateTime(monday, stored));
    QCOMPARE(end ? saved.start : saved.end, QDateTime(monday, end ? QTime(9, 30) : QTime(18, 45)));
}

// The two days of 2025 on which European clocks change, with 23 and 25 hours.
void TestDayDetailPanel::nineOClockOnClockChangeDays_data()
{
    QTest::addColumn<QDate>("day");
    QTest::newRow("clocks forward") << QDate(2025, 3, 30);
    QTest::newRow("clocks back") << QDate(2025, 10, 26);
}

// Nine o'clock must be a time on the clock and not nine hours after midnight, which would give
// 10:00 on the first of these days and 08:00 on the second.
void TestDayDetailPanel::nineOClockOnClockChangeDays()
{
    QFETCH(QDate, day);
    m_fx.setUp();
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, day);
    HoursBlock* hours = panel.hoursBlock();
    QCOMPARE(hours->startPicker()->time(), QTime(9, 0));
    QCOMPARE(hours->endPicker()->time(), QTime(18, 0));
    // Going to 10:00 and back makes the picker report a change. Setting the 9:00 it already shows
    // would emit nothing, and nothing would be saved.
    hours->startPicker()->setTime(QTime(10, 0));
    hours->startPicker()->setTime(QTime(9, 0));
    const DayDetails saved = detailsOn(m_fx.savedAnna(), day);
    // Converted first, so the check holds whichever zone the saved time is expressed in.
    QCOMPARE(saved.start.toLocalTime().date(), day);
    QCOMPARE(saved.start.toLocalTime().time(), QTime(9, 0));
    QCOMPARE(saved.end.toLocalTime().time(), QTime(18, 0));
}

// Each panel lives in its own scope, so it is destroyed before the next one opens. What the last
// one shows can then only come from the store.
void TestDayDetailPanel::anotherDayShowsItsOwnValues()
{
    m_fx.setUp(annaOn(monday.addDays(1), Availability::unavailable, storedDetails(monday.addDays(1))));
    {
        DayDetailPanel first(*m_fx.store, m_fx.annaID, monday);
        QTest::keyClicks(first.locationField(), QStringLiteral("Nantes"));
    }
    {
        DayDetailPanel second(*m_fx.store, m_fx.annaID, monday.addDays(1));
        QCOMPARE(second.locationField()->text(), QStringLiteral("Studio 4"));
        QCOMPARE(second.statusPicker()->currentText(), QStringLiteral("Indisponible"));
    }
    DayDetailPanel again(*m_fx.store, m_fx.annaID, monday);
    QCOMPARE(again.locationField()->text(), QStringLiteral("Nantes"));
    QCOMPARE(again.statusPicker()->currentText(), QStringLiteral("Non renseigné"));
}

// The person may vanish while the panel is open. The panel keeps what is typed, but an edit must
// neither write the file nor bring the person back.
void TestDayDetailPanel::removedCollaboratorSavesNothing()
{
    m_fx.setUp();
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    m_fx.store->setPeople({});
    // Taken after the removal, so the comparison covers only the edits that follow.
    const QByteArray file = m_fx.planning();
    QTest::keyClicks(panel.locationField(), QStringLiteral("Lille"));
    QVERIFY(choose(panel.statusPicker(), QStringLiteral("Disponible")));
    QCOMPARE(panel.details().location, QStringLiteral("Lille"));
    QCOMPARE(m_fx.planning(), file);
    QVERIFY(!m_fx.hasBackup());
    QVERIFY(m_fx.store->people().isEmpty());
}

// The two ways in which a stored day changes behind an open panel.
void TestDayDetailPanel::staleDay_data()
{
    QTest::addColumn<bool>("byPeriodEditor");
    QTest::newRow("period editor") << true;
    QTest::newRow("collaborator upserted") << false;
}

// The panel writes the whole day at each save, so values it still held from before the change
// would undo that change at the next key. It therefore has to show the new status and place at
// once, and the following save has to keep them.
void TestDayDetailPanel::staleDay()
{
    QFETCH(bool, byPeriodEditor);
    DayDetails d = storedDetails(monday);
    m_fx.setUp(annaOn(monday, Availability::available, d));
    QWidget window;
    auto* panel = new DayDetailPanel(*m_fx.store, m_fx.annaID, monday, &window);
    window.resize(900, 420);
    window.show();
    if (byPeriodEditor) {
        // Opened on the panel's day. It changes the status alone, which is why the place is still
        // expected to be "Studio 4".
        AvailabilityEditor editor(*m_fx.store, m_fx.annaID, panel->day(), &window);
        editor.show();
        QVERIFY(choose(editor.statusPicker(), QStringLiteral("Indisponible")));
        editor.applyButton()->click();
    } else {
        // A synchronisation hands the collaborator back with a changed day.
        Person synced = *m_fx.store->person(m_fx.annaID);
        synced.days.insert(dateKey(monday), Availability::unavailable);
        (*synced.details)[dateKey(monday)].location = QStringLiteral("Plateau B");
        QVERIFY(m_fx.store->upsertPerson(synced));
    }
    QCOMPARE(panel->statusPicker()->currentText(), QStringLiteral("Indisponible"));
    const QString place = byPeriodEditor ? QStringLiteral("Studio 4") : QStringLiteral("Plateau B");
    QCOMPARE(panel->locationField()->text(), place);

    panel->notesField()->setFocus();
    // Puts the cursor behind the stored text, so the key is appended to it.
    panel->notesField()->moveCursor(QTextCursor::End);
    QTest::keyClick(panel->notesField(), '!');
    const Person saved = m_fx.savedAnna();
    QCOMPARE(statusText(saved.availabilityOn(monday)), QStringLiteral("Indisponible"));
    QCOMPARE(detailsOn(saved, monday).location, place);
    QCOMPARE(detailsOn(saved, monday).notes, QStringLiteral("Badge à l’accueil!"));
    // The amount was touched by neither side and must come through both changes.
    QCOMPARE(detailsOn(saved, monday).amount, std::optional<double>(450.5));
}

// The panel follows changes in the store, as staleDay() shows, and its own saves are such changes
// too. They must not replace the field, take its focus or move its cursor while someone is typing.
void TestDayDetailPanel::tenKeysInNotes()
{
    m_fx.setUp();
    QWidget window;
    auto* panel = new DayDetailPanel(*m_fx.store, m_fx.annaID, monday, &window);
    window.resize(900, 420);
    window.show();
    // Without an active window there would be no focus widget to compare.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    GrowingTextEdit* notes = panel->notesField();
    notes->setFocus();
    const QString typed = QStringLiteral("Régie 3é!");
    QByteArray file = m_fx.planning();
    for (qsizetype i = 0; i < 10; ++i) {
        // The text has nine characters, so the tenth key is the x expected at the end.
        typeText(notes, QString(i < typed.size() ? typed.at(i) : QChar(u'x')));
        QVERIFY(m_fx.savedOnceSince(file));
        file = m_fx.planning();
        QCOMPARE(panel->notesField(), notes);
        QCOMPARE(QApplication::focusWidget(), notes);
        // After the key at index i the cursor stands at i + 1; a text that was set again would
        // send it back to the start.
        QCOMPARE(notes->textCursor().position(), int(i + 1));
    }
    QCOMPARE(detailsOn(m_fx.savedAnna(), monday).notes, typed + QStringLiteral("x"));
}

// The panel does not act on these buttons by itself here: it emits signals, and each button must
// raise its own and not the other's.
void TestDayDetailPanel::buttons()
{
    m_fx.setUp();
    DayDetailPanel panel(*m_fx.store, m_fx.annaID, monday);
    QSignalSpy period(&panel, &DayDetailPanel::periodRequested);
    QSignalSpy close(&panel, &DayDetailPanel::closeRequested);
    QCOMPARE(panel.periodButton()->text(), QStringLiteral("Modifier une période"));
    QCOMPARE(panel.closeButton()->toolTip(), QStringLiteral("Fermer les détails"));
    panel.periodButton()->click();
    QCOMPARE(period.count(), 1);
    // Asking for a period must not close the panel as well.
    QCOMPARE(close.count(), 0);
    panel.closeButton()->click();
    QCOMPARE(close.count(), 1);
}

QTEST_MAIN(TestDayDetailPanel)
#include "TestDayDetailPanel.moc"
