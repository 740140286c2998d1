/*
 * Checks the symbol lookup of SymbolIcon and the pictures made from it. One group of tests works
 * on names: those listed by hand and those given by sectionIcon must be known, and each name
 * SymbolIcon reports must agree with the installed icon font and its name table. The other group
 * renders pixmaps and icons to images and reads single pixels for size, colour and transparency.
 * The slots share no state, so their order does not matter.
 */
#include "app/Section.h"
#include "platform/SymbolIcon.h"

#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

namespace {

// Both paths are fixed system locations. If the name table can't be opened the font test is
// skipped, but once it opens, a font that can't be loaded from this path is a failure.
const char* const fontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
const char* const nameTable = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

} // namespace

// Every symbol the screens name draws a real glyph of the icon font.
class TestSymbolIcon : public QObject
{
    Q_OBJECT

private slots:
    void everySymbolTheScreensUseIsKnown_data()
    {
        QTest::addColumn<QString>("name");
        // This list is kept by hand: a symbol newly used by a screen is covered only once it is
        // added here. Section icons need no entry, as they are fetched from the sections below.
        const QStringList used = {
            QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("book"),
            QStringLiteral("briefcase"), QStringLiteral("briefcase.fill"),
            QStringLiteral("building.2"), QStringLiteral("calendar"),
            QStringLiteral("calendar.badge.clock"), QStringLiteral("checkmark"),
            QStringLiteral("checkmark.circle"), QStringLiteral("chevron.down.circle"),
            QStringLiteral("chevron.left"), QStringLiteral("chevron.right"),
            QStringLiteral("circle.fill"), QStringLiteral("ellipsis"),
            QStringLiteral("envelope"), QStringLiteral("eurosign.circle"),
            QStringLiteral("exclamationmark.triangle"), QStringLiteral("magnifyingglass"),
            QStringLiteral("mappin.and.ellipse"), QStringLiteral("minus"),
            QStringLiteral("minus.circle"), QStringLiteral("paintpalette"),
            QStringLiteral("person.2"), QStringLiteral("person.badge.plus"),
            QStringLiteral("phone"), QStringLiteral("photo"),
            QStringLiteral("plus"), QStringLiteral("questionmark"),
            QStringLiteral("square.and.arrow.down"), QStringLiteral("square.and.arrow.up"),
            QStringLiteral("square.fill"), QStringLiteral("xmark.circle.fill"),
        };
        // One row per symbol, titled with its name, so a failure points at the symbol and the
        // other rows still run.
        for (const QString& name : used) {
            QTest::newRow(qPrintable(name)) << name;
        }
        for (const Section section : allSections()) {
            // The prefix keeps a section's row apart from a row above that uses the same symbol.
            QTest::newRow(qPrintable(QStringLiteral("section ") + sectionIcon(section))) << sectionIcon(section);
        }
    }

    void everySymbolTheScreensUseIsKnown()
    {
        QFETCH(QString, name);
        QVERIFY(SymbolIcon::isKnown(name));
    }

    // The table agrees with the font's own name list, and the font has each glyph.
    void everyGlyphIsInTheFont()
    {
        QFile table(QString::fromLatin1(nameTable));
        if (!table.open(QIODevice::ReadOnly)) {
            QSKIP("the icon font's name table is not installed");
        }
        const QString scss = QString::fromUtf8(table.readAll());
        QRawFont font(QString::fromLatin1(fontFile), 24);
        QVERIFY(font.isValid());
        // The QRawFont above is loaded by this test alone; this asks whether SymbolIcon has loaded
        // its own font, which drawing relies on.
        QVERIFY(SymbolIcon::fontLoaded());
        for (const QString& name : SymbolIcon::names()) {
            const QString material = SymbolIcon::materialName(name);
            // The quotes on both sides make the whole name match, so a name that is merely part of
            // a longer one is not taken. The group captures the hexadecimal code: a line holding
            // "abc": e01f, would give e01f, which toUInt reads in base 16 as 0xe01f.
            const QRegularExpression entry(QStringLiteral("\"%1\": ([0-9a-f]+),").arg(material));
            const QRegularExpressionMatch match = entry.match(scss);
            QVERIFY2(match.hasMatch(), qPrintable(material));
            QCOMPARE(uint(SymbolIcon::codepoint(name)), match.captured(1).toUInt(nullptr, 16));
            // A name can be in the table while the font file lacks its glyph, so the font is asked
            // too. The cast to uint selects the overload that takes a full code point and not a
            // single QChar.
            QVERIFY2(font.supportsCharacter(uint(SymbolIcon::codepoint(name))), qPrintable(name));
        }
    }

    void drawsInTheGivenColourOnly()
    {
        const QImage image = SymbolIcon::pixmap(QStringLiteral("square.fill"), 48, QColor(10, 200, 30)).toImage();
        QCOMPARE(image.size(), QSize(48, 48));
        QCOMPARE(QColor(image.pixel(24, 24)).rgb(), QColor(10, 200, 30).rgb());
        // The centre must be inked and the corner fully transparent: the symbol leaves a margin,
        // and the pixmap has no background of its own.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Only fully opaque pixels are compared. Smoothed edge pixels have partial alpha,
                // and rounding there can shift the colour slightly.
                if (qAlpha(pixel) == 255) {
                    ++inked;
                    QCOMPARE(QColor(pixel).rgb(), QColor(10, 200, 30).rgb());
                }
            }
        }
        // More than 768 of the 2304 pixels must be opaque, so the colour check above has covered a
        // real area and not just a few dots.
        QVERIFY(inked > 48 * 48 / 3);
    }

    void unknownNamesDrawNothing()
    {
        QVERIFY(!SymbolIcon::isKnown(QStringLiteral("no.such.symbol")));
        // Zero is the answer for an unknown name, so it can't stand for a real glyph.
        QCOMPARE(SymbolIcon::codepoint(QStringLiteral("no.such.symbol")), char32_t(0));
        const QImage image = SymbolIcon::pixmap(QStringLiteral("no.such.symbol"), 32, Qt::white).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // An unknown name must not fall back to a substitute glyph: no pixel may carry
                // ink.
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
            }
        }
    }

    void iconsScaleAndDimWhenDisabled()
    {
        const QIcon icon = SymbolIcon::icon(QStringLiteral("square.fill"), Qt::white);
        const QImage normal = icon.pixmap(QSize(40, 40)).toImage();
        const QImage disabled = icon.pixmap(QSize(40, 40), QIcon::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(40, 40));
        QCOMPARE(qAlpha(normal.pixel(20, 20)), 255);
        // Dimming shows as lower alpha: the centre drops from 255 to below 200, under about 78
        // percent opacity, while the same pixel of the normal icon stays opaque.
        QVERIFY(qAlpha(disabled.pixel(20, 20)) < 200);
    }
};

QTEST_MAIN(TestSymbolIcon)
#include "TestSymbolIcon.moc"
