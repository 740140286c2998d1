#pragma once

#include "model/Availability.h"
#include "model/PayStatus.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QUuid>
#include <QWidget>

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

// Several days of one collaborator edited at once: only what the user fills in
// is written, into every selected day, on "Appliquer aux N dates", with one
// save. Nothing is written before.
class MultipleDatePanel : public QWidget
{
    Q_OBJECT

public:
    // What happens to each day's availability.
    struct StatusChange
    {
        enum class Kind { keep, clear, set };
        Kind kind = Kind::keep;
        Availability availability = Availability::available; // for `set` only

        static StatusChange keep() { return {}; }
        static StatusChange clear() { return {Kind::clear, Availability::available}; }
        static StatusChange set(Availability availability) { return {Kind::set, availability}; }
        bool operator==(const StatusChange& other) const
        {
            return kind == other.kind && (kind != Kind::set || availability == other.availability);
        }
    };

    // `days` ascending, two or more.
    MultipleDatePanel(Store& store, QUuid personID, QList<QDate> days, QWidget* parent = nullptr);

    QUuid personID() const { return m_personID; }
    const QList<QDate>& days() const { return m_days; }

    StatusChange status() const;
    // The amount the field's text stands for, committed or not.
    std::optional<double> amount() const;
    // Whether anything would be written: the apply button's condition.
    bool hasChanges() const;
    // The ten editable fields as one text; it changes with any edit of them.
    QString fingerprint() const;
    // Whether "Enregistré" shows: the last apply's save succeeded and no field
    // changed since.
    bool applied() const { return m_applied; }

    // Writes the filled-in fields into each selected day of the stored
    // collaborator and saves once; nothing when the collaborator is gone.
    void applyToDates();

    // The hour and minute of `time` on `day`, as the wall clock reads them there.
    static QDateTime timeOnDay(const QDateTime& time, const QDate& day);

    QLabel* titleLabel() const { return m_title; }
    QLabel* dayList() const { return m_dayList; }
    QToolButton* closeButton() const { return m_closeButton; }
    ProviderField* providerField() const { return m_provider; }
    QLineEdit* locationField() const { return m_location; }
    AmountField* amountField() const { return m_amount; }
    QComboBox* typePicker() const { return m_type; }
    QComboBox* paymentPicker() const { return m_payment; }
    QComboBox* statusPicker() const { return m_statusPicker; }
    HoursBlock* hoursBlock() const { return m_hours; }
    GrowingTextEdit* notesField() const { return m_notes; }
    QPushButton* applyButton() const { return m_apply; }
    QWidget* savedLabel() const { return m_saved; }

signals:
    void closeRequested();

private:
    void fieldsEdited();
    std::optional<bool> intermittent() const;
    std::optional<PayStatus> payStatus() const;
    bool writesDetails() const;

    Store& m_store;
    QUuid m_personID;
    QList<QDate> m_days;
    bool m_hasHours = false;
    QDateTime m_start;
    QDateTime m_end;
    bool m_applied = false;
    QString m_fingerprint;

    QLabel* m_title;
    QLabel* m_dayList;
    QToolButton* m_closeButton;
    ProviderField* m_provider;
    QLineEdit* m_location;
    AmountField* m_amount;
    QComboBox* m_type;
    QComboBox* m_payment;
    QComboBox* m_statusPicker;
    HoursBlock* m_hours;
    GrowingTextEdit* m_notes;
    QPushButton* m_apply;
    QWidget* m_saved;
};

size_t qHash(const MultipleDatePanel::StatusChange& change, size_t seed = 0);
