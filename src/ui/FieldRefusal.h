#pragma once

#include <QString>

class QWidget;

// Says why a typed text was not taken, in the field's tooltip and its
// accessible description, where a pointer and a screen reader find it.
void showRefusal(QWidget* field, const QString& reason);
// Removes what showRefusal said.
void clearRefusal(QWidget* field);
