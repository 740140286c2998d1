/*
 * Checks the month grid of the planning screen and its colour legend through what a user meets:
 * texts, pixels, clicks and accessible names. Grid builds a month for one person, gives it a fixed
 * size and records the days its callback reports; tests find the square of a day through its cell
 * index, then click it or read colours from a rendered image. Some data rows switch the
 * process-wide locale and time zone, which cleanup() puts back. A person edited in the fixture is
 * handed over again with setPerson() before the month is rendered or read.
 */
#include "PlanningFixture.h"

#include "planning/CalendarCells.h"
#include "planning/CalendarLegend.h"
#include "planning/CalendarMonth.h"
#include "ui/RowOrColumnLayout.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTest>

namespace {

// One call of the month's callback. The list keeps the order of arrival, so a test can check both
// the day and the keys held.
struct Click
{
    QDate day;
    Qt::KeyboardModifiers modifiers;
};

// A month of a person with one day of each state, rendered square cells of 40.
struct Grid
{
    Person person;
    QList<Click> clicks;
    // Declared last, so it is destroyed before the click list that its callback writes to.
    std::unique_ptr<CalendarMonth> month;

    // The callback captures this, so a Grid must stay where it was built: after a move the month
    // would still report to the old object. With withOnSelect false the callback stays empty,
    // which gives a month without selection.
    explicit Grid(const QDate& shown, const QSet<QDate>& selected = {}, bool withOnSelect = true)
    {
        person = makePerson(QStringLiteral("Alice"));
        CalendarMonth::OnSelect onSelect;
        if (withOnSelect)
            onSelect = [this](const QDate& day, Qt::KeyboardModifiers modifiers) { clicks.append({day, modifiers}); };
        month = std::make_unique<CalendarMonth>(shown, person, selected, true, onSelect, flexibleCalendarColumns());
        // The tests read cell rectangles only after this size is set. Seven cells of 40 take 280
        // of the 322 in width.
        month->resize(322, month->heightForWidth(322));
    }

    // The index counts the leading blanks too: 1 August 2021 is a Sunday, so it has index 6. A day
    // outside the shown month gives -1, so callers pass days of that month only.
    int indexOf(const QDate& day) const { return int(monthCells(month->month()).indexOf(day)); }
    QRect square(const QDate& day) const { return month->cellRect(indexOf(day)); }
};

} // namespace

class TestCalendarMonth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePlanningSettings(); }
    // Runs after each data row, also after a skipped or failed one. Without it a row in en_US or
    // São Paulo would change the texts and dates of the tests that follow.
    void cleanup()
    {
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        useTimeZone("Europe/Paris");
    }

    void monthCells_data();
    void monthCells();
    void texts_data();
    void texts();
    void fillsAndInks_data();
    void fillsAndInks();
    void outlines_data();
    void outlines();
    void schemeInks_data();
    void schemeInks();
    void clicks();
    void clicksThatDoNothing();
    void accessibleNames_data();
    void accessibleNames();
    void inputsRedrawInPlace();
    void legend_data();
    void legend();
    void legendRowOrColumn();
};

// The month is given by an arbitrary day in it, such as the 14th or the 31st, because only year
// and month may count. Leading, days and trailing add up to whole weeks: 6 + 31 + 5 = 42 for
// August 2021.
void TestCalendarMonth::monthCells_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("leading");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("trailing");
    QTest::newRow("February 2021: Monday start, 4 full weeks")
        << "fr_FR" << QByteArray("Europe/Paris") << QDate(2021, 2, 14) << 0 << 28 << 0;
    QTest::newRow("August 2021: Sunday start, 6 rows")
        << "fr_FR" << QByteArray("Europe/Paris") << QDate(2021, 8, 31) << 6 << 31 << 5;
    QTest::newRow("September 2025: Monday start, 30 days")
        << "fr_FR" << QByteArray("Europe/Paris") << QDate(2025, 9, 1) << 0 << 30 << 5;
    // With weeks starting on Sunday, 1 August 2021 would have no blanks before it; the six
    // expected here show that the locale does not move the first column.
    QTest::newRow("en_US keeps Monday first")
        << "en_US" << QByteArray("Europe/Paris") << QDate(2021, 8, 1) << 6 << 31 << 5;
    // Clocks went forward at midnight on 4 November 2018 there, so a calculation through local
    // midnights could lose or repeat a day.
    QTest::newRow("São Paulo, November 2018 without a midnight on the 4th")
        << "fr_FR" << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 4) << 3 << 30 << 2;
    QTest::newRow("en_US in São Paulo, November 2018")
        << "en_US" << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 30) << 3 << 30 << 2;
}

