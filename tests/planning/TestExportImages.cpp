#include "PlanningFixture.h"

#include "branding/Branding.h"
#include "model/DayKeys.h"
#include "model/Person.h"
#include "planning/CalendarCells.h"
#include "planning/CalendarExport.h"
#include "planning/CalendarMonth.h"
#include "planning/PlanningImage.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Consecutive days counted from first, running past a month's end when needed: 7 days from 26
// February 2021 end on 4 March. A count of zero gives an empty list.
QList<QDate> daysFrom(const QDate& first, int count)
{
    QList<QDate> days;
    for (int i = 0; i < count; ++i)
        days.append(first.addDays(i));
    return days;
}

Person person(const QString& name, const QString& role)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.role = role;
    return p;
}

// Compares channel by channel and leaves alpha out. A tolerance of 0 asks for the exact colour.
bool near(const QColor& actual, const QColor& expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
           && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QString describe(const QColor& colour)
{
    return QStringLiteral("(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// Finds the tiles by object name, at any depth below the picture. teamImageCells relies on their
// order: with one person, tile i stands for day i.
QList<QWidget*> tiles(const QWidget& picture)
{
    return picture.findChildren<QWidget*>(QStringLiteral("stateTile"));
}

// A pixel near the top edge of a tile, clear of its symbol, at scale 2.
QColor tileColour(const QImage& image, const QWidget& picture, const QWidget& tile)
{
    // The point is carried from the tile to the picture, then doubled. A tile at (100, 50) that is
    // 40 wide gives (120, 54) in points and pixel (240, 108).
    const QPoint topMiddle = tile.mapTo(&picture, QPoint(tile.width() / 2, 4));
    return image.pixelColor(topMiddle * 2);
}

QStringList labelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// A point of a day's cell clear of its number, in the picture's pixels at 0.75.
QPoint cellPoint(const CalendarExport& picture, int monthIndex, const QDate& day)
{
    const CalendarMonth* month = picture.monthViews().at(monthIndex);
    const QList<std::optional<QDate>> cells = monthCells(month->month());
    // The index is the day's position among the month's cells. A day of another month would give
    // -1, so callers must pass one that belongs to the month at monthIndex.
    const QRect cell = month->cellRect(int(cells.indexOf(std::optional<QDate>(day))));
    const QPoint inPicture = month->mapTo(&picture, QPoint(cell.center().x(), cell.top() + cell.height() / 8));
    // Multiplied as floating point and then rounded: 101 points become 75.75 and so pixel 76.
    return QPointF(QPointF(inPicture) * 0.75).toPoint();
}

} // namespace

class TestExportImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void collaboratorImageWidth_data();
    void collaboratorImageWidth();
    void collaboratorImageHeightFollowsTheMonths();
    void collaboratorImagePixels_data();
    void collaboratorImagePixels();
    void contactLines_data();
    void contactLines();

    void teamImageWidth_data();
    void teamImageWidth();
    void teamImageCells();
    void teamImageWithoutPeople();
    void teamImageCutsNoText_data();
    void teamImageCutsNoText();
    void longNameCutAfterTwoLines();
    void teamImageEncodings();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Branding> m_branding;
};

void TestExportImages::initTestCase()
{
    usePlanningSettings();
}

void TestExportImages::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_branding =
        std::make_unique<Branding>(new QSettings(m_dir->filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat));
    m_branding->setName(QStringLiteral("L'Atelier"));
}

void TestExportImages::cleanup()
{
    m_branding.reset();
    m_dir.reset();
}

void TestExportImages::collaboratorImageWidth_data()
{
    QTest::addColumn<QList<QDate>>("months");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    QTest::newRow("one") << QList<QDate>{QDate(2021, 8, 1)} << 620 << 465;
    QTest::newRow("two") << QList<QDate>{QDate(2021, 8, 1), QDate(2021, 9, 1)} << 1020 << 765;
    QTest::newRow("three") << QList<QDate>{QDate(2021, 8, 1), QDate(2021, 9, 1), QDate(2021, 10, 1)} << 1460 << 1095;
}

