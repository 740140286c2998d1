#include "app/SettingsWindow.h"

#include "app/ApplicationSettings.h"
#include "app/AppLogo.h"

#include <QLocale>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(Store& store, Branding& branding, QWidget* parent)
    : QWidget(parent, Qt::Window), m_settings(new ApplicationSettings(store, branding, this))
{
    setWindowTitle(QStringLiteral("Réglages"));
    setWindowIcon(appLogoIcon());
    setLocale(QLocale(QLocale::French, QLocale::France));
    setFixedSize(700, 650);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(m_settings);
}
