#pragma once

#include "app/Section.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class Branding;
class QListWidget;
class QMessageBox;
class QVBoxLayout;
class Store;

// The main window's content: the sidebar (brand logo and the four sections),
// the screen of the selected section, and the alert "Sauvegarde" that shows
// Store.error until the user dismisses it.
class RootView : public QWidget
{
    Q_OBJECT

public:
    RootView(Store& store, Branding& branding, QWidget* parent = nullptr);

    std::optional<Section> selection() const { return m_selection; }
    // The section whose screen the detail area shows, and that screen (none
    // for the branding section).
    std::optional<Section> shownSection() const { return m_shown; }
    QWidget* screen() const { return m_screen; }
    QListWidget* sidebar() const { return m_sidebar; }
    // The alert while it is shown, else null.
    QMessageBox* alert() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectionChanged();
    void showScreenFor(std::optional<Section> section);
    void errorChanged();
    void alertFinished();

    Store& m_store;
    Branding& m_branding;
    QListWidget* m_sidebar;
    QVBoxLayout* m_detail;
    std::optional<Section> m_selection = Section::planning;
    // The section whose screen is shown; no selection shows the planning screen.
    std::optional<Section> m_shown;
    QPointer<QWidget> m_screen;
    QPointer<QMessageBox> m_alert;
    // Whether the window has been on screen, placed by the window manager.
    bool m_placed = false;
};
