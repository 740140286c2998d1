// The "Google Agenda" page over the application's store: a calendar of the desktop
// store (EDS, on the test's private session bus) listed beside a vdir folder.

#include "BackendRig.h"

#include "calsync/GoogleCalendarSettings.h"
#include "ui/KorTheme.h"
#include "ui/Typography.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QStyleFactory>

class TestEdsSettingsPage : public QObject
{
    Q_OBJECT

    EdsSession session;

private slots:
    void initTestCase()
    {
        useParisTime();
        if (!EdsSession::available())
            QSKIP("EDS or dbus-daemon is not installed");
        QVERIFY(session.start());
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        loadRoundedFont();
        QApplication::setFont(textStyleFont(TextStyle::body));
        QApplication::setPalette(KorTheme::darkPalette(KorTheme::blue()));
    }

    void desktopCalendarBesideFolder()
    {
        BackendRig rig(u"eds"_s);
        if (QTest::currentTestFailed())
            return;
        GoogleCalendarSettings page(rig.store, *rig.connection);
        page.setPalette(KorTheme::darkPalette(KorTheme::blue()));
        page.resize(700, 610);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* picker = page.findChild<QComboBox*>(u"calendarPicker"_s);
        QVERIFY(picker);
        QStringList rows;
        for (int i = 0; i < picker->count(); ++i)
            rows.append(picker->itemText(i));
        // EDS's own calendar of this computer (named in the services' language), the
        // new one and the folder, by account then title in plain character order.
        QCOMPARE(rows, (QStringList{u"Choisir un agenda"_s, u"Sur cet ordinateur · Personal"_s,
                                    u"Sur cet ordinateur · Planning"_s, u"google · Planning"_s}));
        QCOMPARE(picker->currentText(), u"Sur cet ordinateur · Planning"_s);

        // Beside the test, in the build folder, to be looked at.
        const QString shots = QDir::currentPath() + u"/shots"_s;
        QVERIFY(QDir().mkpath(shots));
        QTest::qWait(50);
        QVERIFY(page.grab().save(shots + u"/google-agenda-eds-and-vdir.png"_s));
        picker->showPopup();
        QTest::qWait(50);
        QWidget* popup = picker->view()->window();
        QVERIFY(popup->grab().save(shots + u"/google-agenda-eds-and-vdir-list.png"_s));
        picker->hidePopup();
    }

    void cleanupTestCase() { session.stop(); }
};

QTEST_MAIN(TestEdsSettingsPage)
#include "TestEdsSettingsPage.moc"
