#include "platform/ChosenFile.h"
#include "platform/ImageDecoding.h"
#include "support/ImageFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Records every opening of a file in one folder.
class OpenWatch
{
public:
    explicit OpenWatch(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_watch >= 0; }

    // The names opened or read since the last call.
    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !names.contains(QString::fromLocal8Bit(event->name)))
                    names.append(QString::fromLocal8Bit(event->name));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int m_fd;
    int m_watch = -1;
};

QByteArray svg(const QByteArray& head, const QByteArray& body)
{
    return head
           + "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
             "width=\"40\" height=\"40\" viewBox=\"0 0 40 40\"><rect width=\"40\" height=\"40\" "
             "fill=\"#0000ff\"/>"
           + body + "</svg>";
}

} // namespace

class TestSvgReferences : public QObject
{
    Q_OBJECT

private slots:
    void onlyEmbeddedDataIsDrawn_data();
    void onlyEmbeddedDataIsDrawn();
};

void TestSvgReferences::onlyEmbeddedDataIsDrawn_data()
{
    // {dir} is the folder of the files the picture refers to.
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QColor>("centre");
    const QByteArray image = "<image x=\"0\" y=\"0\" width=\"40\" height=\"40\" ";
    QTest::newRow("image by path") << svg({}, image + "xlink:href=\"{dir}/secret.png\"/>") << QColor(Qt::blue);
    QTest::newRow("image by file URL") << svg({}, image + "xlink:href=\"file://{dir}/secret.png\"/>")
                                       << QColor(Qt::blue);
    QTest::newRow("image by relative name") << svg({}, image + "xlink:href=\"secret.png\"/>") << QColor(Qt::blue);
    const QByteArray nested = svg({}, image + "xlink:href=\"{dir}/secret.png\"/>");
    QTest::newRow("embedded SVG that refers further")
        << svg({}, image + "href=\"data:image/svg+xml;base64," + nested.toBase64() + "\"/>") << QColor(Qt::blue);
    QTest::newRow("use of another document")
        << svg({}, "<use xlink:href=\"{dir}/other.svg#shape\"/>") << QColor(Qt::blue);
    QTest::newRow("external entity") << svg(
        "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY secret SYSTEM \"file://{dir}/notes.txt\">]>",
        "<text x=\"2\" y=\"20\">&secret;</text>")
                                     << QColor(Qt::blue);
    QTest::newRow("style sheet") << svg("<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/css\" "
                                        "href=\"{dir}/style.css\"?>",
                                        {})
                                 << QColor(Qt::blue);
    QTest::newRow("CSS import and url") << svg({}, "<style>@import url({dir}/style.css); rect { fill: "
                                                   "url({dir}/other.svg#paint) }</style>")
                                        << QColor(Qt::blue);
    QTest::newRow("font from a file") << svg({}, "<font-face font-family=\"F\"><font-face-src><font-face-uri "
                                                 "xlink:href=\"{dir}/font.svg#F\"/></font-face-src></font-face>"
                                                 "<text x=\"2\" y=\"20\" font-family=\"F\">x</text>")
                                      << QColor(Qt::blue);
    QTest::newRow("embedded PNG is drawn") << svg({}, image + "xlink:href=\"data:image/png;base64,"
                                                          + pngBytes(QSize(40, 40), Qt::green).toBase64() + "\"/>")
                                           << QColor(Qt::green);
}

void TestSvgReferences::onlyEmbeddedDataIsDrawn()
{
    QFETCH(QByteArray, picture);
    QFETCH(QColor, centre);
    QTemporaryDir dir;
    const QDir files(dir.path() + u"/referred"_s);
    QVERIFY(QDir().mkpath(files.path()));
    const auto write = [&files](const QString& name, const QByteArray& bytes) {
        QFile file(files.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(u"secret.png"_s, pngBytes(QSize(40, 40), Qt::red)));
    QVERIFY(write(u"other.svg"_s, svg({}, "<rect id=\"shape\" width=\"40\" height=\"40\" fill=\"#ff0000\"/>")));
    QVERIFY(write(u"style.css"_s, "rect { fill: #ff0000 }"));
    QVERIFY(write(u"notes.txt"_s, "secret"));
    QVERIFY(write(u"font.svg"_s, svg({}, {})));
    picture.replace("{dir}", QFile::encodeName(files.path()));
    const QString picturePath = dir.filePath(u"picture.svg"_s);
    {
        QFile file(picturePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
    }
    const ChosenFileRead read = readChosenFile(picturePath, userImageByteCap);
    QVERIFY(read.bytes);
    // Relative names resolve against the working folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(files.path()));

    OpenWatch watch(files.path());
    QVERIFY(watch.watching());
    const std::optional<QImage> decoded = decodeImage(*read.bytes, 0);
    const QStringList opened = watch.opened();
    QDir::setCurrent(previous);

    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(u", "_s)));
    QVERIFY(decoded);
    QCOMPARE(decoded->pixelColor(20, 20), centre);
    // The watch does see an opening.
    QFile probe(files.filePath(u"secret.png"_s));
    QVERIFY(probe.open(QIODevice::ReadOnly));
    QCOMPARE(watch.opened(), QStringList{u"secret.png"_s});
}

QTEST_MAIN(TestSvgReferences)
#include "TestSvgReferences.moc"
