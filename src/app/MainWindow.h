#pragma once

#include <QMainWindow>

class Branding;
class RootView;
class Store;

// The main window "KorvanelCalendar" (at least 1280 × 680) with RootView and
// the menus. It opens at the size, place and maximised state it was closed
// with (kept in the preferences store). The settings window and the About dialog are the application's:
// the window only asks for them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(Store& store, Branding& branding, QWidget* parent = nullptr);

    RootView* rootView() const { return m_root; }

signals:
    void settingsRequested();
    void aboutRequested();
    // The user closed the window: the application ends with it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RootView* m_root;
};
