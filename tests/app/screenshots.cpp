// Not a test: takes pictures of the two windows for a look by eye.
//   app_screenshots <output folder>
// Run it with QT_QPA_PLATFORM=offscreen.

#include "app/AboutDialog.h"
#include "app/ApplicationSettings.h"
#include "app/FormatsLocale.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/SettingsWindow.h"
#include "app/TessaroApp.h"
#include "branding/Branding.h"
#include "model/Store.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// The wait runs the event loop for 50 ms, so pending layout and signals are handled before the
// widget is rendered. A failed write is only reported on stderr; the run goes on and main still
// returns 0.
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
    useFormatsLocale();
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

    // A wide company logo on a transparent background, and the end of the form.
    QImage logo(600, 200, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xe0, 0x5a, 0x47));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(10, 10, 180, 180));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(110);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(210, 0, 390, 200), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Élan"));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    branding.setLogo(png);
    save(app.mainWindow(), out + QStringLiteral("/main-logo.png"));
    QTest::qWait(50);
    if (auto* scroll = app.settingsWindow()->settings()->widget(0)->findChild<QScrollArea*>()) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    save(app.settingsWindow(), out + QStringLiteral("/settings-logo-bottom.png"));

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
