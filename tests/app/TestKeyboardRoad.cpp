#include "app/MainWindow.h"
#include "app/RootView.h"
#include "branding/Branding.h"
#include "model/DayKeys.h"
#include "model/Store.h"
#include "planning/DayDetailPanel.h"
#include "planning/PlanningView.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A day of the planning changed with the keyboard alone, from the sidebar to
// the planning file.
class TestKeyboardRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fromTheSidebarToTheFile();

private:
    QTemporaryDir m_home;
};

namespace {

// Presses Tab until the focus widget passes `test`; that widget, or null.
template <typename Test>
QWidget* tabTo(Test test)
{
    for (int i = 0; i < 80; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return nullptr;
        QTest::keyClick(focus, Qt::Key_Tab);
        if (test(QApplication::focusWidget()))
            return QApplication::focusWidget();
    }
    return nullptr;
}

} // namespace

void TestKeyboardRoad::initTestCase()
{
    // The window's own preferences must not reach the real ~/.config.
    QVERIFY(m_home.isValid());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString path = m_home.filePath(QString::fromLatin1(name));
        QVERIFY(QDir().mkpath(path));
        qputenv(name, QFile::encodeName(path));
    }
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
}

void TestKeyboardRoad::fromTheSidebarToTheFile()
{
    QTemporaryDir folder;
    Person anna;
    anna.name = QStringLiteral("Anna Lefèvre");
    anna.role = QStringLiteral("Régie");
    {
        Store store(folder.path());
        store.setPeople({anna});
        QVERIFY(store.save());
    }
    Store store(folder.path());
    Branding branding(new QSettings(folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat));
    MainWindow window(store, branding);
    window.resize(1280, 680);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* planning = qobject_cast<PlanningView*>(window.rootView()->screen());
    QVERIFY(planning);

    window.rootView()->sidebar()->setFocus(Qt::OtherFocusReason);
    QWidget* months = tabTo([](QWidget* w) { return w && w->objectName() == QLatin1String("monthsRow"); });
    QVERIFY(months);
    const QDate day = QDate::currentDate().addDays(1);
    QTest::keyClick(months, Qt::Key_Right);
    QTest::keyClick(months, Qt::Key_Return);
    auto* panel = qobject_cast<DayDetailPanel*>(planning->panel());
    QVERIFY(panel);
    QCOMPARE(panel->day(), day);

    auto* place = qobject_cast<QLineEdit*>(tabTo([](QWidget* w) {
        auto* field = qobject_cast<QLineEdit*>(w);
        return field && field->placeholderText() == QStringLiteral("Lieu / adresse");
    }));
    QVERIFY(place);
    QTest::keyClicks(place, QStringLiteral("Lyon"));

    // What the file on disk holds now.
    Store reread(folder.path());
    QCOMPARE(reread.people().size(), 1);
    const Person& saved = reread.people().constFirst();
    QVERIFY(saved.details.has_value());
    QVERIFY(saved.details->contains(dateKey(day)));
    QCOMPARE(saved.details->value(dateKey(day)).location, QStringLiteral("Lyon"));
}

QTEST_MAIN(TestKeyboardRoad)
#include "TestKeyboardRoad.moc"
