#pragma once

#include <QString>
#include <QVariant>

// One row of a picker: the text shown and the value it stands for.
struct PickerRow
{
    QString text;
    QVariant tag;
};
