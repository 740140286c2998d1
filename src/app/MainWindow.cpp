/*
 * Assembles the window around RootView and its two menus, and turns menu choices into signals for
 * the owner to act on. Quitting and opening the manual are handled directly from the menu.
 */
#include "app/MainWindow.h"

#include "branding/AppLogo.h"
#include "app/RootView.h"
#include "app/UserManual.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QMenuBar>

MainWindow::MainWindow(Store& store, Branding& branding, QWidget* parent)
    : QMainWindow(parent), m_root(new RootView(store, branding, this))
{
    setWindowTitle(QStringLiteral("KorvanelCalendar"));
    setWindowIcon(appLogoIcon());
    // Child widgets without a locale of their own inherit this one, RootView included.
    setLocale(QLocale(QLocale::French, QLocale::France));
    setMinimumSize(1280, 680);
    setCentralWidget(m_root);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    QAction* settings = file->addAction(QStringLiteral("Réglages…"), this, &MainWindow::settingsRequested);
    settings->setObjectName(QStringLiteral("settingsAction"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // On macOS, the menu roles move these actions into the application menu.
    settings->setMenuRole(QAction::PreferencesRole);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("Quitter"), qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Aide"));
    QAction* manual = help->addAction(QStringLiteral("Notice d’utilisation (PDF)"), this, [] { openUserManual(); });
    manual->setObjectName(QStringLiteral("manualAction"));
    QAction* about = help->addAction(QStringLiteral("À propos de KorvanelCalendar"), this,
                                     &MainWindow::aboutRequested);
    about->setObjectName(QStringLiteral("aboutAction"));
    about->setMenuRole(QAction::AboutRole);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The base class goes first, since the event's accepted state decides whether closed() is
    // sent; a refused close must not end the application.
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}
