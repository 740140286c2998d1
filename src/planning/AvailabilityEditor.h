#pragma once

#include "ui/DateField.h"

#include "model/Availability.h"

#include <QDate>
#include <QDialog>
#include <QUuid>

class QComboBox;
class QLabel;
class QPushButton;
class Store;

// The sheet that gives one availability to every day of a period of one
// collaborator, or clears it. Only the availability is written: the days'
// details stay as they are.
class AvailabilityEditor : public QDialog
{
    Q_OBJECT

public:
    // The period starts and ends on `initialStart`; the availability offered
    // first is "Disponible".
    AvailabilityEditor(Store& store, QUuid personID, QDate initialStart, QWidget* parent = nullptr);

    QDate start() const;
    QDate end() const;
    Availability status() const;

    // Writes the period into the stored collaborator (its availability, or none
    // when `clear`), saves once and closes; closes without writing when the
    // collaborator is gone.
    void applyPeriod(bool clear);

    QLabel* nameLabel() const { return m_name; }
    DateField* startPicker() const { return m_start; }
    DateField* endPicker() const { return m_end; }
    QComboBox* statusPicker() const { return m_status; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void startEdited(const QDate& start);
    void updateButtons();

    Store& m_store;
    QUuid m_personID;
    QLabel* m_name;
    DateField* m_start;
    DateField* m_end;
    QComboBox* m_status;
    QPushButton* m_apply;
    QPushButton* m_clear;
    QPushButton* m_cancel;
};
