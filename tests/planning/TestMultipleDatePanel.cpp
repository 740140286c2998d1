#include "DayPanelFixture.h"

#include "planning/HoursBlock.h"
#include "planning/MultipleDatePanel.h"
#include "planning/ProviderField.h"
#include "ui/AmountField.h"
#include "ui/GrowingTextEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>

#include "support/TypingInFields.h"
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Must be defined before threeDays, since globals of one source file are initialised in the order
// they are written. look() spells these dates out as 3, 4 and 5 March, so moving them means
// changing its texts too.
const QDate first(2025, 3, 3);
const QList<QDate> threeDays{first, first.addDays(1), first.addDays(2)};

// Day one has nothing, day two is unavailable with every detail, day three is
// available without details.
Person annaWithThreeDays()
{
    Person anna;
    // Each detail gets a value that differs from what the rows of apply_data() write, so a kept
    // field and an overwritten one can't be confused: "Ancien" against "Canal", 300 against 0 or
    // 1234.5.
    DayDetails d = defaultDayDetails(threeDays[1]);
    d.provider = QStringLiteral("Ancien");
    d.location = QStringLiteral("Studio");
    d.hasHours = true;
    d.start = atTimeOfDay(threeDays[1], QTime(7, 0));
    d.end = atTimeOfDay(threeDays[1], QTime(15, 0));
    d.notes = QStringLiteral("Badge");
    d.amount = 300;
    d.intermittent = true;
    d.payStatus = PayStatus::paid;
    anna.details = QMap<QString, DayDetails>{{dateKey(threeDays[1]), d}};
    anna.days.insert(dateKey(threeDays[1]), Availability::unavailable);
    // A status with no entry in details: summary() gives "Disponible|—" for this day until an
    // apply creates details.
    anna.days.insert(dateKey(threeDays[2]), Availability::available);
    return anna;
}

QString clock(const QDateTime& instant, const QDate& day)
{
    // A trailing "*" marks an instant that falls on another date than the day it belongs to. 07:00
    // on 4 March gives "07:00" for 4 March but "07:00*" for 3 March, so expected lines without a
    // star also prove the date.
    const QDateTime local = instant.toLocalTime();
    return local.time().toString(QStringLiteral("HH:mm")) + (local.date() == day ? QString() : QStringLiteral("*"));
}

// One day as a line: status, then the details or "—" when it has none.
QString summary(const Person& person, const QDate& day)
{
    // A day without a status prints "·", which keeps "nothing recorded" apart from every real
    // status text.
    const std::optional<Availability> status = person.availabilityOn(day);
    QString line = (status ? availabilityText(*status) : QStringLiteral("·")) + QLatin1Char('|');
    if (!hasDetailsOn(person, day))
        return line + QStringLiteral("—");
    const DayDetails d = detailsOn(person, day);
    // Empty texts leave empty slots, so the position tells the field. "·|Canal||off
    // 09:00-18:00||nil|nil|nil" means no status, provider Canal, no location, hours off, no notes,
    // and no amount, type or payment status. The times are printed even when hours are off, so the
    // defaults are checked as well.
    return line
           + QStringList{d.provider,
                         d.location,
                         (d.hasHours ? QStringLiteral("on ") : QStringLiteral("off ")) + clock(d.start, day)
                             + QLatin1Char('-') + clock(d.end, day),
                         d.notes,
                         d.amount ? QString::number(*d.amount) : QStringLiteral("nil"),
                         d.intermittent ? (*d.intermittent ? QStringLiteral("true") : QStringLiteral("false"))
                                        : QStringLiteral("nil"),
                         d.payStatus ? payStatusText(*d.payStatus) : QStringLiteral("nil")}
                 .join(QLatin1Char('|'));
}

QStringList summaries(const Person& person)
{
    // Lines follow the order of threeDays, and the lists in apply_data() must do the same.
    QStringList lines;
    for (const QDate& day : threeDays)
        lines << summary(person, day);
    return lines;
}

