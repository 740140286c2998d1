#pragma once

#include "model/Person.h"
#include "planning/ExportDocument.h"
#include "planning/MailDraft.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class Branding;
class CalendarLegend;
class CalendarMonth;
class EmptyPanel;
class ExportMonthPicker;
class MailService;
class MonthsRow;
class QScrollArea;
class PersonEditor;
class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QToolButton;
class ResizableDetailPane;
class Store;

// The "Disponibilités" screen: a collaborator picker, the month navigation,
// three months of the collaborator's availability with the legend, and the
// bottom pane that edits the clicked day, or every selected day when several
// are selected (Ctrl + click adds or removes a day). The screen never writes a
// record: the day panels, the period editor and the person editor do.
class PlanningView : public QWidget
{
    Q_OBJECT

public:
    // `branding` names the exports; `mail` takes the image sent by mail.
    PlanningView(Store& store, Branding& branding, MailService& mail, QWidget* parent = nullptr);
    ~PlanningView() override;

    // Any day of the first displayed month.
    QDate anchor() const { return m_anchor; }
    // The collaborator chosen in the picker; it may point at nobody any more.
    std::optional<QUuid> selectedID() const { return m_selectedID; }
    // The collaborator of the period editor while it is open.
    const std::optional<Person>& editor() const { return m_editor; }
    // The last clicked day, or the day of the last period request.
    QDate selectedDay() const { return m_selectedDay; }
    // The day of the single-day panel; the pane shows only while it is set.
    std::optional<QDate> detailDay() const { return m_detailDay; }
    const QSet<QDate>& selectedDates() const { return m_selectedDates; }
    double detailHeight() const { return m_detailHeight; }
    double windowHeight() const { return m_windowHeight; }
    bool addingPerson() const { return m_addingPerson; }

    // The first days of the three months shown.
    QList<QDate> displayedMonths() const { return displayedMonths(m_anchor); }
    static QList<QDate> displayedMonths(const QDate& anchor);
    // The first day of the month `months` after the first one shown; none
    // when the calendar cannot give it.
    static std::optional<QDate> steppedAnchor(const QDate& anchor, int months);
    // The chosen collaborator, else the first by name; none for an empty team.
    std::optional<Person> selectedPerson() const;
    // With the command key the day is added or removed, else it is alone.
    static QSet<QDate> updatedSelection(QSet<QDate> selection, const QDate& day, bool commandKey);
    // A click on a day of the grids; Ctrl stands for the command key.
    void selectDay(const QDate& day, Qt::KeyboardModifiers modifiers);
    void stepMonth(int months);
    // The keyboard's day in the months; the displayed months follow it.
    QDate focusDay() const { return m_focusDay; }
    void moveFocusDay(const QDate& day);
    void showToday();
    void clearSelection();
    void openPeriodEditor(const QDate& day, const Person& person);
    // The picker's choice.
    void choosePerson(const QUuid& id);
    void addContact();
    // The pane's maximum for the current window height.
    double maximumDetailHeight() const;

    // The exports: an entry records what to produce and opens the month
    // picker on the shown months; once the picker has closed with months
    // chosen, performExport renders the collaborator's image (PNG, JPEG) or
    // the team's CSV and saves it through the save dialog, or hands the PNG
    // to the mail client.
    void chooseExport(ExportType type, bool mailing);
    void performExport(const QList<QDate>& months);
    ExportType exportType() const { return m_exportType; }
    bool mailing() const { return m_mailing; }
    // The last rendered export, kept until the next one.
    const QByteArray& exportData() const { return m_exportData; }
    // The months confirmed in the picker, until the picker has closed.
    const QList<QDate>& pendingExportMonths() const { return m_pendingExportMonths; }
    // The month picker while it is open, else null.
    ExportMonthPicker* exportPicker() const;
    // Room for a prepared message; nothing builds one.
    const std::optional<MailDraft>& mailDraft() const { return m_mailDraft; }

    // The identity of the day panel shown: the collaborator's id and the day
    // keys; the panel is rebuilt only when it changes. Empty without a panel.
    QString panelIdentity() const { return m_panelIdentity; }

    QComboBox* picker() const { return m_picker; }
    QLabel* monthLabel() const { return m_monthLabel; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QPushButton* todayButton() const { return m_today; }
    QToolButton* exportButton() const { return m_export; }
    QList<QAction*> exportActions() const { return m_exportActions; }
    QPushButton* mailButton() const { return m_mail; }
    // Shown in the toolbar while a message is handed to the mail client.
    QLabel* mailStatus() const { return m_mailStatus; }
    // A hand-off to the mail client is under way: its answer is not known yet.
    bool handingOff() const { return m_handingOff; }
    QWidget* toolbar() const { return m_toolbar; }
    EmptyPanel* emptyPanel() const { return m_emptyPanel; }
    QPushButton* addContactButton() const { return m_addContact; }
    QWidget* calendarBox() const { return m_calendarBox; }
    QList<CalendarMonth*> months() const { return m_months; }
    // The months as one stop of the Tab chain.
    MonthsRow* monthsRow() const { return m_monthsRow; }
    QScrollArea* scrollArea() const { return m_scroll; }
    CalendarLegend* legend() const { return m_legend; }
    QLabel* hint() const { return m_hint; }
    ResizableDetailPane* pane() const { return m_pane; }
    // The day panel in the pane, or null.
    QWidget* panel() const;
    QDialog* periodEditor() const;
    PersonEditor* personEditor() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildCalendarBox();
    void refresh();
    void refillPicker();
    void refreshPane(const std::optional<Person>& person);
    void replacePanel(QWidget* panel);
    QWidget* makeDayPanel(const Person& person);
    QWidget* makeDaysPanel(const Person& person, const QList<QDate>& days);
    void measureHeight();
    void keepFocusDayShown();
    void ensureDayVisible(const QDate& day);
    void exportPickerClosed();
    void saveExport(const Person& person);

    Store& m_store;
    Branding& m_branding;
    MailService& m_mailService;
    QDate m_anchor;
    std::optional<QUuid> m_selectedID;
    std::optional<Person> m_editor;
    QDate m_selectedDay;
    std::optional<QDate> m_detailDay;
    QSet<QDate> m_selectedDates;
    QDate m_focusDay;
    double m_detailHeight = 300;
    double m_windowHeight = 680;
    bool m_addingPerson = false;
    ExportType m_exportType = ExportType::png;
    QByteArray m_exportData;
    bool m_mailing = false;
    bool m_handingOff = false;
    std::optional<MailDraft> m_mailDraft;
    QList<QDate> m_pendingExportMonths;

    QList<std::pair<QString, QUuid>> m_pickerRows;
    QString m_panelIdentity;

    QComboBox* m_picker;
    QLabel* m_monthLabel;
    QToolButton* m_previous;
    QToolButton* m_next;
    QPushButton* m_today;
    QToolButton* m_export;
    QList<QAction*> m_exportActions;
    QPushButton* m_mail;
    QLabel* m_mailStatus;
    QWidget* m_toolbar;
    QWidget* m_emptyState;
    EmptyPanel* m_emptyPanel;
    QPushButton* m_addContact;
    QWidget* m_calendarBox;
    QList<CalendarMonth*> m_months;
    MonthsRow* m_monthsRow;
    QScrollArea* m_scroll;
    CalendarLegend* m_legend;
    QLabel* m_hint;
    ResizableDetailPane* m_pane;
    QPointer<QDialog> m_periodEditor;
    QPointer<PersonEditor> m_personEditor;
    QPointer<ExportMonthPicker> m_exportPicker;
};
