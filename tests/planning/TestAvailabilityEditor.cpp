#include "DayPanelFixture.h"

#include "planning/AvailabilityEditor.h"

#include "support/TypingInFields.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// Has no availability of its own in annaAroundTheMonthEnd() and lies between two days that do, so
// a longer period from here crosses into February.
const QDate opened(2025, 1, 30);

// Every stored availability as "key=text", in key order.
QStringList storedDays(const Person& person)
{
    // The map sorts its keys as text, which for keys like 2025-01-31 is also date order.
    QStringList days;
    for (auto it = person.days.cbegin(); it != person.days.cend(); ++it)
        days << it.key() + QLatin1Char('=') + availabilityText(it.value());
    return days;
}

// Unavailable on the 29th, the 31st and the 3rd of February, with details on the 31st.
Person annaAroundTheMonthEnd()
{
    Person anna;
    for (const QDate& day : {QDate(2025, 1, 29), QDate(2025, 1, 31), QDate(2025, 2, 3)})
        anna.days.insert(dateKey(day), Availability::unavailable);
    // Several fields are moved away from the defaults, so that the comparison in apply() notices
    // details that were reset.
    DayDetails d = defaultDayDetails(QDate(2025, 1, 31));
    d.provider = QStringLiteral("Canal Prod");
    d.amount = 450;
    d.notes = QStringLiteral("Badge");
    d.hasHours = true;
    anna.details = QMap<QString, DayDetails>{{dateKey(QDate(2025, 1, 31)), d}};
    return anna;
}

} // namespace

class TestAvailabilityEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePlanningSettings(); }
    // Runs after each test and each row of apply(). The editors are local to the tests, so they
    // are gone before the store they refer to is deleted.
    void cleanup() { m_fx.tearDown(); }

    void look();
    void apply_data();
    void apply();
    void startMovesTheEnd();
    void typedPeriod_data();
    void typedPeriod();
    void cancelWritesNothing();
    void deletedCollaborator();
    void failedSaveClosesAllTheSame();

private:
    DayPanelFixture m_fx;
};

void TestAvailabilityEditor::look()
{
    m_fx.setUp(annaAroundTheMonthEnd());
    const QByteArray file = m_fx.planning();
    QWidget window;
    window.resize(900, 600);
    window.show();
    // Declared after its parent, so it is destroyed first and leaves the parent's list of
    // children; the other way round it would be deleted twice.
    AvailabilityEditor editor(*m_fx.store, m_fx.annaID, opened, &window);
    // open() makes the dialog window-modal and returns at once, where exec() would block the test.
    editor.open();
    QCOMPARE(editor.windowModality(), Qt::WindowModal);
    QCOMPARE(editor.size(), QSize(470, 410));
    QCOMPARE(editor.nameLabel()->text(), QStringLiteral("Anna Lefèvre"));
    QCOMPARE(editor.start(), opened);
    QCOMPARE(editor.end(), opened);
    QCOMPARE(pickerTexts(editor.statusPicker()), (QStringList{"Disponible", "Option", "Indisponible"}));
    // "Disponible" whatever the day holds.
    QCOMPARE(editor.statusPicker()->currentText(), QStringLiteral("Disponible"));
    QCOMPARE(editor.applyButton()->text(), QStringLiteral("Appliquer"));
    QCOMPARE(editor.clearButton()->text(), QStringLiteral("Effacer cette période"));
    QCOMPARE(editor.cancelButton()->text(), QStringLiteral("Annuler"));
    // The fixed texts are looked up among all labels of the dialog, so their order does not
    // matter.
    QStringList texts;
    for (const QLabel* label : editor.findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("La disponibilité s’applique à tous les jours de la période sélectionnée.")));
    QVERIFY(texts.contains(QStringLiteral("Disponibilité")));
    dayPanelShot(&editor, QStringLiteral("period-editor"));
    QCOMPARE(m_fx.planning(), file);
    QVERIFY(!m_fx.hasBackup());
}