void clickToggle(QCheckBox* toggle)
{
    // Clicks near the left edge, where the box is drawn. QTest's default is the centre of the
    // widget, which can miss a check box stretched wider than its label.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(6, toggle->height() / 2));
}

// Fills one field as the user does; "field=value".
void fill(MultipleDatePanel& panel, const QString& edit)
{
    const QString field = edit.section(QLatin1Char('='), 0, 0);
    const QString value = edit.section(QLatin1Char('='), 1);
    if (field == QStringLiteral("status"))
        QVERIFY(choose(panel.statusPicker(), value));
    else if (field == QStringLiteral("type"))
        QVERIFY(choose(panel.typePicker(), value));
    else if (field == QStringLiteral("payment"))
        QVERIFY(choose(panel.paymentPicker(), value));
    else if (field == QStringLiteral("provider"))
        typeText(panel.providerField()->lineEdit(), value);
    else if (field == QStringLiteral("location"))
        typeText(panel.locationField(), value);
    else if (field == QStringLiteral("notes"))
        typeText(panel.notesField(), value);
    else if (field == QStringLiteral("amount"))
        typeText(panel.amountField(), value);
    else if (field == QStringLiteral("toggle"))
        clickToggle(panel.hoursBlock()->toggle());
    else if (field == QStringLiteral("start"))
        panel.hoursBlock()->startPicker()->setTime(QTime::fromString(value));
    else if (field == QStringLiteral("end"))
        panel.hoursBlock()->endPicker()->setTime(QTime::fromString(value));
    else if (field == QStringLiteral("typedStart"))
        QVERIFY(typeIntoSection(panel.hoursBlock()->startPicker(), QDateTimeEdit::HourSection, value));
    else if (field == QStringLiteral("typedEnd"))
        QVERIFY(typeIntoSection(panel.hoursBlock()->endPicker(), QDateTimeEdit::MinuteSection, value));
    else if (field == QStringLiteral("hours")) {
        clickToggle(panel.hoursBlock()->toggle());
        panel.hoursBlock()->startPicker()->setTime(QTime::fromString(value.section(QLatin1Char('-'), 0, 0)));
        panel.hoursBlock()->endPicker()->setTime(QTime::fromString(value.section(QLatin1Char('-'), 1)));
    } else
        QFAIL(qPrintable(QStringLiteral("unknown field ") + field));
}

bool savedShown(const MultipleDatePanel& panel)
{
    // isVisible() is true only when the parents are shown too, so this needs the window that
    // open() has shown.
    return panel.savedLabel()->isVisible();
}

} // namespace

// QtTest pairs each slot with the "_data" slot of the same name and runs it once per row.
// initTestCase() runs once before the first test, cleanup() after every row, failed or not, so no
// row sees the store of the one before.
class TestMultipleDatePanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePlanningSettings(); }
    void cleanup() { m_fx.tearDown(); }

    void look();
    void applyButtonEnabled_data();
    void applyButtonEnabled();
    void apply_data();
    void apply();
    void everyFieldHidesSaved_data();
    void everyFieldHidesSaved();
    void saveResult_data();
    void saveResult();
    void deletedCollaborator();
    void timeOnDay_data();
    void timeOnDay();

private:
    void open(QWidget& window, MultipleDatePanel*& panel);

    DayPanelFixture m_fx;
};