void TestExportImages::collaboratorImageWidth()
{
    QFETCH(QList<QDate>, months);
    QFETCH(int, points);
    QFETCH(int, pixels);
    CalendarExport picture(person(QStringLiteral("Anna"), QStringLiteral("Régie")), months, *m_branding);
    QCOMPARE(CalendarExport::widthFor(months.size()), points);
    const QImage image = picture.render(0.75);
    QCOMPARE(image.width(), pixels);
    QCOMPARE(picture.monthViews().size(), months.size());
    for (const CalendarMonth* month : picture.monthViews()) {
        QVERIFY(!month->compact());
        QVERIFY(!month->hasOnSelect());
        QVERIFY(month->selectedDates().isEmpty());
        QCOMPARE(month->colorScheme(), ColorScheme::light);
    }
}

void TestExportImages::collaboratorImageHeightFollowsTheMonths()
{
    const Person anna = person(QStringLiteral("Anna"), QStringLiteral("Régie"));
    // Four weeks against six.
    const int february = CalendarExport(anna, {QDate(2021, 2, 1)}, *m_branding).render(0.75).height();
    // With weeks starting on Monday, February 2021 fills exactly four rows, as it has 28 days and
    // begins on a Monday. August begins on a Sunday: one day in the first row, 28 in the next
    // four, two in the last.
    const int august = CalendarExport(anna, {QDate(2021, 8, 1)}, *m_branding).render(0.75).height();
    QVERIFY2(february < august, qPrintable(QStringLiteral("%1 %2").arg(february).arg(august)));
}

// PNG is lossless and gets a tolerance of 0, JPEG gets 4 levels per channel. The enum travels as
// an int and is cast back in the test.
void TestExportImages::collaboratorImagePixels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("monthCount");
    QTest::newRow("PNG, one month") << int(ExportType::png) << 0 << 1;
    QTest::newRow("JPEG, one month") << int(ExportType::jpeg) << 4 << 1;
    QTest::newRow("PNG, three months") << int(ExportType::png) << 0 << 3;
    QTest::newRow("JPEG, three months") << int(ExportType::jpeg) << 4 << 3;
}

void TestExportImages::collaboratorImagePixels()
{
    QFETCH(int, type);
    QFETCH(int, tolerance);
    QFETCH(int, monthCount);
    Person anna = person(QStringLiteral("Anna Lefèvre"), QStringLiteral("Régie"));
    anna.email = QStringLiteral("anna@atelier.fr");
    anna.phone = QStringLiteral("06 12 34 56 78");
    const QList<QDate> months =
        QList<QDate>{QDate(2021, 8, 1), QDate(2021, 9, 1), QDate(2021, 10, 1)}.mid(0, monthCount);
    anna.days.insert(dateKey(QDate(2021, 8, 10)), Availability::available);
    anna.days.insert(dateKey(QDate(2021, 8, 11)), Availability::tentative);
    anna.days.insert(dateKey(QDate(2021, 8, 12)), Availability::unavailable);
    const std::optional<QByteArray> bytes = renderCalendarExport(anna, months, ExportType(type), *m_branding);
    QVERIFY(bytes);
    const QImage decoded = QImage::fromData(*bytes);
    const QString shots = qEnvironmentVariable("KORVANEL_SHOTS");
    if (!shots.isEmpty()) {
        QFile file(shots
                   + QStringLiteral("/collaborator-%1-%2.%3")
                         .arg(monthCount)
                         .arg(type == int(ExportType::png) ? QStringLiteral("png") : QStringLiteral("jpeg"))
                         .arg(type == int(ExportType::png) ? QStringLiteral("png") : QStringLiteral("jpg")));
        if (file.open(QIODevice::WriteOnly))
            file.write(*bytes);
    }
    CalendarExport picture(anna, months, *m_branding);
    const QImage rendered = picture.render(0.75);
    QCOMPARE(decoded.size(), rendered.size());
    const int corner = type == int(ExportType::png) ? 0 : 2;
    QVERIFY(near(decoded.pixelColor(0, 0), Qt::white, corner));
    QVERIFY(near(decoded.pixelColor(decoded.width() - 1, decoded.height() - 1), Qt::white, corner));
    const QColor available = decoded.pixelColor(cellPoint(picture, 0, QDate(2021, 8, 10)));
    QVERIFY2(near(available, QColor(219, 250, 230), tolerance), qPrintable(describe(available)));
    const QColor notSet = decoded.pixelColor(cellPoint(picture, 0, QDate(2021, 8, 13)));
    QVERIFY2(near(notSet, QColor(237, 237, 237), tolerance), qPrintable(describe(notSet)));
    if (type == int(ExportType::png)) {
        QVERIFY(decoded.convertToFormat(QImage::Format_ARGB32) == rendered.convertToFormat(QImage::Format_ARGB32));
        QVERIFY(bytes->size() < qsizetype(decoded.width()) * decoded.height());
    } else {
        QVERIFY(bytes->startsWith("\xFF\xD8"));
    }
}

