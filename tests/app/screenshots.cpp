// Not a test: takes pictures of the two windows for a look by eye.
//   app_screenshots <output folder>
// Run it with QT_QPA_PLATFORM=offscreen.

#include "app/AboutDialog.h"
#include "app/ApplicationSettings.h"
#include "app/Branding.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/SettingsWindow.h"
#include "app/TessaroApp.h"
#include "model/Store.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

void save(QWidget* widget, const QString& path)
{
    QTest::qWait(50);
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    TessaroApp::setApplicationIdentity();
    QApplication application(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    QDir().mkpath(out);
    QTemporaryDir data;
    Branding branding(new QSettings(data.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat));
    TessaroApp app(data.path(), branding);
    app.showMainWindow();
    app.mainWindow()->resize(1280, 720);
    save(app.mainWindow(), out + QStringLiteral("/main.png"));

    app.mainWindow()->rootView()->sidebar()->setCurrentRow(2);
    save(app.mainWindow(), out + QStringLiteral("/main-clients.png"));

    app.showSettings();
    save(app.settingsWindow(), out + QStringLiteral("/settings-personnalisation.png"));
    app.settingsWindow()->settings()->setCurrentIndex(1);
    save(app.settingsWindow(), out + QStringLiteral("/settings-agenda.png"));
    app.settingsWindow()->settings()->setCurrentIndex(0);

    branding.setAccent(QStringLiteral("Vert"));
    branding.setName(QStringLiteral("Studio Élan"));
    save(app.mainWindow(), out + QStringLiteral("/main-vert.png"));
    save(app.settingsWindow(), out + QStringLiteral("/settings-vert.png"));

    app.store().setError(QStringLiteral("La sauvegarde a échoué : disque plein"));
    QTest::qWait(50);
    if (QMessageBox* alert = app.mainWindow()->rootView()->alert()) {
        save(alert, out + QStringLiteral("/alert.png"));
    }

    AboutDialog about(app.mainWindow());
    about.show();
    save(&about, out + QStringLiteral("/about.png"));
    return 0;
}
