#pragma once

#include "pay/PayEntries.h"

#include <QUuid>
#include <QWidget>

class AmountField;
class QComboBox;
class QLabel;

// One working day of the month section: its date, client and place, and its
// type, payment and amount edited in place. The row holds only the person and
// the day key; what it shows is read from the stored details by refresh().
class PayDayRow : public QWidget
{
    Q_OBJECT

public:
    PayDayRow(const QUuid& personID, const QString& key, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    QComboBox* typePicker() const { return m_type; }
    QComboBox* paymentPicker() const { return m_payment; }
    AmountField* amountField() const { return m_amount; }

    // Shows the entry and its stored details, changing only what differs and
    // never the amount being typed.
    void refresh(const PayEntry& entry, const DayDetails& details);

signals:
    void intermittentChosen(const QUuid& personID, const QString& key, std::optional<bool> intermittent);
    void payStatusChosen(const QUuid& personID, const QString& key, std::optional<PayStatus> status);
    void amountCommitted(const QUuid& personID, const QString& key, std::optional<double> amount);

private:
    QUuid m_personID;
    QString m_key;
    QLabel* m_date;
    QLabel* m_client;
    QLabel* m_location;
    QComboBox* m_type;
    QComboBox* m_payment;
    AmountField* m_amount;
};