// A line counts as absent when its text is only white space, newlines and tabs included. Spaces
// around a real address neither hide the line nor get removed from it.
void TestExportImages::contactLines_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("emailShown");
    QTest::addColumn<bool>("phoneShown");
    QTest::newRow("both") << QStringLiteral(" anna@atelier.fr ") << QStringLiteral("06") << true << true;
    QTest::newRow("e-mail of spaces") << QStringLiteral("  \n ") << QStringLiteral("06") << false << true;
    QTest::newRow("none") << QString() << QStringLiteral("\t") << false << false;
}

void TestExportImages::contactLines()
{
    QFETCH(QString, email);
    QFETCH(QString, phone);
    QFETCH(bool, emailShown);
    QFETCH(bool, phoneShown);
    Person anna = person(QStringLiteral("Anna"), QStringLiteral("Régie"));
    anna.email = email;
    anna.phone = phone;
    CalendarExport picture(anna, {QDate(2021, 8, 1)}, *m_branding);
    // The accessors give null when the line is left out, which the cast turns into false.
    QCOMPARE(bool(picture.emailLabel()), emailShown);
    QCOMPARE(bool(picture.phoneLabel()), phoneShown);
    // Shown as stored, surrounding spaces included.
    if (emailShown)
        QCOMPARE(picture.emailLabel()->text(), email);
    // Reads as an implication: when the e-mail is not shown, no label of the picture may carry its
    // raw text.
    QVERIFY(!labelTexts(picture).contains(email) || emailShown);
}

// Both rows fit 356 points plus 54 per day, doubled by the scale: 356 + 7 × 54 = 734 points or
// 1468 pixels, and 356 + 31 × 54 = 2030 points or 4060 pixels.
void TestExportImages::teamImageWidth_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("title");
    // The title follows the first day, even when the days run into the next month.
    QTest::newRow("seven days") << QDate(2021, 2, 26) << 7 << 1468 << QStringLiteral("Février 2021");
    QTest::newRow("a month of 31") << QDate(2021, 8, 1) << 31 << 4060 << QStringLiteral("Août 2021");
}

void TestExportImages::teamImageWidth()
{
    QFETCH(QDate, first);
    QFETCH(int, count);
    QFETCH(int, pixels);
    QFETCH(QString, title);
    const QList<Person> people{person(QStringLiteral("Anna"), QStringLiteral("Régie")),
                               person(QStringLiteral("Bruno"), QStringLiteral("Son"))};
    PlanningImage picture(people, daysFrom(first, count), {}, *m_branding);
    const QImage image = picture.render(2);
    QCOMPARE(image.width(), pixels);
    QVERIFY(labelTexts(picture).contains(title));
    QVERIFY(labelTexts(picture).contains(QStringLiteral("PLANNING DES DISPONIBILITÉS")));
    // One tile per person and day, filled in or not: 14 for seven days, 62 for thirty-one.
    QCOMPARE(tiles(picture).size(), count * 2);
    // 73 points per person.
    PlanningImage alone(people.mid(0, 1), daysFrom(first, count), {}, *m_branding);
    QCOMPARE(image.height() - alone.render(2).height(), 2 * 73);
}

