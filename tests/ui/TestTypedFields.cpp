#include "ui/DateField.h"
#include "ui/TimeField.h"

#include "support/TypingInFields.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A field in a window with another field after it, so that Tab has somewhere to go.
template <class Field>
struct Rig
{
    QWidget window;
    Field* field = new Field;
    QLineEdit* next = new QLineEdit;

    Rig()
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(next);
        window.resize(320, 120);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

class TestTypedFields : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void dates_data();
    void dates();
    void times_data();
    void times();
    void shiftBeforeEveryKey();
    void escapeKeepsTheStoredDate();
    void refusalStaysUntilTheNextEdit();
};

void TestTypedFields::dates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTimeEdit::Section>("clicked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    // The field starts at 08/02/2027, also its first allowed date, as "Au" does
    // when "Du" is that day.
    const QDate start(2027, 2, 8);
    const auto day = QDateTimeEdit::DaySection;
    const auto month = QDateTimeEdit::MonthSection;
    const auto year = QDateTimeEdit::YearSection;
    struct Row
    {
        const char* name;
        const char* locale;
        QDateTimeEdit::Section clicked;
        QString typed;
        QDate stored;
    };
    const Row rows[] = {
        {"fr day clicked", "fr_FR", day, "03/03/2027", QDate(2027, 3, 3)},
        {"fr month clicked", "fr_FR", month, "03/03/2027", QDate(2027, 3, 3)},
        {"fr year clicked", "fr_FR", year, "03/03/2027", QDate(2027, 3, 3)},
        {"fr no separators", "fr_FR", day, "07032027", QDate(2027, 3, 7)},
        {"fr short year", "fr_FR", month, "070327", QDate(2027, 3, 7)},
        {"fr single digits", "fr_FR", day, "3/3/27", QDate(2027, 3, 3)},
        {"fr points", "fr_FR", day, "03.03.2027", QDate(2027, 3, 3)},
        {"fr leap day", "fr_FR", day, "29/02/2028", QDate(2028, 2, 29)},
        {"fr no leap day", "fr_FR", day, "29/02/2027", start},
        {"fr before the minimum", "fr_FR", day, "03/02/2027", start},
        {"fr the minimum", "fr_FR", month, "08/02/2027", start},
        {"fr day alone", "fr_FR", day, "15", QDate(2027, 2, 15)},
        {"fr month alone", "fr_FR", month, "3", QDate(2027, 3, 8)},
        {"fr year alone", "fr_FR", year, "2028", QDate(2028, 2, 8)},
        {"fr day alone before the minimum", "fr_FR", day, "3", start},
        {"fr thirteenth month", "fr_FR", month, "13", start},
        {"fr two numbers", "fr_FR", day, "03/03", start},
        {"fr words", "fr_FR", day, "3 mars 2027", start},
        {"fr three-digit year", "fr_FR", day, "03/03/202", start},
        {"en day clicked", "en_US", day, "3/4/2027", QDate(2027, 3, 4)},
        {"en month clicked", "en_US", month, "03/04/27", QDate(2027, 3, 4)},
        {"en no separators", "en_US", day, "03042027", QDate(2027, 3, 4)},
        {"en leap day", "en_US", month, "2/29/28", QDate(2028, 2, 29)},
        {"en no leap day", "en_US", month, "2/29/27", start},
        {"en before the minimum", "en_US", day, "2/3/27", start},
        {"en day alone", "en_US", day, "15", QDate(2027, 2, 15)},
        {"en day first is no date", "en_US", day, "13/03/2027", start},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.locale) << row.clicked << row.typed << row.stored;
}

