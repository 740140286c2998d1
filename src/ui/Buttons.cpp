/*
 * Gives a QPushButton one of three looks. Two of them replace its whole style sheet, so the later
 * call wins, and take their fills from palette roles; the third changes a single palette colour
 * and leaves the sheet alone.
 */
#include "ui/Buttons.h"

#include "ui/KorTheme.h"

#include <QPushButton>

void makeProminent(QPushButton* button)
{
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: palette(highlight); color: white; border: none;"
        " border-radius: 6px; padding: 5px 12px; }"
        "QPushButton:hover { background-color: palette(highlight); }"
        "QPushButton:pressed { background-color: palette(dark); }"));
}

void makeBordered(QPushButton* button)
{
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: palette(button); color: palette(button-text);"
        " border: 1px solid rgba(255, 255, 255, 40); border-radius: 6px; padding: 5px 12px; }"
        "QPushButton:hover { border-color: rgba(255, 255, 255, 80); }"
        "QPushButton:pressed { background-color: palette(mid); }"));
}

void makeDestructive(QPushButton* button)
{
    // Edits a copy of the button's palette, so that the other roles keep their values.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, KorTheme::red());
    button->setPalette(palette);
}
