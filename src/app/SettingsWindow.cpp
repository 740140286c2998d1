#include "app/SettingsWindow.h"

#include "app/ApplicationSettings.h"
#include "branding/AppLogo.h"

#include <QLocale>
#include <QShortcut>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(Store& store, Branding& branding, GoogleCalendarConnection& calendars, QWidget* parent)
    : QWidget(parent, Qt::Window), m_settings(new ApplicationSettings(store, branding, calendars, this))
{
    // Titled after the open tab, like the settings windows of the desktop the
    // application comes from.
    setWindowTitle(m_settings->tabText(m_settings->currentIndex()));
    connect(m_settings, &QTabWidget::currentChanged, this,
            [this](int index) { setWindowTitle(m_settings->tabText(index)); });
    setWindowIcon(appLogoIcon());
    setLocale(QLocale(QLocale::French, QLocale::France));
    setFixedSize(700, 650);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(m_settings);

    // Closed from the keyboard as the desktop's other preference windows are.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    new QShortcut(QKeySequence::Close, this, this, &QWidget::close);
}
