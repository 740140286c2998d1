#pragma once

#include <QDate>
#include <QUuid>
#include <QWidget>

#include <optional>

class FormSection;
class GoogleCalendarConnection;
class QCheckBox;
class QComboBox;
class DateField;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class Store;
struct Person;

// The "Google Agenda" page of the settings window: calendar access, the link of a
// collaborator to a calendar, the period and the two-way synchronisation. It saves
// nothing of the planning itself; the outcome of each action shows as the
// connection's message.
class GoogleCalendarSettings : public QWidget
{
    Q_OBJECT

public:
    // The period starts with the current month and covers three months.
    explicit GoogleCalendarSettings(Store& store,
                                    GoogleCalendarConnection& connection,
                                    QWidget* parent = nullptr);

    // The chosen collaborator, else the first of the planning; null without any.
    const Person* selectedPerson() const;
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    bool preferGoogle() const { return m_preferGoogle; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildConnectionSection(QWidget* content);
    void buildSyncSection(QWidget* content);
    void refresh();
    void fillPeople();
    void fillCalendars(const Person* person);
    void setStart(const QDate& start);
    void synchronise();

    Store& m_store;
    GoogleCalendarConnection& m_connection;
    std::optional<QUuid> m_personID;
    bool m_preferGoogle = false;
    QDate m_start;
    QDate m_end;

    FormSection* m_connectionSection = nullptr;
    QWidget* m_authorizedRow = nullptr;
    QPushButton* m_refreshButton = nullptr;
    QPushButton* m_accessButton = nullptr;

    FormSection* m_syncSection = nullptr;
    QLabel* m_noPeople = nullptr;
    QWidget* m_personRow = nullptr;
    QComboBox* m_personPicker = nullptr;
    QComboBox* m_calendarPicker = nullptr;
    QLabel* m_sharedNote = nullptr;
    QLabel* m_calendarHint = nullptr;
    DateField* m_startEdit = nullptr;
    DateField* m_endEdit = nullptr;
    QCheckBox* m_preferGoogleToggle = nullptr;
    QLabel* m_conflictNote = nullptr;
    QPushButton* m_syncButton = nullptr;
    QLabel* m_lastSync = nullptr;
    QPushButton* m_unlinkButton = nullptr;

    QScrollArea* m_scroll = nullptr;
    QProgressBar* m_progress = nullptr;
    FormSection* m_resultSection = nullptr;
    QLabel* m_result = nullptr;
};