void TestMultipleDatePanel::open(QWidget& window, MultipleDatePanel*& panel)
{
    // The window owns the panel. Tests declare the window as a local after filling the fixture, so
    // the panel is destroyed when the test returns, before cleanup() tears down the store it was
    // given.
    panel = new MultipleDatePanel(*m_fx.store, m_fx.annaID, threeDays, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    window.resize(1000, 560);
    window.show();
}

void TestMultipleDatePanel::look()
{
    m_fx.setUp(annaWithThreeDays());
    // Read before the panel exists, so the comparison at the end covers opening as well as
    // closing: neither may write the file or leave a backup.
    const QByteArray file = m_fx.planning();
    QWidget window;
    MultipleDatePanel* panel = nullptr;
    open(window, panel);
    QCOMPARE(panel->titleLabel()->text(), QStringLiteral("3 dates sélectionnées"));
    QCOMPARE(panel->dayList()->text(), QStringLiteral("3 mars · 4 mars · 5 mars"));
    QCOMPARE(panel->applyButton()->text(), QStringLiteral("Appliquer aux 3 dates"));
    QCOMPARE(panel->closeButton()->toolTip(), QStringLiteral("Fermer la sélection"));
    QCOMPARE(pickerTexts(panel->statusPicker()),
             (QStringList{"Ne pas modifier", "Non renseigné", "Disponible", "Option", "Indisponible"}));
    QCOMPARE(pickerTexts(panel->typePicker()), (QStringList{"Type inchangé", "Facture", "Intermittent"}));
    QCOMPARE(pickerTexts(panel->paymentPicker()), (QStringList{"Paiement inchangé", "À facturer", "Facturé", "Payé"}));
    // The pickers start at 09:00 and 18:00 although day two has 07:00-15:00: the panel doesn't
    // take its starting values from the selected days. They stay hidden while hours are off.
    QCOMPARE(panel->hoursBlock()->startPicker()->time(), QTime(9, 0));
    QCOMPARE(panel->hoursBlock()->endPicker()->time(), QTime(18, 0));
    QVERIFY(!panel->hoursBlock()->startPicker()->isVisible());
    QVERIFY(!panel->applyButton()->isEnabled());
    QVERIFY(!savedShown(*panel));
    // The spy counts emissions from its creation on, so it has to exist before the click.
    QSignalSpy close(panel, &MultipleDatePanel::closeRequested);
    panel->closeButton()->click();
    QCOMPARE(close.count(), 1);
    QCOMPARE(m_fx.planning(), file);
    QVERIFY(!m_fx.hasBackup());
}

void TestMultipleDatePanel::applyButtonEnabled_data()
{
    // Edits are applied in order and only the final state counts. Blank text and an amount that
    // can't be read are no change, while an amount of 0 is one.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("spaces in the place") << QStringList{"location=   "} << false;
    QTest::newRow("new lines in the notes") << QStringList{"notes=\n\n"} << false;
    QTest::newRow("an unreadable amount") << QStringList{"amount=abc"} << false;
    // "Facture" and "Non renseigné" end up as absent values in the saved day, yet they are choices
    // to write and must enable the button, unlike "Type inchangé" and "Ne pas modifier".
    QTest::newRow("invoiced work alone") << QStringList{"type=Facture"} << true;
    QTest::newRow("a typed amount, not committed") << QStringList{"amount=0"} << true;
    QTest::newRow("not set") << QStringList{"status=Non renseigné"} << true;
    QTest::newRow("back to keep") << QStringList{"status=Option", "status=Ne pas modifier"} << false;
    // These are the times the pickers already show; switching the hours on is the change, not a
    // different time.
    QTest::newRow("hours") << QStringList{"hours=09:00-18:00"} << true;
    QTest::newRow("a client") << QStringList{"provider=C"} << true;
}

void TestMultipleDatePanel::applyButtonEnabled()
{
    QFETCH(QStringList, edits);
    QFETCH(bool, enabled);
    m_fx.setUp(annaWithThreeDays());
    QWidget window;
    MultipleDatePanel* panel = nullptr;
    open(window, panel);
    for (const QString& edit : edits)
        fill(*panel, edit);
    QCOMPARE(panel->hasChanges(), enabled);
    QCOMPARE(panel->applyButton()->isEnabled(), enabled);
}

void TestMultipleDatePanel::apply_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("days");
    QTest::newRow("a client alone") << QStringList{"provider=Canal"}
                                    << QStringList{"·|Canal||off 09:00-18:00||nil|nil|nil",
                                                   "Indisponible|Canal|Studio|on 07:00-15:00|Badge|300|true|Payé",
                                                   "Disponible|Canal||off 09:00-18:00||nil|nil|nil"};
    QTest::newRow("not set alone") << QStringList{"status=Non renseigné"}
                                   << QStringList{"·|—", "·|Ancien|Studio|on 07:00-15:00|Badge|300|true|Payé", "·|—"};
    QTest::newRow("available alone") << QStringList{"status=Disponible"}
                                     << QStringList{"Disponible|—",
                                                    "Disponible|Ancien|Studio|on 07:00-15:00|Badge|300|true|Payé",
                                                    "Disponible|—"};
    QTest::newRow("option over unavailable")
        << QStringList{"status=Option"}
        << QStringList{"Option|—", "Option|Ancien|Studio|on 07:00-15:00|Badge|300|true|Payé", "Option|—"};
    QTest::newRow("invoiced work is the absent type")
        << QStringList{"type=Facture"}
        << QStringList{"·|||off 09:00-18:00||nil|nil|nil",
                       "Indisponible|Ancien|Studio|on 07:00-15:00|Badge|300|nil|Payé",
                       "Disponible|||off 09:00-18:00||nil|nil|nil"};
    QTest::newRow("to invoice is the absent status, also on a paid day")
        << QStringList{"payment=À facturer"}
        << QStringList{"·|||off 09:00-18:00||nil|nil|nil",
                       "Indisponible|Ancien|Studio|on 07:00-15:00|Badge|300|true|nil",
                       "Disponible|||off 09:00-18:00||nil|nil|nil"};
    QTest::newRow("unchanged type, payment, amount and hours stay")
        << QStringList{"location=Lyon"}
        << QStringList{"·||Lyon|off 09:00-18:00||nil|nil|nil",
                       "Indisponible|Ancien|Lyon|on 07:00-15:00|Badge|300|true|Payé",
                       "Disponible||Lyon|off 09:00-18:00||nil|nil|nil"};
    QTest::newRow("an amount of zero") << QStringList{"amount=0"}
                                       << QStringList{"·|||off 09:00-18:00||0|nil|nil",
                                                      "Indisponible|Ancien|Studio|on 07:00-15:00|Badge|0|true|Payé",
                                                      "Disponible|||off 09:00-18:00||0|nil|nil"};
    QTest::newRow("a typed amount is read from the field")
        << QStringList{"amount=1 234,5"}
        << QStringList{"·|||off 09:00-18:00||1234.5|nil|nil",
                       "Indisponible|Ancien|Studio|on 07:00-15:00|Badge|1234.5|true|Payé",
                       "Disponible|||off 09:00-18:00||1234.5|nil|nil"};
    QTest::newRow("an unreadable amount writes none")
        << QStringList{"amount=inf", "notes=Cantine"}
        << QStringList{"·|||off 09:00-18:00|Cantine|nil|nil|nil",
                       "Indisponible|Ancien|Studio|on 07:00-15:00|Cantine|300|true|Payé",
                       "Disponible|||off 09:00-18:00|Cantine|nil|nil|nil"};
    QTest::newRow("hours on each day's own date")
        << QStringList{"hours=08:30-17:15"}
        << QStringList{"·|||on 08:30-17:15||nil|nil|nil",
                       "Indisponible|Ancien|Studio|on 08:30-17:15|Badge|300|true|Payé",
                       "Disponible|||on 08:30-17:15||nil|nil|nil"};
    QTest::newRow("typed hours") << QStringList{"toggle", "typedStart=08:30", "typedEnd=9:5"}
                                 << QStringList{"·|||on 08:30-09:05||nil|nil|nil",
                                                "Indisponible|Ancien|Studio|on 08:30-09:05|Badge|300|true|Payé",
                                                "Disponible|||on 08:30-09:05||nil|nil|nil"};
    QTest::newRow("texts are trimmed") << QStringList{"provider=  Canal Prod \n", "status=Indisponible"}
                                       << QStringList{
                                              "Indisponible|Canal Prod||off 09:00-18:00||nil|nil|nil",
                                              "Indisponible|Canal Prod|Studio|on 07:00-15:00|Badge|300|true|Payé",
                                              "Indisponible|Canal Prod||off 09:00-18:00||nil|nil|nil"};
}