void TestExportImages::teamImageCells()
{
    Person anna = person(QStringLiteral("Anna"), QStringLiteral("Régie"));
    const QList<QDate> days = daysFrom(QDate(2026, 3, 2), 5);
    anna.days.insert(dateKey(days[0]), Availability::available);
    anna.days.insert(dateKey(days[1]), Availability::tentative);
    anna.days.insert(dateKey(days[2]), Availability::unavailable);
    anna.days.insert(dateKey(days[3]), Availability::unavailable);
    DayDetails details = defaultDayDetails(days[4]);
    details.provider = QStringLiteral("Canal");
    anna.details = QMap<QString, DayDetails>{{dateKey(days[4]), details}};
    const QUuid id = anna.id;
    const QDate bookedDay = days[3];
    PlanningImage picture(
        {anna}, days,
        [id, bookedDay](const QUuid& person, const QDate& day) { return person == id && day == bookedDay; },
        *m_branding);
    const QImage image = picture.render(2);
    keepShot(image, QStringLiteral("team-image"));

    const QList<QWidget*> cells = tiles(picture);
    QCOMPARE(cells.size(), 5);
    QStringList symbols;
    for (const QWidget* cell : cells)
        symbols << cell->property("symbol").toString();
    // Booked hides the unavailable day; details without a status count as not set.
    QCOMPARE(symbols, (QStringList{QStringLiteral("checkmark"), QStringLiteral("questionmark"), QStringLiteral("minus"),
                                   QStringLiteral("briefcase.fill"), QStringLiteral("ellipsis")}));
    auto over = [](const QColor& colour) {
        const QColor base = KorTheme::controlBackground();
        auto mix = [](qreal top, qreal bottom) { return top * 0.13 + bottom * 0.87; };
        return QColor::fromRgbF(mix(colour.redF(), base.redF()), mix(colour.greenF(), base.greenF()),
                                mix(colour.blueF(), base.blueF()));
    };
    const QList<QColor> expected{over(KorTheme::green()), over(KorTheme::orange()), over(KorTheme::red()),
                                 over(KorTheme::blue())};
    for (int i = 0; i < expected.size(); ++i) {
        const QColor actual = tileColour(image, picture, *cells[i]);
        QVERIFY2(near(actual, expected[i], 2), qPrintable(symbols[i] + QLatin1Char(' ') + describe(actual)));
    }
    // Behind everything, the window background.
    QVERIFY(near(image.pixelColor(2, 2), KorTheme::windowBackground(), 1));
}

void TestExportImages::teamImageWithoutPeople()
{
    PlanningImage picture({}, daysFrom(QDate(2026, 3, 2), 7), {}, *m_branding);
    const QImage image = picture.render(2);
    // Same width as seven days with people: the columns depend on the days alone.
    QCOMPARE(image.width(), 1468);
    const QStringList texts = labelTexts(picture);
    QVERIFY(texts.contains(QStringLiteral("Aucun contact dans l’équipe")));
    QVERIFY(texts.contains(QStringLiteral("ÉQUIPE / MÉTIER")));
    QVERIFY(texts.contains(QStringLiteral("Non renseigné")));
    QVERIFY(texts.contains(QStringLiteral("L'Atelier")));
    QVERIFY(tiles(picture).isEmpty());
}

void TestExportImages::teamImageCutsNoText_data()
{
    QTest::addColumn<int>("count");
    for (const int count : {1, 2, 3, 4, 5, 7, 14, 31})
        QTest::addRow("%d days", count) << count;
}

