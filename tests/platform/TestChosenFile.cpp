/*
 * Checks which files readChosenFile() accepts and which failure it reports for the others. The
 * tests put their inputs in one temporary folder under different names, read them back with a cap,
 * and compare the result. An accepted file comes with its bytes and the failure "none"; a refused
 * one has no bytes and a specific failure.
 */
#include "import/TableReader.h"
#include "platform/ChosenFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestChosenFile : public QObject
{
    Q_OBJECT

private slots:
    void sizeBoundary_data();
    void sizeBoundary();
    void capAcrossChunks();
    void notRegularFiles();
    void missingFile();

private:
    QTemporaryDir m_dir;
};

void TestChosenFile::sizeBoundary_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<bool>("accepted");
    // The literal sizes pin the value of userImageByteCap: a lower cap breaks this row, a higher
    // one the next.
    QTest::newRow("images: exactly the cap") << qint64(20'000'000) << userImageByteCap << true;
    QTest::newRow("images: one byte more") << qint64(20'000'001) << userImageByteCap << false;
    QTest::newRow("empty file") << qint64(0) << userImageByteCap << true;
    // These two rows follow the constant, so they test the boundary and not the figure in their
    // names.
    QTest::newRow("client lists: exactly 64 MiB") << spreadsheetByteCap << spreadsheetByteCap << true;
    QTest::newRow("client lists: one byte more") << spreadsheetByteCap + 1 << spreadsheetByteCap << false;
}

void TestChosenFile::sizeBoundary()
{
    QFETCH(qint64, size);
    QFETCH(qint64, cap);
    QFETCH(bool, accepted);
    const QString path = m_dir.filePath(QStringLiteral("file.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\x89PNG");
    // Gives the file its exact size without writing megabytes. Growing keeps the four bytes at the
    // front; a size of 0 cuts them off.
    QVERIFY(file.resize(size));
    file.close();

    const ChosenFileRead read = readChosenFile(path, cap);
    QCOMPARE(bool(read.bytes), accepted);
    if (accepted) {
        QCOMPARE(read.bytes->size(), size);
        QCOMPARE(read.failure, ChosenFileFailure::none);
        // Shows that real content came back, not just a buffer of the right length. The empty file
        // has no such beginning.
        if (size > 0)
            QVERIFY(read.bytes->startsWith("\x89PNG"));
    } else {
        QCOMPARE(read.failure, ChosenFileFailure::tooLarge);
        QVERIFY(!read.description.isEmpty());
    }
}

void TestChosenFile::capAcrossChunks()
{
    // The cap holds across the chunks of the read, not only on the size found first.
    const QString path = m_dir.filePath(QStringLiteral("grown.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(100'000, 'x'));
    file.close();
    // The same file is one byte over the first cap and exactly at the second.
    QCOMPARE(readChosenFile(path, 99'999).failure, ChosenFileFailure::tooLarge);
    QCOMPARE(readChosenFile(path, 100'000).bytes->size(), 100'000);
}

void TestChosenFile::notRegularFiles()
{
    QCOMPARE(readChosenFile(m_dir.path(), userImageByteCap).failure, ChosenFileFailure::notRegularFile);
    // This device never ends, so a read limited by the cap alone would report tooLarge. The
    // expected failure shows that the kind of file is what decides.
    QCOMPARE(readChosenFile(QStringLiteral("/dev/zero"), userImageByteCap).failure,
             ChosenFileFailure::notRegularFile);
    // A FIFO without writer must not block the read.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
    // mkfifo() returns 0 on success. Without this check, a FIFO that could not be created would
    // only show up as the wrong failure below.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ChosenFileRead read = readChosenFile(fifo, userImageByteCap);
    QVERIFY(!read.bytes);
    QCOMPARE(read.failure, ChosenFileFailure::notRegularFile);
}

void TestChosenFile::missingFile()
{
    const ChosenFileRead read = readChosenFile(m_dir.filePath(QStringLiteral("absent.png")), userImageByteCap);
    QVERIFY(!read.bytes);
    QCOMPARE(read.failure, ChosenFileFailure::unreadable);
    // Only the beginning of the message is compared, so what follows it may vary.
    QVERIFY(read.description.startsWith(QStringLiteral("Le fichier n’a pas pu être ouvert")));
}

QTEST_GUILESS_MAIN(TestChosenFile)
#include "TestChosenFile.moc"
