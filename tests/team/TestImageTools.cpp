/*
 * Checks how pictures are scaled, limited and stored, how logos are cleaned up, and how built-in
 * logos are found by name. Test pictures are drawn in memory, encoded to bytes where the function
 * under test takes a file, and its result is decoded again so that sizes and single pixels can be
 * compared with figures worked out by hand. The class keeps no fields, so the tests hand nothing
 * to one another. Several thresholds are pinned by neighbouring rows on either side of them.
 */
#include "team/BuiltInLogos.h"
#include "platform/ImageDecoding.h"
#include "team/ImageTools.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTest>

namespace {

QImage canvas(int w, int h, const QColor& fill)
{
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(fill);
    return image;
}

QByteArray encoded(const QImage& image, const char* format = "png")
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return out;
}

QImage decoded(const QByteArray& bytes)
{
    return QImage::fromData(bytes);
}

// The stored (premultiplied) bytes of one pixel of a cleaned bitmap.
QList<int> storedBytes(const QImage& premultiplied, int x, int y)
{
    // Reads memory directly, four bytes a pixel, because pixelColor would divide the alpha back
    // out and hide how the colour was rounded when stored. The expected lists are in memory order:
    // red, green, blue, alpha.
    const uchar* p = premultiplied.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

void fillRect(QImage& image, const QRect& rect, const QColor& colour)
{
    // QRect's bottom and right are inclusive: QRect(4, 4, 2, 2) covers rows and columns 4 and 5,
    // hence <= in both loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            image.setPixelColor(x, y, colour);
}

} // namespace

class TestImageTools : public QObject
{
    Q_OBJECT

private slots:
    void thumbnailSizes_data();
    void thumbnailSizes();
    void thumbnailRefusesNonImages();
    void declaredSizeLimit();
    void deepPhotosStoredAtEightBits_data();
    void deepPhotosStoredAtEightBits();

    void opacityThreshold_data();
    void opacityThreshold();
    void floodFillKeepsEnclosedWhite();
    void inkLightening_data();
    void inkLightening();
    void transparentBackgroundIsOnlyCroppedAndLightened();
    void nothingVisibleGivesNothing_data();
    void nothingVisibleGivesNothing();
    void smallestPictures_data();
    void smallestPictures();
    void margins_data();
    void margins();
    void largePictureReducedBeforeMargin();

    void logoAssetNames_data();
    void logoAssetNames();
    void builtInLogoLookup();
};

// The longer side is brought down to maxSize and the other follows in proportion: 300 × 900 at 256
// gives 300 × 256 / 900 = 85.3, stored as 85. A picture already within the limit keeps its size.
void TestImageTools::thumbnailSizes_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("maxSize");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("wide png") << QSize(1000, 500) << QByteArray("png") << 256 << QSize(256, 128);
    QTest::newRow("tall jpeg") << QSize(300, 900) << QByteArray("jpeg") << 256 << QSize(85, 256);
    QTest::newRow("square at the limit") << QSize(256, 256) << QByteArray("png") << 256 << QSize(256, 256);
    QTest::newRow("small is not enlarged") << QSize(40, 20) << QByteArray("png") << 256 << QSize(40, 20);
}

void TestImageTools::thumbnailSizes()
{
    QFETCH(QSize, source);
    QFETCH(QByteArray, format);
    QFETCH(int, maxSize);
    QFETCH(QSize, expected);
    const QImage image = canvas(source.width(), source.height(), QColor(200, 40, 90));
    const std::optional<QByteArray> png = thumbnailPNG(encoded(image, format.constData()), maxSize);
    QVERIFY(png);
    QVERIFY(png->startsWith("\x89PNG"));
    QCOMPARE(decoded(*png).size(), expected);
}

