// Planning files read and written again by the store: the writer's own files
// come back byte for byte, and other writers' renderings of the same planning
// read to the same store.
#include "../../bench/HeavyPlanning.h"
#include "support/FileBytes.h"

#include "model/Store.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray fixture(const char* name)
{
    return fileBytes(QStringLiteral(KORVANEL_TEST_DATA "/") + QLatin1StringView(name));
}

// What the store writes when it saves right after loading `bytes`.
QByteArray savedAfterLoading(const QByteArray& bytes)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("planning.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return "not written";
    file.close();
    Store store(dir.path());
    if (store.error())
        return store.error()->toUtf8();
    if (!store.save())
        return "not saved";
    if (fileBytes(store.backupPath()) != bytes)
        return "backup differs";
    return fileBytes(store.url());
}

} // namespace

class TestPlanningRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writerFilesComeBackByteForByte_data();
    void writerFilesComeBackByteForByte();
    void otherWritersReadToTheSameStore_data();
    void otherWritersReadToTheSameStore();
};

void TestPlanningRoundTrip::initTestCase()
{
    qputenv("TZ", "Europe/Paris");
    tzset();
}

void TestPlanningRoundTrip::writerFilesComeBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("varied planning") << fixture("planning-jsonwriter.json");
    QTest::newRow("heavy planning") << *heavy::heavyPlanning().toJson();
}

void TestPlanningRoundTrip::writerFilesComeBackByteForByte()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(bytes.size() > 1000);
    QCOMPARE(savedAfterLoading(bytes), bytes);
}

void TestPlanningRoundTrip::otherWritersReadToTheSameStore_data()
{
    // Made from the varied planning by make-other-writers.py.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("python, ASCII with surrogate pairs") << fixture("planning-python-ascii.json");
    QTest::newRow("python, UTF-8, indented, sorted") << fixture("planning-python-utf8.json");
    QTest::newRow("escaped slashes") << fixture("planning-escaped-slash.json");
}

void TestPlanningRoundTrip::otherWritersReadToTheSameStore()
{
    QFETCH(QByteArray, bytes);
    const QByteArray own = fixture("planning-jsonwriter.json");
    QVERIFY(!bytes.isEmpty() && bytes != own);
    QCOMPARE(savedAfterLoading(bytes), own);
}

QTEST_GUILESS_MAIN(TestPlanningRoundTrip)
#include "TestPlanningRoundTrip.moc"
