#include "ui/Buttons.h"

#include "ui/KorTheme.h"

#include <QPushButton>

// A disabled button must never look like an enabled one. The greys of the
// disabled state are half transparent so that they read on the dark window and
// on a light one alike, and they leave the accent out entirely.

void makeProminent(QPushButton* button)
{
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: palette(highlight); color: white; border: none;"
        " border-radius: 6px; padding: 5px 12px; }"
        "QPushButton:hover { background-color: palette(highlight); }"
        "QPushButton:pressed { background-color: palette(dark); }"
        "QPushButton:disabled { background-color: rgba(128, 128, 128, 56); color: rgba(128, 128, 128, 220); }"));
}

void makeBordered(QPushButton* button)
{
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: palette(button); color: palette(button-text);"
        " border: 1px solid rgba(255, 255, 255, 40); border-radius: 6px; padding: 5px 12px; }"
        "QPushButton:hover { border-color: rgba(255, 255, 255, 80); }"
        "QPushButton:pressed { background-color: palette(mid); }"
        "QPushButton:disabled { background-color: rgba(128, 128, 128, 28); color: rgba(128, 128, 128, 200);"
        " border-color: rgba(128, 128, 128, 40); }"));
}

void makeDestructive(QPushButton* button)
{
    // Only the active groups: a disabled button keeps the palette's dimmed text.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, KorTheme::red());
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, KorTheme::red());
    button->setPalette(palette);
}