// No bytes, text and a truncated file must all give an empty result. Forty bytes keep the PNG
// signature and the whole header chunk (8 + 25 bytes), so the size can still be read and the
// refusal has to come from the missing pixels.
void TestImageTools::thumbnailRefusesNonImages()
{
    QVERIFY(!thumbnailPNG(QByteArray(), 256));
    QVERIFY(!thumbnailPNG(QByteArray("Nom;E-mail\nAcme;contact@acme.fr\n"), 256));
    // A PNG cut short after its header declares a size but holds no pixels.
    QVERIFY(!thumbnailPNG(encoded(canvas(50, 50, Qt::red)).left(40), 256));
    QVERIFY(!cleanLogoImage(QByteArray("not an image")));
}

void TestImageTools::declaredSizeLimit()
{
    const QByteArray tenByTen = encoded(canvas(10, 10, Qt::blue));
    const QByteArray tenByEleven = encoded(canvas(10, 11, Qt::blue));
    QVERIFY(decodeImage(tenByTen, 0, 100));
    QVERIFY(!decodeImage(tenByEleven, 0, 100));
    // The limit holds on the declared size, also when the result would be reduced.
    QVERIFY(!decodeImage(tenByEleven, 4, 100));
}

void TestImageTools::deepPhotosStoredAtEightBits_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("colourType"); // of the stored PNG: 0 grey, 2 RGB, 6 RGBA
    QTest::newRow("grey") << int(QImage::Format_Grayscale16) << 0;
    QTest::newRow("colour") << int(QImage::Format_RGBX64) << 2;
    QTest::newRow("colour and alpha") << int(QImage::Format_RGBA64) << 6;
}

void TestImageTools::deepPhotosStoredAtEightBits()
{
    QFETCH(int, format);
    QFETCH(int, colourType);
    QImage deep(256, 256, QImage::Format(format));
    // Red rises with x and green with y. The factor 257 maps 0–255 exactly onto 0–65535 (255 × 257
    // = 65535), so both gradients cover the full 16-bit range.
    for (int y = 0; y < deep.height(); ++y)
        for (int x = 0; x < deep.width(); ++x)
            deep.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 257), quint16(y * 257), 40000, 50000));
    const QByteArray file = encoded(deep);
    // Byte 24 of a PNG is the bit depth: 8 bytes of signature, 8 of chunk length and type, then 4
    // each of width and height precede it. Without this check the test could pass on a source that
    // was already 8-bit.
    QCOMPARE(int(file.at(24)), 16); // the chosen file has 16 bits a channel
    const std::optional<QByteArray> png = thumbnailPNG(file, photoMaxPixelSize);
    QVERIFY(png);
    // The header's bit depth and colour type.
    QCOMPARE(int(png->at(24)), 8);
    QCOMPARE(int(png->at(25)), colourType);
    const QImage stored = decoded(*png);
    QCOMPARE(stored.size(), QSize(256, 256));
    // The same picture, to the rounding of 16 bits to 8.
    for (const QPoint at : {QPoint(0, 0), QPoint(255, 0), QPoint(100, 200)}) {
        const QColor kept = stored.pixelColor(at);
        // Read back from the 16-bit picture, not from the colour that was set, since the grey and
        // opaque formats have already changed it.
        const QColor chosen = deep.pixelColor(at);
        for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue, &QColor::alpha})
            QVERIFY(qAbs((kept.*channel)() - (chosen.*channel)()) <= 1);
    }
}

void TestImageTools::opacityThreshold_data()
{
    QTest::addColumn<int>("transparentPixels");
    QTest::addColumn<bool>("backgroundRemoved");
    // 10 × 10 white with a black 2 × 2 centre; the transparent pixels sit in row 1,
    // inside the picture, so that they never change the crop.
    QTest::newRow("exactly 90 % opaque keeps the white") << 10 << false;
    // Removal needs strictly more than 90 %: 10 transparent pixels of 100 leave exactly 90, while
    // 9 leave 91.
    QTest::newRow("91 % opaque removes it") << 9 << true;
}

