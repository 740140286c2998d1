#pragma once

#include <QString>

class QLabel;
class QWidget;

enum class TextWrap { none, words };

// A label in the secondary text colour.
QLabel* secondaryLabel(const QString& text, QWidget* parent = nullptr, TextWrap wrap = TextWrap::none);