// Typed with real keys where the user clicked, then Tab: the field shows and
// holds exactly the typed date, or gives its date back and says why.
void TestTypedFields::dates()
{
    QFETCH(QString, locale);
    QFETCH(QDateTimeEdit::Section, clicked);
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    QLocale::setDefault(QLocale(locale));
    const QDate start(2027, 2, 8);
    Rig<DateField> rig;
    rig.field->setDate(start);
    rig.field->setMinimumDate(start);
    QSignalSpy changed(rig.field, &QDateEdit::dateChanged);
    QVERIFY(clickIntoSection(rig.field, clicked));
    QTest::keyClicks(rig.field, typed);
    QCOMPARE(rig.field->text(), typed); // every key shows as typed
    QTest::keyClick(rig.field, Qt::Key_Tab);

    QCOMPARE(rig.field->date(), stored);
    QCOMPARE(rig.field->text(), QLocale().toString(stored, QLocale::ShortFormat));
    QCOMPARE(changed.count(), stored == start ? 0 : 1);
    QVERIFY(rig.next->hasFocus());
    const bool takenAsTyped = stored != start || typed == QStringLiteral("08/02/2027");
    if (takenAsTyped) {
        QCOMPARE(rig.field->toolTip(), QString());
    } else {
        QVERIFY2(rig.field->toolTip().contains(typed), qPrintable(rig.field->toolTip()));
        QCOMPARE(rig.field->accessibleDescription(), rig.field->toolTip());
    }
}

void TestTypedFields::times_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTimeEdit::Section>("clicked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("stored");
    const auto hour = QDateTimeEdit::HourSection;
    const auto minute = QDateTimeEdit::MinuteSection;
    // The field starts at 09:30.
    struct Row
    {
        const char* name;
        QDateTimeEdit::Section clicked;
        QString typed;
        QTime stored;
    };
    const Row rows[] = {
        {"hour clicked", hour, "08:30", QTime(8, 30)},    {"minute clicked", minute, "08:30", QTime(8, 30)},
        {"evening", hour, "19:45", QTime(19, 45)},        {"no separator", hour, "0830", QTime(8, 30)},
        {"one-digit hour", minute, "8:30", QTime(8, 30)}, {"three digits", hour, "830", QTime(8, 30)},
        {"one digit each", hour, "9:5", QTime(9, 5)},     {"midnight", hour, "00:00", QTime(0, 0)},
        {"last minute", minute, "23:59", QTime(23, 59)},  {"24:00 is no time", hour, "24:00", QTime(9, 30)},
        {"sixty minutes", hour, "12:60", QTime(9, 30)},   {"hour alone", hour, "7", QTime(7, 30)},
        {"minute alone", minute, "5", QTime(9, 5)},       {"letters", hour, "midi", QTime(9, 30)},
        {"seconds", hour, "08:30:15", QTime(9, 30)},
    };
    for (const char* locale : {"fr_FR", "en_US"}) {
        for (const Row& row : rows) {
            QTest::addRow("%s %s", locale, row.name)
                << QString::fromLatin1(locale) << row.clicked << row.typed << row.stored;
        }
    }
}

void TestTypedFields::times()
{
    QFETCH(QString, locale);
    QFETCH(QDateTimeEdit::Section, clicked);
    QFETCH(QString, typed);
    QFETCH(QTime, stored);
    QLocale::setDefault(QLocale(locale));
    const QTime start(9, 30);
    Rig<TimeField> rig;
    rig.field->setTime(start);
    QSignalSpy changed(rig.field, &QTimeEdit::timeChanged);
    QVERIFY(clickIntoSection(rig.field, clicked));
    QTest::keyClicks(rig.field, typed);
    QCOMPARE(rig.field->text(), typed);
    QTest::keyClick(rig.field, Qt::Key_Tab);

    QCOMPARE(rig.field->time(), stored);
    QCOMPARE(rig.field->text(), stored.toString(QStringLiteral("HH:mm")));
    QCOMPARE(changed.count(), stored == start ? 0 : 1);
    QVERIFY(rig.next->hasFocus());
    QCOMPARE(rig.field->toolTip().isEmpty(), stored != start);
    QCOMPARE(rig.field->accessibleDescription(), rig.field->toolTip());
}

