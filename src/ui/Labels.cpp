/*
 * Builds labels whose colour or font departs from the inherited one, each handed to the given
 * parent.
 */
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

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The font is changed on a copy, so nothing shows until setFont hands it back.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* inkLabel(const QString& text, const QFont& font, const QColor& ink, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without this, QLabel would guess the format and could render text containing tags as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    return label;
}