// Compares the whole cell list with one rebuilt from the three counts, so a shifted, missing or
// doubled day fails at its own index.
void TestCalendarMonth::monthCells()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, zone);
    QFETCH(QDate, month);
    QFETCH(int, leading);
    QFETCH(int, days);
    QFETCH(int, trailing);
    QLocale::setDefault(QLocale(locale));
    // The zone has to be in force before the cells are computed. A system without it skips the row
    // instead of failing.
    if (!useTimeZone(zone))
        QSKIP("time zone not installed");

    // The leading colons are needed: inside this class the plain name means the test method and
    // hides the free function.
    const QList<std::optional<QDate>> cells = ::monthCells(month);
    QCOMPARE(cells.size(), leading + days + trailing);
    QCOMPARE(cells.size() % 7, 0);
    for (int i = 0; i < cells.size(); ++i) {
        // For August 2021, index 6 gives day 1 and index 36 gives day 31; index 5 gives 0 and
        // index 37 gives 32, which are both blanks.
        const int day = i - leading + 1;
        if (day < 1 || day > days)
            QVERIFY2(!cells.at(i), qPrintable(QString::number(i)));
        else
            QCOMPARE(cells.at(i), std::optional<QDate>(QDate(month.year(), month.month(), day)));
    }
    // An invalid date has no month to lay out and gives no cells at all, not a row of blanks.
    QVERIFY(::monthCells(QDate()).isEmpty());
}

// The title begins with a capital although French writes month names in lower case, and day
// numbers carry no leading zero.
void TestCalendarMonth::texts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("number");
    QTest::newRow("French December") << "fr_FR" << QDate(2026, 12, 5) << "Décembre 2026" << "5";
    QTest::newRow("French March") << "fr_FR" << QDate(2025, 3, 31) << "Mars 2025" << "31";
    QTest::newRow("English") << "en_US" << QDate(2018, 11, 4) << "November 2018" << "4";
    QTest::newRow("German") << "de_DE" << QDate(2024, 3, 9) << "März 2024" << "9";
}

void TestCalendarMonth::texts()
{
    QFETCH(QString, locale);
    QFETCH(QDate, day);
    QFETCH(QString, title);
    QFETCH(QString, number);
    // Set before the month is built, so the title is right whether it is made at construction or
    // when asked for.
    QLocale::setDefault(QLocale(locale));
    Grid grid(day);
    // The interface locale of the widgets does not take part.
    grid.month->setLocale(QLocale(QStringLiteral("ja_JP")));
    QCOMPARE(grid.month->title(), title);
    QCOMPARE(dayNumberText(day), number);
}

void TestCalendarMonth::fillsAndInks_data()
{
    QTest::addColumn<int>("state"); // -1: not set
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("available") << int(Availability::available) << QColor::fromRgbF(0.86f, 0.98f, 0.90f)
                               << QColor::fromRgbF(0.10f, 0.40f, 0.23f);
    QTest::newRow("tentative") << int(Availability::tentative) << QColor::fromRgbF(1.00f, 0.95f, 0.77f)
                               << QColor::fromRgbF(0.57f, 0.27f, 0.05f);
    QTest::newRow("unavailable") << int(Availability::unavailable) << QColor::fromRgbF(0.99f, 0.88f, 0.89f)
                                 << QColor::fromRgbF(0.65f, 0.10f, 0.12f);
    QTest::newRow("not set") << -1 << QColor::fromRgbF(0.93f, 0.93f, 0.93f) << QColor::fromRgbF(0.45f, 0.45f, 0.45f);
}

