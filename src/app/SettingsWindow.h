#pragma once

#include <QWidget>

class ApplicationSettings;
class Branding;
class Store;

// The settings window, always 700 × 650.
class SettingsWindow : public QWidget
{
    Q_OBJECT

public:
    SettingsWindow(Store& store, Branding& branding, QWidget* parent = nullptr);

    ApplicationSettings* settings() const { return m_settings; }

private:
    ApplicationSettings* m_settings;
};