void TestMultipleDatePanel::apply()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, days);
    m_fx.setUp(annaWithThreeDays());
    // 6 March, just past the selection, gets a status that the apply must not touch. It is saved
    // before the file is read, so the write checked later is the panel's own.
    const QDate outside = first.addDays(3);
    m_fx.store->editPerson(m_fx.annaID,
                           [&outside](Person& p) { p.days.insert(dateKey(outside), Availability::tentative); });
    m_fx.store->save();
    const QByteArray file = m_fx.planning();
    QWidget window;
    MultipleDatePanel* panel = nullptr;
    open(window, panel);
    for (const QString& edit : edits)
        fill(*panel, edit);
    QTest::mouseClick(panel->applyButton(), Qt::LeftButton);

    QVERIFY(m_fx.savedOnceSince(file));
    const Person saved = m_fx.savedAnna();
    QCOMPARE(summaries(saved), days);
    QCOMPARE(summary(saved, outside), QStringLiteral("Option|—"));
    QVERIFY(savedShown(*panel));
    // The choices stay: the same edit can be applied again.
    QVERIFY(panel->applyButton()->isEnabled());
}

void TestMultipleDatePanel::everyFieldHidesSaved_data()
{
    QTest::addColumn<QStringList>("change"); // edits after the apply
    QTest::newRow("status") << QStringList{"status=Option"};
    QTest::newRow("provider") << QStringList{"provider=x"};
    QTest::newRow("place") << QStringList{"location=x"};
    QTest::newRow("notes") << QStringList{"notes=x"};
    QTest::newRow("amount") << QStringList{"amount=5"};
    QTest::newRow("type") << QStringList{"type=Intermittent"};
    QTest::newRow("payment") << QStringList{"payment=Payé"};
    QTest::newRow("hours switched off") << QStringList{"toggle"};
    // The times here and in the next row must differ from the 09:00 and 18:00 set before the
    // apply, as a time edit signals nothing when it is given the value it already has.
    QTest::newRow("start") << QStringList{"start=10:00"};
    QTest::newRow("end") << QStringList{"end=19:30"};
    // The confirmation goes with the edit itself. Ending on the status that was applied doesn't
    // bring it back.
    QTest::newRow("changed and changed back") << QStringList{"status=Option", "status=Disponible"};
}

