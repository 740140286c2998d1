#include "support/ImageFixtures.h"
#include "support/ScriptedDialogs.h"
#include "branding/LogoImage.h"
#include "ui/ImagePickerRow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// A chosen logo file: read only when it is a regular file within the cap that
// decodes as an image, with the screen's message otherwise, worded as the image
// picker rows word theirs.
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

const QString wrongFormat = QStringLiteral("Le fichier n’a pas pu être ouvert, car son format n’est pas correct.");

} // namespace

void TestLogoImage::readsOnlyBoundedImages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size"); // the file's length, PNG bytes first; 0: as encoded
    QTest::addColumn<QString>("error");
    QTest::newRow("a PNG") << "png" << qint64(0) << QString();
    QTest::newRow("a PNG padded to the cap") << "png" << maxLogoBytes << QString();
    QTest::newRow("one byte past the cap")
        << "png" << maxLogoBytes + 1
        << QStringLiteral("Le fichier dépasse la taille acceptée (15\u202F000\u202F000 octets au plus).");
    QTest::newRow("too many pixels") << "huge" << qint64(0)
                                     << QStringLiteral("L’image est trop grande (64 millions de pixels au plus).");
    QTest::newRow("no image") << "text" << qint64(0) << wrongFormat;
    QTest::newRow("40 million pixels, over the decoder's default limit") << "large" << qint64(0) << QString();
    QTest::newRow("missing") << "missing" << qint64(0)
                             << QStringLiteral("Le fichier n’a pas pu être ouvert (le fichier n’existe pas).");
    QTest::newRow("a folder") << "folder" << qint64(0)
                              << QStringLiteral("Ce n’est pas un fichier ordinaire, mais un dossier.");
    QTest::newRow("a FIFO without writer")
        << "fifo" << qint64(0) << QStringLiteral("Ce n’est pas un fichier ordinaire, mais un tube nommé (FIFO).");
}

void TestLogoImage::readsOnlyBoundedImages()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(QString, error);

    QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    const QSize largeSize(8000, 5000);
    const QByteArray png =
        kind == QLatin1String("large") ? largePng(largeSize, Qt::red) : pngBytes(QSize(12, 8), Qt::red);
    if (kind == QLatin1String("png") || kind == QLatin1String("large") || kind == QLatin1String("text")
        || kind == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kind == QLatin1String("huge")   ? pngDeclaring(QSize(8000, 8001))
                   : kind == QLatin1String("text") ? QByteArray("Logo de la société")
                                                   : png);
        if (size > 0)
            QVERIFY(file.resize(size));
    } else if (kind == QLatin1String("folder")) {
        path = m_dir.path();
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    QString message = QStringLiteral("unchanged");
    const std::optional<QByteArray> bytes = readLogoFile(path, &message);
    if (error.isEmpty()) {
        QVERIFY(bytes);
        QVERIFY(bytes->startsWith(png));
        QCOMPARE(bytes->size(), size > 0 ? size : png.size());
        QCOMPARE(message, QStringLiteral("unchanged"));
        QString problem;
        const std::optional<QImage> logo = decodeLogo(*bytes, &problem);
        QVERIFY(logo);
        QCOMPARE(logo->size(), kind == QLatin1String("large") ? largeSize : QSize(12, 8));
        QCOMPARE(problem, QString());
    } else {
        QVERIFY(!bytes);
        QCOMPARE(message, error);
        // The row that picks photos says the same of a file it cannot read.
        if (kind == QLatin1String("missing") || kind == QLatin1String("folder") || kind == QLatin1String("fifo")) {
            ScriptedDialogs dialogs;
            ImagePickerRow row(QStringLiteral("Choisir une image"), std::nullopt,
                               [](const QByteArray& bytes) { return std::optional<QByteArray>(bytes); });
            row.importImage(path);
            QCOMPARE(dialogs.asked.size(), 1);
            QVERIFY2(dialogs.asked.first().text.endsWith(QStringLiteral(" : ") + error),
                     qPrintable(dialogs.asked.first().text));
        }
    }
}

QTEST_MAIN(TestLogoImage)
#include "TestLogoImage.moc"
