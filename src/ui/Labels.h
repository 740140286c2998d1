#pragma once

#include <QString>

class QColor;
class QFont;
class QLabel;
class QWidget;

enum class TextWrap { none, words };

// A label in the secondary text colour.
QLabel* secondaryLabel(const QString& text, QWidget* parent = nullptr, TextWrap wrap = TextWrap::none);

// A label in its own font made bold.
QLabel* boldLabel(const QString& text, QWidget* parent = nullptr);

// A plain-text label in a font and a colour of its own, for pictures drawn
// off screen in fixed colours.
QLabel* inkLabel(const QString& text, const QFont& font, const QColor& ink, QWidget* parent);
