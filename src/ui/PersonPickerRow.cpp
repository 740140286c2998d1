/*
 * Converts between persons and combo box rows, carrying the id as the row's item data.
 */
#include "ui/PersonPickerRow.h"

#include "model/Person.h"

#include <QComboBox>

PickerRow personPickerRow(const Person& person)
{
    return {person.name, QVariant::fromValue(person.id)};
}

void addPickerRow(QComboBox& picker, const PickerRow& row)
{
    picker.addItem(row.text, row.tag);
}

std::optional<QUuid> pickedPersonID(const QComboBox& picker, int index)
{
    const QVariant tag = picker.itemData(index);
    // An index outside the list, such as -1 for no selection, yields an invalid variant and ends
    // here too.
    if (tag.typeId() != QMetaType::QUuid)
        return std::nullopt;
    return tag.value<QUuid>();
}