void TestImageTools::opacityThreshold()
{
    QFETCH(int, transparentPixels);
    QFETCH(bool, backgroundRemoved);
    QImage image = canvas(10, 10, Qt::white);
    fillRect(image, QRect(4, 4, 2, 2), Qt::black);
    // Pixels 0 to 7 fill columns 1 to 8 of row 1. From 8 on, the integer division i / 8 gives 1
    // and the row becomes 1 + 7 = 8, so pixels 8 and 9 land at (1, 8) and (2, 8), clear of the
    // border and of the black centre.
    for (int i = 0; i < transparentPixels; ++i)
        image.setPixelColor(i % 8 + 1, 1 + i / 8 * 7, Qt::transparent);
    const std::optional<QImage> cleaned = cleanLogoBitmap(image);
    QVERIFY(cleaned);
    if (backgroundRemoved) {
        // Only the lightened 2 × 2 centre is left, with the 4-pixel margin.
        QCOMPARE(cleaned->size(), QSize(10, 10));
        QCOMPARE(storedBytes(*cleaned, 4, 4), (QList<int>{238, 238, 241, 255}));
        QCOMPARE(storedBytes(*cleaned, 3, 4), (QList<int>{0, 0, 0, 0}));
    } else {
        // Nothing was cut, so the full 10 × 10 gains 4 on each side. Source (0, 0) lands at (4,
        // 4), still white, and source (4, 4) at (8, 8), lightened although the background stayed.
        QCOMPARE(cleaned->size(), QSize(18, 18));
        QCOMPARE(storedBytes(*cleaned, 4, 4), (QList<int>{255, 255, 255, 255}));
        QCOMPARE(storedBytes(*cleaned, 8, 8), (QList<int>{238, 238, 241, 255}));
    }
}

void TestImageTools::floodFillKeepsEnclosedWhite()
{
    // A black ring (like a letter O) on white: the white outside goes, the white
    // inside stays.
    QImage image = canvas(14, 14, Qt::white);
    fillRect(image, QRect(3, 3, 8, 8), Qt::black);
    fillRect(image, QRect(5, 5, 4, 4), Qt::white);
    const std::optional<QByteArray> png = cleanLogoImage(encoded(image));
    QVERIFY(png);
    const QImage result = decoded(*png).convertToFormat(QImage::Format_RGBA8888);
    QCOMPARE(result.size(), QSize(16, 16)); // the 8 × 8 ring and a margin of 4
    // The crop starts at source 3 and the margin adds 4, so result = source + 1: (4, 4) and (11,
    // 11) are opposite corners of the ring, (7, 7) and (8, 8) lie in the hole, (0, 0) and (12, 12)
    // in the margin.
    QCOMPARE(result.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(result.pixelColor(4, 4), QColor(238, 238, 241));
    QCOMPARE(result.pixelColor(7, 7), QColor(Qt::white));
    QCOMPARE(result.pixelColor(8, 8), QColor(Qt::white));
    QCOMPARE(result.pixelColor(11, 11), QColor(238, 238, 241));
    QCOMPARE(result.pixelColor(12, 12).alpha(), 0);
}

// A pixel is lightened only when it is both dark (below 150) and close to grey (highest minus
// lowest channel below 48): 67 − 20 = 47 is changed, 68 − 20 = 48 is kept. Alpha stays as it is.
void TestImageTools::inkLightening_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QList<int>>("stored");
    QTest::newRow("dark grey (149)") << QColor(149, 149, 149) << QList<int>{238, 238, 241, 255};
    QTest::newRow("grey reaching 150 stays") << QColor(150, 150, 150) << QList<int>{150, 150, 150, 255};
    QTest::newRow("dark blue is coloured") << QColor(0, 0, 80) << QList<int>{0, 0, 80, 255};
    QTest::newRow("spread of 47 is grey") << QColor(20, 40, 67) << QList<int>{238, 238, 241, 255};
    QTest::newRow("spread of 48 is colour") << QColor(20, 40, 68) << QList<int>{20, 40, 68, 255};
    // Premultiplied and cut, not rounded: 238 × 128 / 255 = 119.5 gives 119, and 241 × 128 / 255 =
    // 120.97 gives 120.
    QTest::newRow("half-transparent black") << QColor(0, 0, 0, 128) << QList<int>{119, 119, 120, 128};
}

