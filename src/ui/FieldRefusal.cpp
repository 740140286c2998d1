#include "ui/FieldRefusal.h"

#include <QWidget>

void showRefusal(QWidget* field, const QString& reason)
{
    field->setToolTip(reason);
    field->setAccessibleDescription(reason);
}

void clearRefusal(QWidget* field)
{
    field->setToolTip(QString());
    field->setAccessibleDescription(QString());
}
