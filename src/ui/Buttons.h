#pragma once

class QPushButton;

// The accent-filled style of a screen's main button; it follows the palette's
// highlight, which carries the branding accent.
void makeProminent(QPushButton* button);

// The bordered style of the screens' secondary buttons.
void makeBordered(QPushButton* button);

// A button whose text is drawn in the destructive red.
void makeDestructive(QPushButton* button);
