#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

// The system symbol names the screens use ("calendar", "person.2", "plus"…),
// drawn as glyphs of the Material Icons font in a given colour and size.
// An unknown name draws nothing.
class SymbolIcon
{
public:
    // Every symbol name known here, sorted.
    static QStringList names();
    static bool isKnown(const QString& name);
    // The Material Icons name and code point standing for a symbol; empty / 0
    // when unknown.
    static QString materialName(const QString& name);
    static char32_t codepoint(const QString& name);

    // The icon font at a pixel size (one glyph fills a square of that size).
    // False from fontLoaded() when the font file is missing.
    static QFont font(qreal pixelSize);
    static bool fontLoaded();

    // Draws the glyph centred in `rect`, as large as the smaller side.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& colour);
    static QPixmap pixmap(const QString& name, int size, const QColor& colour, qreal devicePixelRatio = 1.0);
    // A scalable icon in a fixed colour (dimmed when disabled).
    static QIcon icon(const QString& name, const QColor& colour);
    // A scalable icon in the palette's text colour at the time it is drawn, so
    // that it follows the theme.
    static QIcon icon(const QString& name);
};