void TestImageTools::inkLightening()
{
    QFETCH(QColor, ink);
    QFETCH(QList<int>, stored);
    // A transparent picture with one pixel: no background removal, a 1 × 1 crop.
    QImage image(5, 5, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(2, 2, ink);
    const std::optional<QImage> cleaned = cleanLogoBitmap(image);
    QVERIFY(cleaned);
    QCOMPARE(cleaned->size(), QSize(9, 9));
    QCOMPARE(storedBytes(*cleaned, 4, 4), stored);
}

void TestImageTools::transparentBackgroundIsOnlyCroppedAndLightened()
{
    // Mostly transparent: the white square touching nothing is not background
    // removal's business, so it stays; the black bar is lightened.
    QImage image = canvas(40, 30, Qt::transparent);
    fillRect(image, QRect(10, 5, 6, 6), Qt::white);
    fillRect(image, QRect(10, 20, 12, 2), Qt::black);
    const std::optional<QImage> cleaned = cleanLogoBitmap(image);
    QVERIFY(cleaned);
    // The crop is the box around both shapes: columns 10 to 21 (12) and rows 5 to 21 (17). The
    // bar's first pixel, source (10, 20), therefore lands at row 20 − 5 + 4 = 19.
    QCOMPARE(cleaned->size(), QSize(12 + 8, 17 + 8));
    QCOMPARE(storedBytes(*cleaned, 4, 4), (QList<int>{255, 255, 255, 255}));
    QCOMPARE(storedBytes(*cleaned, 4, 19), (QList<int>{238, 238, 241, 255}));
    QCOMPARE(storedBytes(*cleaned, 3, 4), (QList<int>{0, 0, 0, 0}));
}

void TestImageTools::nothingVisibleGivesNothing_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::newRow("all white, opaque") << QColor(Qt::white);
    QTest::newRow("all transparent") << QColor(Qt::transparent);
    QTest::newRow("alpha 12 only") << QColor(0, 0, 0, 12);
}

void TestImageTools::nothingVisibleGivesNothing()
{
    QFETCH(QColor, fill);
    QVERIFY(!cleanLogoBitmap(canvas(20, 20, fill)));
    QVERIFY(!cleanLogoImage(encoded(canvas(20, 20, fill))));
}

void TestImageTools::smallestPictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("processed");
    // Both sides need at least 3 pixels, measured on the reduced picture and not on the cropped
    // content: the ink test accepts a crop of a single pixel.
    QTest::newRow("3 x 3") << QSize(3, 3) << true;
    QTest::newRow("2 wide") << QSize(2, 30) << false;
    QTest::newRow("2 high") << QSize(30, 2) << false;
    // Reduced to 560 × 2 by the thumbnail step.
    QTest::newRow("thumbnail 2 high") << QSize(1400, 5) << false;
}

void TestImageTools::smallestPictures()
{
    QFETCH(QSize, size);
    QFETCH(bool, processed);
    const QImage image = canvas(size.width(), size.height(), QColor(200, 30, 30));
    QCOMPARE(bool(cleanLogoImage(encoded(image))), processed);
}

void TestImageTools::margins_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("margin");
    QTest::newRow("3") << 3 << 4;
    QTest::newRow("124") << 124 << 4;
    QTest::newRow("125") << 125 << 5;
    QTest::newRow("150") << 150 << 6;
    QTest::newRow("560") << 560 << 22;
}

void TestImageTools::margins()
{
    QFETCH(int, side);
    QFETCH(int, margin);
    QCOMPARE(logoMargin(side), margin);
    // Through the whole clean-up: an opaque coloured block on a transparent picture.
    // The block spans the full width, so that a 560-pixel picture is not reduced.
    QImage image = canvas(side, side / 2 + 10, Qt::transparent);
    // The block is wider than high for every side in the table, so the width sets the margin on
    // all four edges: side 125 gives 63 rows and a height of 63 + 10 = 73.
    fillRect(image, QRect(0, 5, side, side / 2 + 1), QColor(220, 40, 40));
    const std::optional<QByteArray> png = cleanLogoImage(encoded(image));
    QVERIFY(png);
    QCOMPARE(decoded(*png).size(), QSize(side + 2 * margin, side / 2 + 1 + 2 * margin));
}

