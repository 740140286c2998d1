#pragma once

#include "ui/DateField.h"

#include "model/Mission.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class GrowingTextEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class Store;

// The sheet that creates or edits one mission on a working copy: title, place,
// dates, notes and a crew picked among the collaborators. A crew member who is
// unavailable or booked elsewhere on one of its days is named in a warning, and
// the mission cannot be saved until the dates or the crew change.
class MissionEditor : public QDialog
{
    Q_OBJECT

public:
    MissionEditor(Store& store, const Mission& mission, QWidget* parent = nullptr);

    const Mission& workingCopy() const { return m_mission; }
    // The conflicts of the working copy, as last computed.
    const QStringList& conflicts() const { return m_conflicts; }

    QLineEdit* titleField() const { return m_title; }
    QLineEdit* locationField() const { return m_location; }
    DateField* startPicker() const { return m_start; }
    DateField* endPicker() const { return m_end; }
    GrowingTextEdit* notesField() const { return m_notes; }
    QList<QCheckBox*> crewToggles() const { return m_toggles; }
    QLabel* conflictLabel() const { return m_conflictText; }
    QWidget* conflictRow() const { return m_conflictRow; }
    QLabel* noPeopleHint() const { return m_noPeople; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    void saveMission();

private:
    void startEdited(const QDate& date);
    void endEdited(const QDate& date);
    void crewToggled(const QUuid& id, bool on);
    void rebuildToggles();
    void fillDates();
    void refreshConflicts();
    void updateSave();

    Store& m_store;
    Mission m_mission;
    QStringList m_conflicts;
    QLineEdit* m_title;
    QLineEdit* m_location;
    DateField* m_start;
    DateField* m_end;
    GrowingTextEdit* m_notes;
    QLabel* m_noPeople;
    QVBoxLayout* m_togglesLayout;
    QList<QCheckBox*> m_toggles;
    QWidget* m_conflictRow;
    QLabel* m_conflictText;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