// Checks the two colour functions first, then that the painted cell uses them, so a failure tells
// a wrong palette from wrong painting.
void TestCalendarMonth::fillsAndInks()
{
    QFETCH(int, state);
    QFETCH(QColor, fill);
    QFETCH(QColor, ink);
    const std::optional<Availability> availability =
        state < 0 ? std::nullopt : std::optional<Availability>(Availability(state));
    QCOMPARE(availabilityFill(availability), fill);
    QCOMPARE(availabilityInk(availability), ink);

    // A day of a month that holds no today, so no outline comes in the way.
    const QDate day(2021, 2, 10);
    Grid grid(day);
    if (availability)
        grid.person.days.insert(dateKey(day), *availability);
    // The edit above only touched the fixture's own person; this call brings it to the month.
    grid.month->setPerson(grid.person);
    // Both pixel ratios are tried because the image is measured in device pixels while the cell
    // rectangles are in widget units.
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage image = renderWidget(grid.month.get(), ratio, Qt::black);
        const QRect square = grid.square(day);
        // Six units from the left edge at half height lies inside the cell but clear of the number
        // in its middle, so the plain fill is read. The tolerance of 2 leaves room for rounding.
        const QPoint inside = square.topLeft() + QPoint(6, square.height() / 2);
        QVERIFY(colourDistance(image.pixelColor(inside * ratio), fill) <= 2);
        // The number is drawn in the ink, in the middle of the cell.
        QVERIFY(areaHasColour(image, square.adjusted(10, 10, -10, -10), ink, 12));
        // Blue is the selection colour, and nothing is selected here.
        QVERIFY(!areaHasColour(image, square.adjusted(10, 10, -10, -10), KorTheme::blue(), 30));
    }
}

void TestCalendarMonth::outlines_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("today");
    QTest::addColumn<QString>("outline"); // "blue", "ink" or "none"
    QTest::newRow("plain day") << false << false << "none";
    QTest::newRow("selected") << true << false << "blue";
    QTest::newRow("today") << false << true << "ink";
    QTest::newRow("selected today: only the selection") << true << true << "blue";
}

// Tells the outlines apart by two points: one on the left edge and one just outside the cell. Only
// an outline that is centred on the edge reaches the outer point.
void TestCalendarMonth::outlines()
{
    QFETCH(bool, selected);
    QFETCH(bool, today);
    QFETCH(QString, outline);
    const QDate now = QDate::currentDate();
    // Picks another day that is still in the current month: on the 15th it takes the 22nd, on the
    // 16th the 9th. The month shown has to be the current one, since the today outline appears
    // nowhere else.
    const QDate day = today ? now : (now.day() > 15 ? now.addDays(-7) : now.addDays(7));
    Grid grid(now, selected ? QSet<QDate>{day} : QSet<QDate>{});
    grid.person.days.insert(dateKey(day), Availability::unavailable);
    grid.month->setPerson(grid.person);
    const QColor ink = availabilityInk(Availability::unavailable);
    const QColor fill = availabilityFill(Availability::unavailable);

    const QImage image = renderWidget(grid.month.get(), 2, Qt::black);
    const QRect square = grid.square(day);
    // On the left edge, half-way down: the outline is centred on the edge.
    const QColor edge = image.pixelColor(QPoint(square.left(), square.center().y()) * 2);
    // One unit outside the cell: the selection paints it blue, while a plain day leaves the black
    // background there.
    const QColor outer = image.pixelColor(QPoint(square.left() - 1, square.center().y()) * 2);
    if (outline == "blue") {
        QVERIFY(colourDistance(edge, KorTheme::blue()) <= 12);
        QVERIFY(colourDistance(outer, KorTheme::blue()) <= 40);
    } else if (outline == "ink") {
        QVERIFY(colourDistance(edge, ink) <= 12);
        // A day that is merely today must not look selected, so blue is ruled out here.
        QVERIFY(colourDistance(outer, KorTheme::blue()) > 60);
    } else {
        QVERIFY(colourDistance(outer, Qt::black) <= 12);
        QVERIFY(colourDistance(edge, ink) > 30 && colourDistance(edge, KorTheme::blue()) > 60);
        QVERIFY(colourDistance(image.pixelColor((square.topLeft() + QPoint(6, square.height() / 2)) * 2), fill) <= 2);
    }
}

void TestCalendarMonth::schemeInks_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QColor>("title");
    QTest::addColumn<QColor>("letters");
    QTest::newRow("dark") << int(ColorScheme::dark) << QColor(Qt::white) << QColor::fromRgbF(0.7f, 0.7f, 0.7f);
    QTest::newRow("light") << int(ColorScheme::light) << QColor::fromRgbF(0.13f, 0.13f, 0.13f)
                           << QColor::fromRgbF(0.43f, 0.43f, 0.43f);
}

