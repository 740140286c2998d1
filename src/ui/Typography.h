#pragma once

#include <QFont>

// The rounded font of both windows (Quicksand: Medium for text, Bold for
// titles), with the system sans as fallback when its files are missing.
// Sizes are in pixels, which stand for the points of the screens' layouts.

// Registers the font files once; true when the rounded font is available.
bool loadRoundedFont();

QFont roundedFont(qreal pixelSize, QFont::Weight weight = QFont::Medium);

// The few text styles the screens name.
enum class TextStyle { body, subheadline, headline, title3, title2, largeTitle, caption, caption2, largeValue };
QFont textStyleFont(TextStyle style);