void TestMultipleDatePanel::everyFieldHidesSaved()
{
    QFETCH(QStringList, change);
    m_fx.setUp(annaWithThreeDays());
    QWidget window;
    MultipleDatePanel* panel = nullptr;
    open(window, panel);
    // The status gives the second apply something to write even in the row that switches the hours
    // off. Hours are turned on here so that the "toggle" click turns them off.
    fill(*panel, QStringLiteral("status=Disponible"));
    fill(*panel, QStringLiteral("hours=09:00-18:00"));
    panel->applyButton()->click();
    QVERIFY(panel->applied());
    QVERIFY(savedShown(*panel));
    dayPanelShot(&window, QStringLiteral("multiple-day-panel-saved"));

    for (const QString& edit : change)
        fill(*panel, edit);
    QVERIFY(!panel->applied());
    QVERIFY(!savedShown(*panel));
    panel->applyButton()->click();
    QVERIFY(savedShown(*panel));
}

void TestMultipleDatePanel::saveResult_data()
{
    QTest::addColumn<bool>("failingFile");
    QTest::addColumn<bool>("olderMessage");
    QTest::addColumn<bool>("saved");
    QTest::newRow("a folder where the file goes") << true << false << false;
    QTest::newRow("an older message, a good save") << false << true << true;
}