void TestImageTools::largePictureReducedBeforeMargin()
{
    const std::optional<QByteArray> png = cleanLogoImage(encoded(canvas(1200, 600, QColor(20, 120, 220)), "jpeg"));
    QVERIFY(png);
    // Reduced to 560 × 280 first, then 22 on each side. A margin taken from the full 1200 would be
    // 48.
    QCOMPARE(decoded(*png).size(), QSize(560 + 44, 280 + 44));
}

// Accents and case are dropped, and each run of other characters between words becomes one hyphen,
// with none at the end: "ÉTÉ (2)" gives "ete-2". Text without letters or digits leaves the bare
// prefix.
void TestImageTools::logoAssetNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("accents and digits") << QStringLiteral("Atelier Été 2") << QStringLiteral("ClientLogo-atelier-ete-2");
    QTest::newRow("punctuation") << QStringLiteral("atelier-ete 2") << QStringLiteral("ClientLogo-atelier-ete-2");
    QTest::newRow("capitals, brackets") << QStringLiteral("ATELIER ÉTÉ (2)") << QStringLiteral("ClientLogo-atelier-ete-2");
    QTest::newRow("no letters") << QStringLiteral(" -- ") << QStringLiteral("ClientLogo-");
}

void TestImageTools::logoAssetNames()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(logoAssetName(text), expected);
}

void TestImageTools::builtInLogoLookup()
{
    // The shipped tables are empty: nobody has a built-in logo.
    QVERIFY(logoAliases().isEmpty());
    QVERIFY(logoAliasMap().isEmpty());
    for (const QString& name : {QString(), QStringLiteral("Acme"), QStringLiteral("Atelier Été 2")})
        QVERIFY(!builtInLogoName(name));

    QStringList asked;
    const auto onlyAcme = [&asked](const QString& image) {
        asked << image;
        return image == QStringLiteral("ClientLogo-acme");
    };
    const QStringList aliases{QStringLiteral("Ac"), QStringLiteral("Acme"), QStringLiteral("Bravo")};
    // "Ac" comes first in the list but must not match by prefix. If it did, it would decide the
    // lookup, ClientLogo-ac would be reported missing and the result would be empty.
    QCOMPARE(builtInLogoName(QStringLiteral("ACME Productions"), aliases, {}, onlyAcme),
             std::optional<QString>(QStringLiteral("ClientLogo-acme")));
    // A two-character entry matches only the same two-character key.
    QCOMPARE(builtInLogoName(QStringLiteral("ac"), {QStringLiteral("Ac")}, {}, [](const QString&) { return true; }),
             std::optional<QString>(QStringLiteral("ClientLogo-ac")));
    // An entry of three characters or more matches a shorter name it begins with.
    QCOMPARE(builtInLogoName(QStringLiteral("Acm"), aliases, {}, onlyAcme),
             std::optional<QString>(QStringLiteral("ClientLogo-acme")));
    // The first matching entry decides even when its image is missing.
    asked.clear();
    QVERIFY(!builtInLogoName(QStringLiteral("Bravo"), {QStringLiteral("Bravo"), QStringLiteral("Acme")}, {}, onlyAcme));
    // One question only: the lookup stops at the first match and tries no other image.
    QCOMPARE(asked, QStringList{QStringLiteral("ClientLogo-bravo")});
    // The map's value names the image.
    const QMap<QString, QString> map{{QStringLiteral("Société Acme"), QStringLiteral("Acme")}};
    QCOMPARE(builtInLogoName(QStringLiteral("societe acme"), {}, map, onlyAcme),
             std::optional<QString>(QStringLiteral("ClientLogo-acme")));
    // A name of punctuation only has an empty key and matches nothing.
    QVERIFY(!builtInLogoName(QStringLiteral("--"), {QStringLiteral("--")}, {}, [](const QString&) { return true; }));
}

// No GUI application is started: QImage and its readers and writers work with a QCoreApplication
// alone.
QTEST_GUILESS_MAIN(TestImageTools)
#include "TestImageTools.moc"
