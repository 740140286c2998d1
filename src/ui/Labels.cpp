#include "ui/Labels.h"

#include "ui/KorTheme.h"

#include <QLabel>

QLabel* secondaryLabel(const QString& text, QWidget* parent, TextWrap wrap)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(wrap == TextWrap::words);
    KorTheme::useSecondaryText(label);
    return label;
}
