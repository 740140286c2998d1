/*
 * Supplies the rows of the day's pickers and puts them into a combo box. Each row pairs a text
 * with a tag, which fillPicker stores as item data and selectPickerTag later searches for, so fill
 * before selecting.
 */
#include "ui/DayFieldPickers.h"

#include <QComboBox>
#include <QSignalBlocker>

PickerRow availabilityPickerRow(Availability value)
{
    return {availabilityText(value), QVariant::fromValue(value)};
}

QList<PickerRow> availabilityOptions()
{
    QList<PickerRow> rows;
    for (const Availability value : allAvailabilities()) {
        rows.append(availabilityPickerRow(value));
    }
    return rows;
}

QList<PickerRow> payKindOptions()
{
    return {{QStringLiteral("Facture"), false}, {QStringLiteral("Intermittent"), true}};
}

PickerRow payStatusLabel(PayStatus status)
{
    return {payStatusText(status), QVariant::fromValue(status)};
}

QList<PickerRow> payStatusOptions()
{
    QList<PickerRow> rows;
    for (const PayStatus status : allPayStatuses()) {
        rows.append(payStatusLabel(status));
    }
    return rows;
}

void fillPicker(QComboBox* picker, const QList<PickerRow>& rows)
{
    const QSignalBlocker blocker(picker);
    // Clearing loses the former selection, and it is not restored here: call selectPickerTag
    // afterwards.
    picker->clear();
    for (const PickerRow& row : rows) {
        picker->addItem(row.text, row.tag);
    }
}

void selectPickerTag(QComboBox* picker, const QVariant& tag)
{
    const QSignalBlocker blocker(picker);
    // findData returns -1 for an unknown tag, which setCurrentIndex takes as no selection.
    picker->setCurrentIndex(picker->findData(tag));
}