void TestExportImages::teamImageCutsNoText()
{
    QFETCH(int, count);
    m_branding->setName(QStringLiteral("Atelier Korvanel Productions"));
    // September has the longest month title.
    PlanningImage picture({person(QStringLiteral("Anna"), QStringLiteral("Régie"))}, daysFrom(QDate(2026, 9, 1), count),
                          {}, *m_branding);
    const QImage image = picture.render(2);
    keepShot(image, QStringLiteral("team-%1-days").arg(count));
    const QRect inside = picture.rect().adjusted(36, 36, -36, -36);
    QList<std::pair<QRect, QString>> placed;
    for (const QLabel* label : picture.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&picture))
            continue;
        const QRect area(label->mapTo(&picture, QPoint()), label->size());
        QVERIFY2(inside.contains(area), qPrintable(label->text()));
        const QFontMetrics metrics(label->font());
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
        if (!label->text().isEmpty())
            QVERIFY2(label->contentsRect().height() >= metrics.height() * lines.size(), qPrintable(label->text()));
        for (const auto& [other, text] : std::as_const(placed))
            QVERIFY2(!other.intersects(area), qPrintable(text + QStringLiteral(" over ") + label->text()));
        placed.append({area, label->text()});
    }
    QString heading;
    for (const QLabel* label : picture.findChildren<QLabel*>(QStringLiteral("heading")))
        heading = label->text();
    QCOMPARE(heading.simplified(), QStringLiteral("PLANNING DES DISPONIBILITÉS"));
}

void TestExportImages::longNameCutAfterTwoLines()
{
    const QString name = QStringLiteral("Marie-Christine Éléonore de La Rochefoucauld-Liancourt du Plessis-Bellière "
                                        "et de Montmorency-Laval");
    PlanningImage picture({person(name, QStringLiteral("Cheffe opératrice"))}, daysFrom(QDate(2026, 3, 2), 3), {},
                          *m_branding);
    // Called for its effect, the image being dropped: the shown lines are read only after a
    // render.
    picture.render(2);
    QStringList shown;
    for (const QWidget* child : picture.findChildren<QWidget*>()) {
        // A widget without this property gives an empty list and is skipped. The first word tells
        // the name from other texts such as the role.
        const QStringList lines = child->property("shownLines").toStringList();
        if (!lines.isEmpty() && lines.constFirst().startsWith(QStringLiteral("Marie")))
            shown = lines;
    }
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[1].endsWith(QStringLiteral("…")), qPrintable(shown[1]));
    QVERIFY(name.startsWith(shown[0]));
}

void TestExportImages::teamImageEncodings()
{
    Person anna = person(QStringLiteral("Anna"), QStringLiteral("Régie"));
    const QList<QDate> days = daysFrom(QDate(2026, 3, 1), 31);
    anna.days.insert(dateKey(days[0]), Availability::available);
    const std::optional<QByteArray> png = renderPlanningImage({anna}, days, ExportType::png, {}, *m_branding);
    QVERIFY(png);
    PlanningImage picture({anna}, days, {}, *m_branding);
    const QImage rendered = picture.render(2).convertToFormat(QImage::Format_ARGB32);
    const QImage decoded = QImage::fromData(*png).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(decoded.size(), QSize(4060, rendered.height()));
    QVERIFY(decoded == rendered);

    const std::optional<QByteArray> jpeg = renderPlanningImage({anna}, days, ExportType::jpeg, {}, *m_branding);
    QVERIFY(jpeg);
    QVERIFY(jpeg->startsWith("\xFF\xD8"));
    const QImage fromJpeg = QImage::fromData(*jpeg);
    QCOMPARE(fromJpeg.size(), decoded.size());
    QVERIFY(near(fromJpeg.pixelColor(4, 4), KorTheme::windowBackground(), 3));

    // No picture is made without days, nor for the CSV type, which is not an image format.
    QCOMPARE(renderPlanningImage({anna}, {}, ExportType::png, {}, *m_branding), std::nullopt);
    QCOMPARE(renderPlanningImage({anna}, days, ExportType::csv, {}, *m_branding), std::nullopt);
}

QTEST_MAIN(TestExportImages)
#include "TestExportImages.moc"
