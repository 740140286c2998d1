#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class Branding;
class GoogleCalendarConnection;
class MailService;
class MainWindow;
class MissingFrenchTexts;
class QTranslator;
class SettingsWindow;
class Store;
class CalendarStore;

// The application: the planning Store and the shared Branding, the main
// window and the settings window, and the look both windows share (dark
// palette tinted by the accent colour, rounded font, French standard buttons).
class TessaroApp : public QObject
{
    Q_OBJECT

public:
    // The organisation and application names that place the preferences
    // store; called before anything reads it.
    static void setApplicationIdentity();

    // Loads the planning (from `dataFolder`, or the user's data folder when
    // empty) before any window exists.
    explicit TessaroApp(const QString& dataFolder, Branding& branding, QObject* parent = nullptr);
    TessaroApp();
    ~TessaroApp() override;

    Store& store() { return *m_store; }
    Branding& branding() { return m_branding; }
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    // The settings window once it has been opened, else null.
    SettingsWindow* settingsWindow() const { return m_settingsWindow.get(); }

    void showMainWindow();
    void showSettings();
    void showAbout();

private:
    void installLook();
    void applyAccent();

    std::unique_ptr<Store> m_store;
    Branding& m_branding;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<MissingFrenchTexts> m_missingTexts;
    // The mail client of the run, installed for the screens; it outlives the
    // windows, and a hand-off still waiting on xdg-email ends with it.
    std::unique_ptr<MailService> m_mail;
    // Made when the settings are first opened, kept until the end; declared
    // before the windows so that they go first.
    std::unique_ptr<CalendarStore> m_calendarStore;
    std::unique_ptr<GoogleCalendarConnection> m_calendarConnection;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
};
