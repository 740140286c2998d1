/*
 * Renders CompanyBrand widgets into images and reads pixels and heights to tell what was drawn.
 * The logo state comes from a Branding made anew for each test, which must outlive the widgets
 * that refer to it. Three cases are told apart: no logo, a logo that decodes, and stored bytes
 * that don't. invertColors is tested by itself on a picture of two pixels.
 */
#include "support/ImageFixtures.h"
#include "branding/Branding.h"
#include "branding/CompanyBrand.h"
#include "branding/InvertColors.h"

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Which logo the brand block draws, and the room it takes.
class TestCompanyBrand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Branding> m_branding;

    // The widget is shown first, so it is laid out and polished at its final size before it is
    // rendered.
    QImage grab(CompanyBrand& brand)
    {
        brand.show();
        return brand.grab().toImage();
    }

private slots:
    void init()
    {
        QFile::remove(m_folder.filePath(QStringLiteral("prefs.ini")));
        m_branding = std::make_unique<Branding>(
            new QSettings(m_folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat));
    }

    void noLogoShowsTheApplicationLogo()
    {
        CompanyBrand brand(*m_branding, 180, false);
        // The logo box is half as high as it is wide: width 180 gives 90.
        QCOMPARE(brand.size(), QSize(180, 90));
        QVERIFY(brand.showsAppLogo());
        const QImage picture = grab(brand);
        const QColor background = brand.palette().color(QPalette::Window);
        // The middle of the box must differ from the window colour, which shows that something was
        // really painted.
        QVERIFY(QColor(picture.pixel(90, 45)) != background);
    }

    void storedLogoFillsTheBoxWithoutRounding()
    {
        // 200 × 100 has the same 2:1 shape as the 180 × 90 box, so the scaled logo reaches all
        // four edges and the opposite corners can be tested.
        m_branding->setLogo(pngBytes(QSize(200, 100), Qt::red));
        CompanyBrand brand(*m_branding, 180, false);
        QVERIFY(brand.showsCompanyLogo());
        const QImage picture = grab(brand);
        // The very corner is the logo's own: no rounded clipping.
        QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::red));
        QCOMPARE(QColor(picture.pixel(179, 89)), QColor(Qt::red));
    }

    void storedLogoKeepsItsAspect()
    {
        // Half as wide as it is high. Centred in the 200 × 100 box it covers x from 75 to 124, so
        // x = 100 is red and x = 10 is outside it.
        m_branding->setLogo(pngBytes(QSize(50, 100), Qt::red));
        CompanyBrand brand(*m_branding, 200, false);
        const QImage picture = grab(brand);
        // 50 × 100 scaled into 200 × 100: centred, 50 wide.
        QCOMPARE(QColor(picture.pixel(100, 50)), QColor(Qt::red));
        QVERIFY(QColor(picture.pixel(10, 50)) != QColor(Qt::red));
    }

    void undecodableLogoLeavesNoBox()
    {
        m_branding->setLogo(QByteArray("definitely not an image"));
        CompanyBrand bare(*m_branding, 180, false);
        // Bytes that don't decode don't bring the application logo back: neither logo is shown,
        // and without a caption no height is left.
        QVERIFY(!bare.showsAppLogo());
        QVERIFY(!bare.showsCompanyLogo());
        QCOMPARE(bare.height(), 0);

        CompanyBrand captioned(*m_branding, 200, true);
        QVERIFY(captioned.height() > 0);
        // A box of width 200 would alone take 100, so a height below that is the caption without a
        // box.
        QVERIFY(captioned.height() < 100);
    }

    void invertColorsOnlyWhenAsked()
    {
        QImage picture(2, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
        picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
        QCOMPARE(invertColors(picture, false), picture);
        const QImage inverted = invertColors(picture, true);
        // Each colour channel becomes 255 minus itself, red (255, 0, 0) turning into (0, 255,
        // 255), while alpha stays as it was.
        QCOMPARE(inverted.pixel(0, 0), qRgba(0, 255, 255, 255));
        QCOMPARE(qAlpha(inverted.pixel(1, 0)), 0);
    }

    void followsLogoChanges()
    {
        CompanyBrand brand(*m_branding, 180, true);
        const int withAppLogo = brand.height();
        m_branding->setLogo(QByteArray("junk"));
        // The widget resizes itself inside the call to setLogo; the event loop does not run in
        // between.
        QVERIFY(brand.height() < withAppLogo);
        m_branding->setLogo(std::nullopt);
        QCOMPARE(brand.height(), withAppLogo);
        // The box for width 180 is 90 high, so more than 100 shows that the caption adds its own
        // room.
        QVERIFY(withAppLogo > 100);
    }
};

QTEST_MAIN(TestCompanyBrand)
#include "TestCompanyBrand.moc"
