#pragma once

#include "model/Availability.h"
#include "model/PayStatus.h"
#include "ui/PickerRow.h"

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;

// "Disponible", "Option", "Indisponible", tagged with the availability.
PickerRow availabilityPickerRow(Availability value);
// One row per availability, in declaration order.
QList<PickerRow> availabilityOptions();
// "Facture" (false) then "Intermittent" (true).
QList<PickerRow> payKindOptions();
// "À facturer", "Facturé", "Payé", tagged with the status.
PickerRow payStatusLabel(PayStatus status);
// One row per status, in declaration order.
QList<PickerRow> payStatusOptions();

// Replaces the picker's rows (under a signal blocker, so filling it writes nothing).
void fillPicker(QComboBox* picker, const QList<PickerRow>& rows);
// Selects the row whose tag equals `tag` (none when no row has it), without signals.
void selectPickerTag(QComboBox* picker, const QVariant& tag);

Q_DECLARE_METATYPE(Availability)
Q_DECLARE_METATYPE(PayStatus)
