#pragma once

#include <QWidget>

class ApplicationSettings;
class Branding;
class GoogleCalendarConnection;
class Store;

// The settings window, always 700 × 650; Escape and Ctrl+W close it.
class SettingsWindow : public QWidget
{
    Q_OBJECT

public:
    SettingsWindow(Store& store, Branding& branding, GoogleCalendarConnection& calendars, QWidget* parent = nullptr);

    ApplicationSettings* settings() const { return m_settings; }

private:
    // A child of this window, which deletes it; callers of settings() only borrow the pointer.
    ApplicationSettings* m_settings;
};
