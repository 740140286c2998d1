#pragma once

#include "ui/PickerRow.h"

#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

class QComboBox;
struct Person;

// One row of a collaborator picker: the name as stored, tagged with the person's
// id (an invalid tag stands for "no collaborator").
PickerRow personPickerRow(const Person& person);

void addPickerRow(QComboBox& picker, const PickerRow& row);
// The collaborator id tagged on a row, absent for a row without one.
std::optional<QUuid> pickedPersonID(const QComboBox& picker, int index);
