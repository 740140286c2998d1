#include "app/MainWindow.h"

#include "branding/AppLogo.h"
#include "app/RootView.h"
#include "app/UserManual.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

namespace {

const QString placeKey = QStringLiteral("window.main");

// `place` moved (and made smaller if need be) into the screen that shows most
// of it, or into the primary screen when none shows any of it.
QRect ontoAScreen(QRect place)
{
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry() & place;
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best)
        return place;
    const QRect room = best->availableGeometry();
    place.setSize(place.size().boundedTo(room.size()));
    place.moveLeft(qBound(room.left(), place.left(), room.right() + 1 - place.width()));
    place.moveTop(qBound(room.top(), place.top(), room.bottom() + 1 - place.height()));
    return place;
}

} // namespace

MainWindow::MainWindow(Store& store, Branding& branding, QWidget* parent)
    : QMainWindow(parent), m_root(new RootView(store, branding, this))
{
    setWindowTitle(QStringLiteral("KorvanelCalendar"));
    setWindowIcon(appLogoIcon());
    setLocale(QLocale(QLocale::French, QLocale::France));
    setMinimumSize(1280, 680);
    setCentralWidget(m_root);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    QAction* settings = file->addAction(QStringLiteral("Réglages…"), this, &MainWindow::settingsRequested);
    settings->setObjectName(QStringLiteral("settingsAction"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setMenuRole(QAction::PreferencesRole);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("Quitter"), qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Aide"));
    QAction* manual =
        help->addAction(QStringLiteral("Notice d’utilisation (PDF)"), this, [this] { openUserManual(this); });
    manual->setObjectName(QStringLiteral("manualAction"));
    QAction* about = help->addAction(QStringLiteral("À propos de KorvanelCalendar"), this, &MainWindow::aboutRequested);
    about->setObjectName(QStringLiteral("aboutAction"));
    about->setMenuRole(QAction::AboutRole);

    // Where the window was closed last, kept whole on the screens present: a
    // screen may have gone since. A maximised window is maximised again on
    // the screen it was on.
    if (restoreGeometry(QSettings().value(placeKey).toByteArray()) && !isMaximized())
        setGeometry(ontoAScreen(geometry()));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        QSettings().setValue(placeKey, saveGeometry());
        emit closed();
    }
}
