#pragma once

#include "model/Availability.h"
#include "model/DayDetails.h"

#include <QDate>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class AmountField;
class GrowingTextEdit;
class HoursBlock;
class ProviderField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Store;

// Everything the planning keeps for one day of one collaborator, edited in
// place: each change is written into the stored collaborator at once and
// saved. Opening the panel writes nothing. When the stored day changes
// elsewhere (the period editor, a synchronisation), the panel takes the new
// values, so that its next change does not write back an older day.
class DayDetailPanel : public QWidget
{
    Q_OBJECT

public:
    DayDetailPanel(Store& store, QUuid personID, QDate day, QWidget* parent = nullptr);
    // Commits an amount still being typed.
    ~DayDetailPanel() override;

    QUuid personID() const { return m_personID; }
    QDate day() const { return m_day; }
    const DayDetails& details() const { return m_details; }
    const std::optional<Availability>& status() const { return m_status; }

    // Writes the panel's details and status under the day into the stored
    // collaborator and saves; nothing when the collaborator is gone.
    void saveDay();
    // Ends an amount entry still being typed, as Return would. The host calls it
    // before it replaces the panel; the destructor does it too.
    void commitPendingEntry();

    QLabel* titleLabel() const { return m_title; }
    QPushButton* periodButton() const { return m_periodButton; }
    QToolButton* closeButton() const { return m_closeButton; }
    ProviderField* providerField() const { return m_provider; }
    QLineEdit* locationField() const { return m_location; }
    AmountField* amountField() const { return m_amount; }
    QComboBox* typePicker() const { return m_type; }
    QComboBox* paymentPicker() const { return m_payment; }
    QComboBox* statusPicker() const { return m_statusPicker; }
    HoursBlock* hoursBlock() const { return m_hours; }
    GrowingTextEdit* notesField() const { return m_notes; }

signals:
    void closeRequested();
    void periodRequested();

private:
    void changeDetails(const std::function<void(DayDetails&)>& change);
    void changeStatus(const std::optional<Availability>& status);
    void takeStoredDay();
    // Shows the fields of `m_details` that differ from `shown` (all of them when
    // nothing was shown yet).
    void showDetails(const std::optional<DayDetails>& shown);
    void showStatus();

    Store& m_store;
    QPointer<Store> m_storeAlive;
    QUuid m_personID;
    QDate m_day;
    DayDetails m_details;
    std::optional<Availability> m_status;
    bool m_showingNotes = false;

    QLabel* m_title;
    QPushButton* m_periodButton;
    QToolButton* m_closeButton;
    ProviderField* m_provider;
    QLineEdit* m_location;
    AmountField* m_amount;
    QComboBox* m_type;
    QComboBox* m_payment;
    QComboBox* m_statusPicker;
    HoursBlock* m_hours;
    GrowingTextEdit* m_notes;
};
