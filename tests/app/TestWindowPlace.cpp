#include "app/MainWindow.h"
#include "branding/Branding.h"
#include "model/Store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Two screens side by side, 1920 × 1080 each, so that a window can be closed
// on the second one.
constexpr char screensConfig[] = R"({"screens": [
    {"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
    {"name": "right", "x": 1920, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1}]})";

bool onAScreen(const QRect& place)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(place))
            return true;
    }
    return false;
}

} // namespace

// The main window comes back where the user closed it.
class TestWindowPlace : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Branding> m_branding;

    std::unique_ptr<MainWindow> openWindow()
    {
        auto window = std::make_unique<MainWindow>(*m_store, *m_branding);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.filePath(QStringLiteral("config")));
        m_store = std::make_unique<Store>(m_home.path());
        m_branding = std::make_unique<Branding>(
            new QSettings(m_home.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat));
    }

    void init() { QSettings().clear(); }

    void reopensAtTheSizeAndPlaceItWasClosedWith_data()
    {
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("first screen") << QRect(60, 50, 1400, 800) << false;
        QTest::newRow("second screen") << QRect(2100, 120, 1300, 720) << false;
        QTest::newRow("maximised on the second screen") << QRect(2000, 100, 1300, 720) << true;
    }

    void reopensAtTheSizeAndPlaceItWasClosedWith()
    {
        QFETCH(QRect, place);
        QFETCH(bool, maximised);
        {
            auto window = openWindow();
            QVERIFY(window);
            window->setGeometry(place);
            if (maximised)
                window->showMaximized();
            QTRY_COMPARE(window->isMaximized(), maximised);
            QVERIFY(window->close());
        }
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->isMaximized(), maximised);
        if (maximised) {
            QCOMPARE(window->screen()->name(), QStringLiteral("right"));
            window->showNormal();
        }
        QTRY_COMPARE(window->geometry(), place);
    }

    // A window closed on a screen that is gone, or mostly beyond the screens'
    // edge, opens whole on a screen that is there.
    void aPlaceNoScreenShowsComesBackOntoAScreen_data()
    {
        QTest::addColumn<QRect>("place");
        QTest::newRow("beyond the right screen") << QRect(4200, 300, 1300, 720);
        QTest::newRow("below the screens") << QRect(300, 1500, 1300, 720);
        QTest::newRow("half off the right edge") << QRect(3200, 100, 1300, 720);
    }

    void aPlaceNoScreenShowsComesBackOntoAScreen()
    {
        QFETCH(QRect, place);
        {
            auto window = openWindow();
            QVERIFY(window);
            window->setGeometry(place);
            QTRY_COMPARE(window->geometry(), place);
            QVERIFY(window->close());
        }
        auto window = openWindow();
        QVERIFY(window);
        const QRect shown = window->geometry();
        QVERIFY2(
            onAScreen(shown),
            qPrintable(
                QStringLiteral("%1,%2 %3×%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        QCOMPARE(window->size(), place.size());
    }
};

int main(int argc, char* argv[])
{
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(screensConfig) < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    QApplication::setOrganizationName(QStringLiteral("KorvanelCalendar"));
    QApplication::setApplicationName(QStringLiteral("TestWindowPlace"));
    QApplication application(argc, argv);
    TestWindowPlace test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWindowPlace.moc"
