#pragma once

#include <QString>

class QLabel;
class QWidget;

// A label in the secondary text colour.
QLabel* secondaryLabel(const QString& text, QWidget* parent);
