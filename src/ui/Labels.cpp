#include "ui/Labels.h"

#include "ui/KorTheme.h"

#include <QLabel>

QLabel* secondaryLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    KorTheme::useSecondaryText(label);
    return label;
}
