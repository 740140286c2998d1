#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The colours shared by every screen. The application always draws in its dark
// appearance, so the three "platform" colours are the dark ones. Each accessor
// returns the same colour on every call.
namespace KorTheme {

// Behind the planning screen and the team planning image.
const QColor& windowBackground();
// Fill of cards and panels; stands out from windowBackground.
const QColor& controlBackground();
// Outline of cards and panels (mostly drawn at opacity 0.55).
const QColor& separator();

const QColor& blue();   // #1F94FF: accent "Bleu", booked days
const QColor& cyan();   // #29D1F5: accent "Cyan"
const QColor& green();  // #33D185: accent "Vert", available
const QColor& orange(); // #FF9E2E: accent "Orange", tentative, EmptyPanel symbol
const QColor& red();    // #FF4752: unavailable

// The label colours of the dark appearance: body text and the dimmer
// "secondary" text of captions and explanations.
const QColor& primaryText();
const QColor& secondaryText();

// Draws a label (or any widget's text) in secondaryText.
void useSecondaryText(QWidget* widget);

// The forced dark palette of both windows, with the accent as highlight and link.
QPalette darkPalette(const QColor& accent);

} // namespace KorTheme