void TestMultipleDatePanel::saveResult()
{
    QFETCH(bool, failingFile);
    QFETCH(bool, olderMessage);
    QFETCH(bool, saved);
    m_fx.setUp(annaWithThreeDays());
    if (failingFile) {
        // A folder at the file's path makes the save fail. The file has to go first, since mkdir
        // can't create a folder over it.
        QVERIFY(QFile::remove(m_fx.store->url()));
        QVERIFY(QDir().mkdir(m_fx.store->url()));
    }
    // An error left by something else must not be taken for a failed save: applied() has to
    // reflect this save, not whether the store holds a message. The older message is still there
    // afterwards.
    if (olderMessage)
        m_fx.store->setError(QStringLiteral("Impossible de créer l’export : disque plein"));
    QWidget window;
    MultipleDatePanel* panel = nullptr;
    open(window, panel);
    fill(*panel, QStringLiteral("status=Disponible"));
    panel->applyButton()->click();
    QCOMPARE(panel->applied(), saved);
    QCOMPARE(savedShown(*panel), saved);
    QVERIFY(m_fx.store->error());
    if (failingFile)
        QVERIFY(m_fx.store->error()->startsWith(QStringLiteral("La sauvegarde a échoué : ")));
    else
        QCOMPARE(summary(m_fx.savedAnna(), first), QStringLiteral("Disponible|—"));
    // The days are changed in memory either way.
    QCOMPARE(m_fx.store->person(m_fx.annaID)->availabilityOn(first), std::optional(Availability::available));
}

void TestMultipleDatePanel::deletedCollaborator()
{
    m_fx.setUp(annaWithThreeDays());
    QWidget window;
    MultipleDatePanel* panel = nullptr;
    open(window, panel);
    fill(*panel, QStringLiteral("status=Disponible"));
    // The person disappears while the panel is open with a pending choice. The apply must neither
    // write nor bring the person back. The file is read after this step, so a write made by the
    // removal itself wouldn't count.
    m_fx.store->setPeople({});
    const QByteArray file = m_fx.planning();
    panel->applyButton()->click();
    QCOMPARE(m_fx.planning(), file);
    QVERIFY(!m_fx.hasBackup());
    QVERIFY(!savedShown(*panel));
    QVERIFY(m_fx.store->people().isEmpty());
}

void TestMultipleDatePanel::timeOnDay_data()
{
    // "offset" is in seconds east of UTC: 3600 is winter time and 7200 summer time. The rows hold
    // in a zone with Central European rules, where clocks change on 30 March and 26 October 2025.
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("wallClock");
    QTest::addColumn<int>("offset");
    QTest::newRow("09:00 as clocks go forward") << QTime(9, 0) << QDate(2025, 3, 30) << QTime(9, 0) << 7200;
    QTest::newRow("09:00 as clocks go back") << QTime(9, 0) << QDate(2025, 10, 26) << QTime(9, 0) << 3600;
    // Clocks jump from 02:00 to 03:00, so 02:30 is skipped. The result is the first moment after
    // the gap, 03:00, not 03:30.
    QTest::newRow("a time that does not exist") << QTime(2, 30) << QDate(2025, 3, 30) << QTime(3, 0) << 7200;
    // 02:30 occurs first at 7200 and an hour later at 3600. The first is expected, and only the
    // offset tells the two apart.
    QTest::newRow("a time that comes twice") << QTime(2, 30) << QDate(2025, 10, 26) << QTime(2, 30) << 7200;
    QTest::newRow("seconds are dropped") << QTime(17, 15, 42) << QDate(2025, 1, 15) << QTime(17, 15) << 3600;
}

void TestMultipleDatePanel::timeOnDay()
{
    QFETCH(QTime, time);
    QFETCH(QDate, day);
    QFETCH(QTime, wallClock);
    QFETCH(int, offset);
    // The source date is in summer time, so a row on a winter day shows that the clock time is
    // carried over, not the offset: 09:00 at 7200 becomes 09:00 at 3600 on 26 October.
    const QDateTime result = MultipleDatePanel::timeOnDay(QDateTime(QDate(2024, 6, 1), time), day);
    QCOMPARE(result.toLocalTime().date(), day);
    QCOMPARE(result.toLocalTime().time(), wallClock);
    QCOMPARE(result.offsetFromUtc(), offset);
}

// The class uses Q_OBJECT in a source file, so its generated moc code has to be included here,
// after the class definition.
QTEST_MAIN(TestMultipleDatePanel)
#include "TestMultipleDatePanel.moc"