void TestAvailabilityEditor::apply_data()
{
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QStringList>("days");
    // End equals start, a period of one day: only the 30th gains an entry.
    QTest::newRow("the day it was opened on") << opened << "Disponible" << false
                                              << QStringList{"2025-01-29=Indisponible", "2025-01-30=Disponible",
                                                             "2025-01-31=Indisponible", "2025-02-03=Indisponible"};
    // Four days, 30 January to 2 February. The 31st is overwritten, while the 29th and 3 February,
    // just outside, keep their value.
    QTest::newRow("over the month's end, both ends included")
        << QDate(2025, 2, 2) << "Option" << false
        << QStringList{"2025-01-29=Indisponible", "2025-01-30=Option", "2025-01-31=Option",
                       "2025-02-01=Option",       "2025-02-02=Option", "2025-02-03=Indisponible"};
    // Clearing removes the entry of the 31st and does not write the chosen "Disponible": a day
    // without an entry differs from an available one.
    QTest::newRow("cleared") << QDate(2025, 2, 2) << "Disponible" << true
                             << QStringList{"2025-01-29=Indisponible", "2025-02-03=Indisponible"};
}

void TestAvailabilityEditor::apply()
{
    QFETCH(QDate, end);
    QFETCH(QString, status);
    QFETCH(bool, clear);
    QFETCH(QStringList, days);
    m_fx.setUp(annaAroundTheMonthEnd());
    const QByteArray file = m_fx.planning();
    // A copy taken before the click, to compare with what is read back from the file.
    const QMap<QString, DayDetails> details = *m_fx.store->person(m_fx.annaID)->details;
    AvailabilityEditor editor(*m_fx.store, m_fx.annaID, opened);
    editor.show();
    // The start is left on the day the editor was opened with.
    editor.endPicker()->setDate(end);
    QVERIFY(choose(editor.statusPicker(), status));
    (clear ? editor.clearButton() : editor.applyButton())->click();

    // A second save would have replaced the backup with the result of the first, and this would
    // fail.
    QVERIFY(m_fx.savedOnceSince(file));
    const Person saved = m_fx.savedAnna();
    QCOMPARE(storedDays(saved), days);
    // Only the availability is written: the details stay, also where it was cleared.
    QVERIFY(saved.details);
    QCOMPARE(saved.details->keys(), details.keys());
    QVERIFY(saved.details->value(dateKey(QDate(2025, 1, 31))) == details.value(dateKey(QDate(2025, 1, 31))));
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
}

void TestAvailabilityEditor::startMovesTheEnd()
{
    m_fx.setUp();
    AvailabilityEditor editor(*m_fx.store, m_fx.annaID, opened);
    editor.endPicker()->setDate(QDate(2025, 2, 4));
    // The start passes the end of 4 February and takes it along to the 10th.
    editor.startPicker()->setDate(QDate(2025, 2, 10));
    QCOMPARE(editor.end(), QDate(2025, 2, 10));
    // "Au" offers nothing before "Du".
    editor.endPicker()->setDate(QDate(2025, 2, 1));
    QCOMPARE(editor.end(), QDate(2025, 2, 10));
    // Moving the start back leaves the end where it was, but lowers the earliest date it accepts.
    editor.startPicker()->setDate(QDate(2025, 2, 5));
    QCOMPARE(editor.end(), QDate(2025, 2, 10));
    // The 6th lies before the former start of the 10th, so it is accepted only because the limit
    // followed the start back to the 5th.
    editor.endPicker()->setDate(QDate(2025, 2, 6));
    QCOMPARE(editor.end(), QDate(2025, 2, 6));
    QVERIFY(editor.applyButton()->isEnabled());
    QVERIFY(editor.clearButton()->isEnabled());
}

