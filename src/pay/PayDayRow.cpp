/*
 * Lays out one editable line for a working day and reports edits as signals instead of storing
 * them. The constructor builds the labels and editors once and ties each editor to a signal
 * carrying the person and the day key. refresh() then pushes values into those same widgets: the
 * texts come from the computed entry, while the editors are set from the raw details, so that an
 * unset amount stays distinct from one derived from a daily rate.
 */
#include "pay/PayDayRow.h"

#include "ui/AmountField.h"
#include "ui/DateTexts.h"
#include "ui/DayFieldPickers.h"
#include "ui/Labels.h"
#include "ui/Typography.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text) {
        label->setText(text);
    }
}

} // namespace

PayDayRow::PayDayRow(const QUuid& personID, const QString& key, QWidget* parent)
    : QWidget(parent), m_personID(personID), m_key(key)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);

    m_date = new QLabel(this);
    m_date->setFixedWidth(100);
    row->addWidget(m_date);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_client = new QLabel(this);
    // Names and places are free text. With the default format, a label would render anything that
    // looks like HTML as markup.
    m_client->setTextFormat(Qt::PlainText);
    // A long client name wraps rather than widening the whole screen.
    m_client->setWordWrap(true);
    m_location = secondaryLabel(QString(), this, TextWrap::words);
    m_location->setTextFormat(Qt::PlainText);
    m_location->setFont(textStyleFont(TextStyle::caption));
    texts->addWidget(m_client);
    texts->addWidget(m_location);
    row->addLayout(texts);
    row->addStretch(1);

    m_type = new QComboBox(this);
    m_type->setAccessibleName(QStringLiteral("Type"));
    m_type->setFixedWidth(130);
    fillPicker(m_type, payKindOptions());
    row->addWidget(m_type);

    m_payment = new QComboBox(this);
    m_payment->setAccessibleName(QStringLiteral("Paiement"));
    m_payment->setFixedWidth(120);
    fillPicker(m_payment, payStatusOptions());
    row->addWidget(m_payment);

    m_amount = new AmountField(this);
    m_amount->setAccessibleName(QStringLiteral("Montant"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setFixedWidth(100);
    row->addWidget(m_amount);
    row->addWidget(secondaryLabel(QStringLiteral("€ HT"), this));

    // Absent is written for the first row of each picker: "Facture" and
    // "À facturer" are what an absent value means.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const bool intermittent = m_type->itemData(index).toBool();
        emit intermittentChosen(m_personID, m_key, intermittent ? std::optional<bool>(true) : std::nullopt);
    });
    // Qt emits activated for choices made by the user, not for setCurrentIndex(), so a selection
    // made from code does not come back as an edit.
    connect(m_payment, &QComboBox::activated, this, [this](int index) {
        const auto status = m_payment->itemData(index).value<PayStatus>();
        emit payStatusChosen(m_personID, m_key,
                             status == PayStatus::toInvoice ? std::nullopt : std::optional<PayStatus>(status));
    });
    connect(m_amount, &AmountField::amountCommitted, this,
            [this](const std::optional<double>& amount) { emit amountCommitted(m_personID, m_key, amount); });
}

void PayDayRow::refresh(const PayEntry& entry, const DayDetails& details)
{
    setTextIfChanged(m_date, weekdayDayMonth(entry.day));
    setTextIfChanged(m_client, entry.client.isEmpty() ? QStringLiteral("Sans client") : entry.client);
    setTextIfChanged(m_location, entry.location);
    // A hidden label takes no room in the layout, so a day without a place leaves no blank second
    // line.
    m_location->setVisible(!entry.location.isEmpty());
    selectPickerTag(m_type, details.intermittent.value_or(false));
    selectPickerTag(m_payment, QVariant::fromValue(details.payStatus.value_or(PayStatus::toInvoice)));
    // entry.amount is the day's own amount or else the client's rate. At a rate of 350 with
    // nothing set, the prompt carries 350 and the field itself is given no amount.
    const QString prompt = amountText(entry.amount);
    if (m_amount->placeholderText() != prompt) {
        m_amount->setPlaceholderText(prompt);
    }
    // The amount being typed stays as typed until the user ends the edit.
    if (!m_amount->isEdited()) {
        m_amount->setAmount(details.amount);
    }
}
