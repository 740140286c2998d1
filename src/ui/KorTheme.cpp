/*
 * Supplies the fixed dark colours of the interface and assembles them into a QPalette. Each
 * accessor hands out a reference to a static, so a caller can hold on to it while the program
 * runs. darkPalette mixes those colours with a few shades of its own and the caller's accent,
 * while useSecondaryText recolours the text of a single widget.
 */
#include "ui/KorTheme.h"

#include <QWidget>

namespace KorTheme {

// Function-local statics: created once, on first use, thread-safely.

const QColor& windowBackground()
{
    // Components are fractions of 1: 0.118 × 255 is about 30, which makes this colour close to
    // #1E1F22.
    static const QColor colour = QColor::fromRgbF(0.118f, 0.122f, 0.133f);
    return colour;
}

const QColor& controlBackground()
{
    static const QColor colour = QColor::fromRgbF(0.173f, 0.180f, 0.196f);
    return colour;
}

const QColor& separator()
{
    // Translucent white, so it reads on both backgrounds.
    static const QColor colour = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.28f);
    return colour;
}

const QColor& blue()
{
    static const QColor colour = QColor::fromRgbF(0.12f, 0.58f, 1.0f);
    return colour;
}

const QColor& cyan()
{
    static const QColor colour = QColor::fromRgbF(0.16f, 0.82f, 0.96f);
    return colour;
}

const QColor& green()
{
    static const QColor colour = QColor::fromRgbF(0.2f, 0.82f, 0.52f);
    return colour;
}

const QColor& orange()
{
    static const QColor colour = QColor::fromRgbF(1.0f, 0.62f, 0.18f);
    return colour;
}

const QColor& red()
{
    static const QColor colour = QColor::fromRgbF(1.0f, 0.28f, 0.32f);
    return colour;
}

const QColor& primaryText()
{
    static const QColor colour = QColor::fromRgbF(0.93f, 0.93f, 0.94f);
    return colour;
}

const QColor& secondaryText()
{
    static const QColor colour = QColor::fromRgbF(0.60f, 0.61f, 0.64f);
    return colour;
}

void useSecondaryText(QWidget* widget)
{
    // Starting from the widget's current palette keeps its other roles; a fresh QPalette would
    // carry none of them over.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, secondaryText());
    // Labels draw with WindowText and input fields with Text, so both are set to cover either kind
    // of widget.
    palette.setColor(QPalette::Text, secondaryText());
    widget->setPalette(palette);
}

QPalette darkPalette(const QColor& accent)
{
    const QColor window = windowBackground();
    const QColor base = controlBackground();
    const QColor button = QColor::fromRgbF(0.22f, 0.23f, 0.25f);
    const QColor text = primaryText();
    const QColor dimmed = QColor::fromRgbF(0.45f, 0.46f, 0.48f);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    // Text fields read as inset in the cards.
    palette.setColor(QPalette::Base, window.darker(130));
    palette.setColor(QPalette::AlternateBase, window.lighter(115));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, secondaryText());
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    // lighter() multiplies the HSV value and darker() divides it. The button's value of 0.25
    // becomes 0.35 with lighter(140) and about 0.19 with darker(130), so the bevel shades follow
    // the button colour when it changes.
    palette.setColor(QPalette::Light, button.lighter(140));
    palette.setColor(QPalette::Midlight, button.lighter(120));
    palette.setColor(QPalette::Mid, button.darker(130));
    palette.setColor(QPalette::Dark, window.darker(150));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, accent);

    // setColor without a group writes the active, inactive and disabled groups alike. The disabled
    // overrides therefore have to come after the general assignments, which would otherwise
    // overwrite them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, dimmed);
    }
    // A selection in a disabled widget loses the accent and falls back to the button shade.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, button);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, dimmed);
    return palette;
}

} // namespace KorTheme