void TestAvailabilityEditor::typedPeriod_data()
{
    QTest::addColumn<bool>("intoStart");
    QTest::addColumn<QDateTimeEdit::Section>("clicked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("byReturn");
    const QDate opened(2027, 2, 8);
    const auto day = QDateTimeEdit::DaySection;
    const auto month = QDateTimeEdit::MonthSection;
    QTest::newRow("end in the next month")
        << false << day << "03/03/2027" << opened << QDate(2027, 3, 3) << false << false;
    QTest::newRow("end without slashes") << false << month << "07032027" << opened << QDate(2027, 3, 7) << false
                                         << false;
    QTest::newRow("end before the start") << false << day << "01/02/2027" << opened << opened << true << false;
    QTest::newRow("start past the end") << true << day << "10/02/2027" << QDate(2027, 2, 10) << QDate(2027, 2, 10)
                                        << false << false;
    QTest::newRow("end, then Return applies")
        << false << day << "03/03/2027" << opened << QDate(2027, 3, 3) << false << true;
}

// Dates typed into "Du" and "Au" as a user does, then "Appliquer": exactly the
// typed period is written, and an "Au" before "Du" is refused where it was typed.
void TestAvailabilityEditor::typedPeriod()
{
    QFETCH(bool, intoStart);
    QFETCH(QDateTimeEdit::Section, clicked);
    QFETCH(QString, typed);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, refused);
    QFETCH(bool, byReturn);
    m_fx.setUp();
    AvailabilityEditor editor(*m_fx.store, m_fx.annaID, QDate(2027, 2, 8));
    editor.show();
    QApplication::setActiveWindow(&editor);
    DateField* field = intoStart ? editor.startPicker() : editor.endPicker();
    QVERIFY(typeIntoSection(field, clicked, typed, byReturn ? Qt::Key_Return : Qt::Key_Tab));
    QCOMPARE(editor.start(), start);
    QCOMPARE(editor.end(), end);
    QCOMPARE(field->toolTip().isEmpty(), !refused);
    if (refused) {
        QCOMPARE(field->text(), QStringLiteral("08/02/2027"));
        QCOMPARE(field->toolTip(),
                 QStringLiteral("« 01/02/2027 » n’est pas retenu : la date ne peut pas précéder le 08/02/2027."));
        QCOMPARE(field->accessibleDescription(), field->toolTip());
        dayPanelShot(&editor, QStringLiteral("period-end-refused"));
        QVERIFY(field->isRefused());
        QVERIFY(field->palette().color(QPalette::Text) != editor.startPicker()->palette().color(QPalette::Text));
    }
    if (byReturn)
        QVERIFY(!editor.isVisible());
    else
        editor.applyButton()->click();
    QStringList days;
    for (QDate day = start; day <= end; day = day.addDays(1))
        days << dateKey(day) + QStringLiteral("=Disponible");
    QCOMPARE(storedDays(m_fx.savedAnna()), days);
}

void TestAvailabilityEditor::cancelWritesNothing()
{
    m_fx.setUp(annaAroundTheMonthEnd());
    const QByteArray file = m_fx.planning();
    AvailabilityEditor editor(*m_fx.store, m_fx.annaID, opened);
    editor.show();
    // Changes the status first, so that there is a choice for the cancel to discard.
    QVERIFY(choose(editor.statusPicker(), QStringLiteral("Option")));
    editor.cancelButton()->click();
    QVERIFY(!editor.isVisible());
    QCOMPARE(m_fx.planning(), file);
    QVERIFY(!m_fx.hasBackup());
    // The store in memory is unchanged too, not just the file.
    QCOMPARE(m_fx.store->person(m_fx.annaID)->availabilityOn(opened), std::nullopt);
}

void TestAvailabilityEditor::deletedCollaborator()
{
    m_fx.setUp();
    AvailabilityEditor editor(*m_fx.store, m_fx.annaID, opened);
    editor.show();
    // Anna disappears while the dialog is open on her id. The bytes are taken after this, so they
    // compare the click alone; the missing backup covers everything since setUp().
    m_fx.store->setPeople({});
    const QByteArray file = m_fx.planning();
    editor.applyButton()->click();
    QVERIFY(!editor.isVisible());
    QCOMPARE(m_fx.planning(), file);
    QVERIFY(!m_fx.hasBackup());
    // Applying must not bring her back.
    QVERIFY(m_fx.store->people().isEmpty());
}

void TestAvailabilityEditor::failedSaveClosesAllTheSame()
{
    m_fx.setUp();
    // A folder takes the place of the planning file, so that writing to that path fails whatever
    // the user's permissions.
    QVERIFY(QFile::remove(m_fx.store->url()));
    QVERIFY(QDir().mkdir(m_fx.store->url()));
    AvailabilityEditor editor(*m_fx.store, m_fx.annaID, opened);
    editor.show();
    editor.applyButton()->click();
    QVERIFY(!editor.isVisible());
    QVERIFY(m_fx.store->error());
    // Only the beginning is compared, as the rest gives the cause.
    QVERIFY(m_fx.store->error()->startsWith(QStringLiteral("La sauvegarde a échoué : ")));
    // The change stays in memory although it did not reach the disk.
    QCOMPARE(m_fx.store->person(m_fx.annaID)->availabilityOn(opened), std::optional(Availability::available));
}

QTEST_MAIN(TestAvailabilityEditor)
#include "TestAvailabilityEditor.moc"
