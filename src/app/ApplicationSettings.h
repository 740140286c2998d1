#pragma once

#include <QTabWidget>

class Branding;
class GoogleCalendarConnection;
class Store;

// The settings window's content: the tabs "Personnalisation" (the branding
// form) and "Google Agenda" (the calendar synchronisation page). The selected
// tab is drawn in the accent colour.
class ApplicationSettings : public QTabWidget
{
    Q_OBJECT

public:
    ApplicationSettings(Store& store, Branding& branding, GoogleCalendarConnection& calendars,
                        QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void tintTabs();
};