// The background is chosen to contrast with the scheme's text. The space above the first cell is
// split in two halves, the title in the upper one and the weekday letters in the lower one.
void TestCalendarMonth::schemeInks()
{
    QFETCH(int, scheme);
    QFETCH(QColor, title);
    QFETCH(QColor, letters);
    Grid grid(QDate(2021, 2, 1));
    grid.month->setColorScheme(ColorScheme(scheme));
    const QColor background = scheme == int(ColorScheme::dark) ? QColor(Qt::black) : QColor(Qt::white);
    const QImage image = renderWidget(grid.month.get(), 2, background);
    const QRect firstCell = grid.month->cellRect(0);
    const QRect titleBand(0, 0, grid.month->width(), firstCell.top() / 2);
    const QRect letterBand(0, firstCell.top() / 2, grid.month->width(), firstCell.top() / 2);
    QVERIFY(areaHasColour(image, titleBand, title, 8));
    QVERIFY(areaHasColour(image, letterBand, letters, 8));
    // Title and letters have different colours, so finding the title's colour among the letters
    // would mean that they share one.
    QVERIFY(!areaHasColour(image, letterBand, title, 8));
}

// The first and last day are the ends of the range, at index 6 and 36. Ctrl on the second click
// shows that the modifiers reach the callback unchanged.
void TestCalendarMonth::clicks()
{
    Grid grid(QDate(2021, 8, 10));
    grid.month->show();
    // The window has to be on screen before mouse events are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(grid.month.get()));
    const QDate first(2021, 8, 1);
    const QDate last(2021, 8, 31);
    clickAt(grid.month.get(), grid.square(first).center());
    clickAt(grid.month.get(), grid.square(last).center(), Qt::ControlModifier);
    QCOMPARE(grid.clicks.size(), 2);
    QCOMPARE(grid.clicks.at(0).day, first);
    QCOMPARE(grid.clicks.at(0).modifiers, Qt::KeyboardModifiers(Qt::NoModifier));
    QCOMPARE(grid.clicks.at(1).day, last);
    QCOMPARE(grid.clicks.at(1).modifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
}

void TestCalendarMonth::clicksThatDoNothing()
{
    // August 2021 starts with six blanks and ends with five.
    Grid grid(QDate(2021, 8, 10));
    grid.month->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.month.get()));
    // These are the first and last blank on either side; their neighbours 6 and 36 hold the 1st
    // and the 31st.
    for (const int blank : {0, 5, 37, 41})
        clickAt(grid.month.get(), grid.month->cellRect(blank).center());
    QVERIFY(grid.clicks.isEmpty());
    // Blanks have no button of their own.
    QCOMPARE(grid.month->dayButtons().size(), 31);

    // The same month without a callback. The 2nd is a real day, so this click lands on a cell and
    // must pass with nothing to call.
    Grid exported(QDate(2021, 8, 10), {}, false);
    exported.month->show();
    QVERIFY(QTest::qWaitForWindowExposed(exported.month.get()));
    QVERIFY(!exported.month->hasOnSelect());
    clickAt(exported.month.get(), exported.square(QDate(2021, 8, 2)).center());
    QVERIFY(exported.clicks.isEmpty());
}

// The date follows the locale while the state stays French, as the last row shows.
void TestCalendarMonth::accessibleNames_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("name");
    QTest::newRow("available") << "fr_FR" << int(Availability::available)
                               << "Alice, lundi 3 mars 2025, Disponible";
    QTest::newRow("tentative") << "fr_FR" << int(Availability::tentative) << "Alice, lundi 3 mars 2025, Option";
    QTest::newRow("unavailable") << "fr_FR" << int(Availability::unavailable)
                                 << "Alice, lundi 3 mars 2025, Indisponible";
    QTest::newRow("not set") << "fr_FR" << -1 << "Alice, lundi 3 mars 2025, Non renseigné";
    QTest::newRow("English date, French state") << "en_US" << -1 << "Alice, Monday, March 3, 2025, Non renseigné";
}

