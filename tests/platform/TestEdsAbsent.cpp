// Where no desktop calendar service answers on the session bus, the application's
// calendar store is the folders alone, and says why the desktop's calendars are missing.

#include "platform/CompositeCalendarStore.h"
#include "platform/EdsCalendarStore.h"
#include "platform/VdirCalendarStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestEdsAbsent : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(u"KorvanelCalendarTest"_s);
        QCoreApplication::setApplicationName(u"KorvanelCalendarTest"_s);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings().setValue(u"calendar.access"_s, true);
    }

    void silentBusLeavesTheFolders_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("a bus address nobody listens on")
            << QByteArray("unix:path=" + QFile::encodeName(dir.path()) + "/no-bus");
        QTest::newRow("no bus at all") << QByteArray();
    }
    void silentBusLeavesTheFolders()
    {
        QFETCH(QByteArray, address);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        QVERIFY(QDir().mkpath(dir.path() + u"/calendars/google/travail"_s));
        // A second name for the same folder is the same calendar through the composite too.
        QFile::link(dir.path() + u"/calendars/google/travail"_s, dir.path() + u"/calendars/google/alias"_s);
        CompositeCalendarStore store(std::make_unique<VdirCalendarStore>(dir.path() + u"/calendars"_s),
                                     std::make_unique<EdsCalendarStore>());
        QCOMPARE(store.accessStatus(), CalendarAccessStatus::FullAccess);
        const QList<CalendarInfo> all = store.calendars();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().identifier, u"google/travail"_s);
        QCOMPARE(store.calendarIdentity(u"google/alias"_s), store.calendarIdentity(u"google/travail"_s));
        QVERIFY(store.accessDeniedMessage().startsWith(CompositeCalendarStore::desktopSilentText()));

        // The folders' question says first that the desktop did not answer.
        QSettings().remove(u"calendar.access"_s);
        QString asked;
        store.setAccessQuestion([&](const QString& question) {
            asked = question;
            return true;
        });
        bool done = false;
        store.requestAccess([&](bool granted, const QString& error) {
            QVERIFY(granted);
            QVERIFY(error.isEmpty());
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY2(asked.startsWith(CompositeCalendarStore::desktopSilentText() + u"\n\n"_s), qPrintable(asked));
    }
};

QTEST_GUILESS_MAIN(TestEdsAbsent)
#include "TestEdsAbsent.moc"