// A French keyboard types digits with Shift, and ":" needs it on most: the
// Shift key pressed alone before each character ends nothing.
void TestTypedFields::shiftBeforeEveryKey()
{
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    const auto typeShifted = [](QWidget* field, const QString& text) {
        for (const QChar c : text) {
            QTest::keyPress(field, Qt::Key_Shift);
            QTest::keyClick(field, c.toLatin1(), Qt::ShiftModifier);
            QTest::keyRelease(field, Qt::Key_Shift, Qt::ShiftModifier);
        }
    };
    Rig<DateField> dates;
    dates.field->setDate(QDate(2027, 2, 8));
    QVERIFY(clickIntoSection(dates.field, QDateTimeEdit::DaySection));
    typeShifted(dates.field, QStringLiteral("03/03/2027"));
    QTest::keyClick(dates.field, Qt::Key_Tab);
    QCOMPARE(dates.field->date(), QDate(2027, 3, 3));

    Rig<TimeField> times;
    times.field->setTime(QTime(9, 30));
    QVERIFY(clickIntoSection(times.field, QDateTimeEdit::HourSection));
    typeShifted(times.field, QStringLiteral("19:45"));
    QTest::keyClick(times.field, Qt::Key_Tab);
    QCOMPARE(times.field->time(), QTime(19, 45));
}

// Escape drops what was typed; Return takes it like Tab.
void TestTypedFields::escapeKeepsTheStoredDate()
{
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    Rig<DateField> rig;
    rig.field->setDate(QDate(2027, 2, 8));
    QVERIFY(clickIntoSection(rig.field, QDateTimeEdit::DaySection));
    QTest::keyClicks(rig.field, QStringLiteral("03/03/2027"));
    QTest::keyClick(rig.field, Qt::Key_Escape);
    QCOMPARE(rig.field->date(), QDate(2027, 2, 8));
    QCOMPARE(rig.field->text(), QStringLiteral("08/02/2027"));

    QTest::keyClicks(rig.field, QStringLiteral("1403"));
    QTest::keyClick(rig.field, Qt::Key_Backspace);
    QTest::keyClicks(rig.field, QStringLiteral("32027"));
    QTest::keyClick(rig.field, Qt::Key_Return);
    QCOMPARE(rig.field->date(), QDate(2027, 3, 14));
    QVERIFY(rig.field->hasFocus());
}

// The reason for a refusal stays on the field after it was left, until the
// user changes the date.
void TestTypedFields::refusalStaysUntilTheNextEdit()
{
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    Rig<DateField> rig;
    rig.field->setDate(QDate(2027, 2, 8));
    rig.field->setMinimumDate(QDate(2027, 2, 8));
    const QColor plain = rig.field->palette().color(QPalette::Text);
    QVERIFY(clickIntoSection(rig.field, QDateTimeEdit::DaySection));
    QTest::keyClicks(rig.field, QStringLiteral("01/02/2027"));
    QTest::mouseClick(rig.next, Qt::LeftButton);
    QCOMPARE(rig.field->date(), QDate(2027, 2, 8));
    const QString why = QStringLiteral("« 01/02/2027 » n’est pas retenu : la date ne peut pas précéder le 08/02/2027.");
    QCOMPARE(rig.field->toolTip(), why);
    QCOMPARE(rig.field->accessibleDescription(), why);
    QVERIFY(rig.field->isRefused());
    QVERIFY(rig.field->palette().color(QPalette::Text) != plain);
    // Coming back without a change keeps it; stepping the date takes it away.
    rig.field->setFocus();
    QCOMPARE(rig.field->toolTip(), why);
    QTest::keyClick(rig.field, Qt::Key_Up);
    QVERIFY(!rig.field->isRefused());
    QCOMPARE(rig.field->toolTip(), QString());
    QCOMPARE(rig.field->accessibleDescription(), QString());
    QCOMPARE(rig.field->palette().color(QPalette::Text), plain);

    // Typing again takes it away too, before the new text is read.
    QVERIFY(clickIntoSection(rig.field, QDateTimeEdit::DaySection));
    QTest::keyClicks(rig.field, QStringLiteral("31/02/2027"));
    QTest::keyClick(rig.field, Qt::Key_Return);
    QCOMPARE(rig.field->toolTip(), QStringLiteral("« 31/02/2027 » n’est pas retenu : cette date n’existe pas."));
    QTest::keyClick(rig.field, Qt::Key_1);
    QVERIFY(!rig.field->isRefused());
    QCOMPARE(rig.field->toolTip(), QString());
}

QTEST_MAIN(TestTypedFields)
#include "TestTypedFields.moc"
