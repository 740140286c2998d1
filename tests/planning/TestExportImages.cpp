#include "team/TeamLook.h"

#include "branding/Branding.h"
#include "model/DayKeys.h"
#include "model/Person.h"
#include "planning/PlanningImage.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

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

bool near(const QColor& actual, const QColor& expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
           && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QString describe(const QColor& colour)
{
    return QStringLiteral("(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

QList<QWidget*> tiles(const QWidget& picture)
{
    return picture.findChildren<QWidget*>(QStringLiteral("stateTile"));
}

// A pixel near the top edge of a tile, clear of its symbol, at scale 2.
QColor tileColour(const QImage& image, const QWidget& picture, const QWidget& tile)
{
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

} // namespace

class TestExportImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void teamImageWidth_data();
    void teamImageWidth();
    void teamImageCells();
    void teamImageWithoutPeople();
    void longNameCutAfterTwoLines();
    void teamImageEncodings();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Branding> m_branding;
};

void TestExportImages::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    applyTeamLook();
}

void TestExportImages::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_branding = std::make_unique<Branding>(
        new QSettings(m_dir->filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat));
    m_branding->setName(QStringLiteral("L'Atelier"));
}

void TestExportImages::cleanup()
{
    m_branding.reset();
    m_dir.reset();
}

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
    PlanningImage picture({anna}, days, [id, bookedDay](const QUuid& person, const QDate& day) {
        return person == id && day == bookedDay;
    }, *m_branding);
    const QImage image = picture.render(2);
    grabShot(&picture, QStringLiteral("team-image"));
    image.save(m_dir->filePath(QStringLiteral("team.png")));
    if (!qEnvironmentVariableIsEmpty("KORVANEL_SHOTS"))
        image.save(qEnvironmentVariable("KORVANEL_SHOTS") + QStringLiteral("/team-image-render.png"));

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
    QCOMPARE(image.width(), 1468);
    const QStringList texts = labelTexts(picture);
    QVERIFY(texts.contains(QStringLiteral("Aucun contact dans l’équipe")));
    QVERIFY(texts.contains(QStringLiteral("ÉQUIPE / MÉTIER")));
    QVERIFY(texts.contains(QStringLiteral("Non renseigné")));
    QVERIFY(texts.contains(QStringLiteral("L'Atelier")));
    QVERIFY(tiles(picture).isEmpty());
}

void TestExportImages::longNameCutAfterTwoLines()
{
    const QString name = QStringLiteral("Marie-Christine Éléonore de La Rochefoucauld-Liancourt du Plessis-Bellière "
                                        "et de Montmorency-Laval");
    PlanningImage picture({person(name, QStringLiteral("Cheffe opératrice"))}, daysFrom(QDate(2026, 3, 2), 3), {},
                          *m_branding);
    picture.render(2);
    QStringList shown;
    for (const QWidget* child : picture.findChildren<QWidget*>()) {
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

    QCOMPARE(renderPlanningImage({anna}, {}, ExportType::png, {}, *m_branding), std::nullopt);
    QCOMPARE(renderPlanningImage({anna}, days, ExportType::csv, {}, *m_branding), std::nullopt);
}

QTEST_MAIN(TestExportImages)
#include "TestExportImages.moc"