void TestCalendarMonth::accessibleNames()
{
    QFETCH(QString, locale);
    QFETCH(int, state);
    QFETCH(QString, name);
    QLocale::setDefault(QLocale(locale));
    const QDate day(2025, 3, 3);
    Grid grid(day);
    if (state >= 0)
        grid.person.days.insert(dateKey(day), Availability(state));
    grid.month->setPerson(grid.person);
    // The buttons stand for days only, without the blanks, so the 3rd is at position 2 whatever
    // weekday the month starts on.
    QAbstractButton* button = grid.month->dayButtons().at(2);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    // The query returns null when there is no interface, and the next lines dereference it.
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

// New availability and selection must repaint the existing buttons. Comparing the pointers catches
// a rebuild, which would give the same picture but drop focus or a press in progress.
void TestCalendarMonth::inputsRedrawInPlace()
{
    const QDate day(2021, 2, 10);
    Grid grid(day);
    const QList<QAbstractButton*> before = grid.month->dayButtons();
    grid.person.days.insert(dateKey(day), Availability::available);
    grid.month->setPerson(grid.person);
    grid.month->setSelectedDates({day});
    QCOMPARE(grid.month->dayButtons(), before);
    const QImage image = renderWidget(grid.month.get(), 1, Qt::black);
    const QRect square = grid.square(day);
    QVERIFY(colourDistance(image.pixelColor(square.topLeft() + QPoint(6, square.height() / 2)),
                           availabilityFill(Availability::available)) <= 2);
    QVERIFY(colourDistance(image.pixelColor(square.left(), square.center().y()), KorTheme::blue()) <= 20);

    // A new month may change the number of buttons, here from 28 to 31.
    grid.month->setMonth(QDate(2021, 3, 1));
    QCOMPARE(grid.month->dayButtons().size(), 31);
    QCOMPARE(grid.month->title(), QStringLiteral("Mars 2021"));
}

// Colours are listed in the order of the legend's texts. The grey for an unset day is the same in
// both schemes, and the light colours equal the inks of the day cells.
void TestCalendarMonth::legend_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QList<QColor>>("colours");
    const QColor grey(0x8e, 0x8e, 0x93);
    QTest::newRow("dark") << int(ColorScheme::dark)
                          << QList<QColor>{KorTheme::green(), KorTheme::orange(), KorTheme::red(), grey};
    QTest::newRow("light") << int(ColorScheme::light)
                           << QList<QColor>{QColor::fromRgbF(0.10f, 0.40f, 0.23f), QColor::fromRgbF(0.57f, 0.27f, 0.05f),
                                            QColor::fromRgbF(0.65f, 0.10f, 0.12f), grey};
}

void TestCalendarMonth::legend()
{
    QFETCH(int, scheme);
    QFETCH(QList<QColor>, colours);
    CalendarLegend legend;
    legend.setColorScheme(ColorScheme(scheme));
    const QStringList expected{QStringLiteral("Disponible"), QStringLiteral("Option"), QStringLiteral("Indisponible"),
                               QStringLiteral("Non renseigné")};
    // Checked before the loop, which reads the list by position.
    QCOMPARE(legend.texts().size(), 4);
    legend.resize(legend.sizeHint());
    const QImage image = renderWidget(&legend, 2, Qt::black);
    for (int i = 0; i < 4; ++i) {
        QLabel* text = legend.texts().at(i);
        QCOMPARE(text->text(), expected.at(i));
        QCOMPARE(text->palette().color(QPalette::WindowText), colours.at(i));
        // The symbol before the text is drawn in the same colour.
        const QWidget* entry = text->parentWidget();
        // The label's x within its entry is the width left for the symbol, so this area ends where
        // the text begins and the text cannot satisfy the check by itself.
        const QRect symbolArea(entry->pos(), QSize(text->x(), entry->height()));
        QVERIFY(areaHasColour(image, symbolArea, colours.at(i), 6));
    }
}

// Tests the exact switching point: at its preferred width the legend is a row, one unit narrower
// it is a column.
void TestCalendarMonth::legendRowOrColumn()
{
    CalendarLegend legend;
    legend.show();
    const int rowWidth = legend.sizeHint().width();
    legend.resize(rowWidth, legend.heightForWidth(rowWidth));
    QTest::qWait(1);
    // Applies the layout now, so the positions read below belong to the new size.
    legend.layout()->activate();
    QVERIFY(legend.arrangement()->isRow());
    // The same labels are used after the change, so the entries are moved and not created again.
    const QList<QLabel*> texts = legend.texts();
    QCOMPARE(texts.at(0)->parentWidget()->y(), texts.at(3)->parentWidget()->y());
    const int rowHeight = legend.height();

    legend.resize(rowWidth - 1, legend.heightForWidth(rowWidth - 1));
    legend.layout()->activate();
    QVERIFY(!legend.arrangement()->isRow());
    QVERIFY(legend.height() > 3 * rowHeight);
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(texts.at(i)->parentWidget()->x(), 0);
        // QRect::bottom() is the last row inside the rectangle, hence the 1, and 10 is the
        // spacing. An entry at 0 with a height of 20 has its bottom at 19, so the next one starts
        // at 30.
        QCOMPARE(texts.at(i)->parentWidget()->y(),
                 texts.at(i - 1)->parentWidget()->geometry().bottom() + 1 + 10);
    }
}

// The generated moc code is included after this because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestCalendarMonth)
#include "TestCalendarMonth.moc"
