/*
 * Tests readLogoFile and decodeLogo without any form. Each row names a kind of file, which the
 * test body creates under a path derived from the row title, then reads and compares with the
 * expected message. An empty message means that the file must be accepted, returned unchanged and
 * decoded at its full size. Rows of kind missing create nothing.
 */
#include "support/ImageFixtures.h"
#include "branding/LogoImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// A chosen logo file: read only when it is a regular file within the cap that
// decodes as an image, with the screen's message otherwise.
class TestLogoImage : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlyBoundedImages_data();
    void readsOnlyBoundedImages();

private:
    QTemporaryDir m_dir;
};

namespace {

const QString unreadable = QStringLiteral("Le fichier n’a pas pu être lu.");
const QString wrongFormat =
    QStringLiteral("Le fichier n’a pas pu être ouvert, car son format n’est pas correct.");

} // namespace

void TestLogoImage::readsOnlyBoundedImages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size"); // the file's length, PNG bytes first; 0: as encoded
    QTest::addColumn<QString>("error");
    QTest::newRow("a PNG") << "png" << qint64(0) << QString();
    // Exactly maxLogoBytes is still accepted; the next row adds one byte and is refused.
    QTest::newRow("a PNG padded to the cap") << "png" << maxLogoBytes << QString();
    QTest::newRow("one byte past the cap")
        << "png" << maxLogoBytes + 1
        << QStringLiteral("Le fichier dépasse la taille acceptée (15\u202F000\u202F000 octets au plus).");
    // 8000 × 8001 is 64,008,000 pixels, a single line of 8000 above the limit of 64 million. The
    // declared size is what counts, as the small file itself is far from the cap on bytes.
    QTest::newRow("too many pixels") << "huge" << qint64(0)
                                     << QStringLiteral("L’image est trop grande (64 millions de pixels au plus).");
    QTest::newRow("no image") << "text" << qint64(0) << wrongFormat;
    QTest::newRow("missing") << "missing" << qint64(0) << unreadable;
    QTest::newRow("a folder") << "folder" << qint64(0) << unreadable;
    // Opening a FIFO for reading normally blocks until a writer appears, so this row would hang if
    // the reader opened it like a regular file.
    QTest::newRow("a FIFO without writer") << "fifo" << qint64(0) << unreadable;
}

void TestLogoImage::readsOnlyBoundedImages()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(QString, error);

    // Row titles are unique, so each row gets its own file in the shared folder.
    QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    const QByteArray png = pngBytes(QSize(12, 8), Qt::red);
    if (kind == QLatin1String("png") || kind == QLatin1String("text") || kind == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kind == QLatin1String("png")    ? png
                   : kind == QLatin1String("huge") ? pngDeclaring(QSize(8000, 8001))
                                                   : QByteArray("Logo de la société"));
        // Growing the file puts zero bytes after the PNG data, so it reaches the wanted length
        // while its start still decodes.
        if (size > 0)
            QVERIFY(file.resize(size));
    } else if (kind == QLatin1String("folder")) {
        // The test's own temporary folder serves as the folder to refuse.
        path = m_dir.path();
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    // A marker text: a successful read must leave the caller's message alone, a failed one must
    // replace it.
    QString message = QStringLiteral("unchanged");
    const std::optional<QByteArray> bytes = readLogoFile(path, &message);
    if (error.isEmpty()) {
        QVERIFY(bytes);
        QVERIFY(bytes->startsWith(png));
        // The padding is returned as well, so the result is as long as the file and not cut at the
        // end of the image.
        QCOMPARE(bytes->size(), size > 0 ? size : png.size());
        QCOMPARE(message, QStringLiteral("unchanged"));
        const std::optional<QImage> logo = decodeLogo(*bytes);
        QVERIFY(logo);
        QCOMPARE(logo->size(), QSize(12, 8));
    } else {
        QVERIFY(!bytes);
        QCOMPARE(message, error);
    }
}

// Decoding into a QImage needs no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestLogoImage)
#include "TestLogoImage.moc"
