/*
 * Turns system symbol names into glyphs of an icon font and paints them on demand. A fixed table
 * gives each name its code point, and the font file is loaded once, by the first call that needs
 * its family. Drawing always ends in SymbolIcon::paint: pixmap calls it on a transparent image,
 * and icon wraps name and colour in an engine that calls it whenever Qt wants the icon drawn. With
 * an unknown name or an unloaded font nothing is painted, so such a pixmap stays transparent.
 */
#include "platform/SymbolIcon.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>

#include <optional>

namespace {

const char* const fontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// Drawing uses the code point alone; the name is only reported by materialName.
struct Glyph
{
    const char* material;
    char32_t codepoint;
};

// System symbol name → Material Icons glyph (code points from the font's own
// name table).
const QHash<QString, Glyph>& glyphs()
{
    // Built on the first call. No entry may have code point 0, which codepoint returns for an
    // unknown name and paint takes as nothing to draw.
    static const QHash<QString, Glyph> table = {
        {QStringLiteral("arrow.triangle.2.circlepath"), {"sync", 0xe627}},
        {QStringLiteral("book"), {"menu_book", 0xea19}},
        {QStringLiteral("briefcase"), {"work_outline", 0xe943}},
        {QStringLiteral("briefcase.fill"), {"work", 0xe8f9}},
        {QStringLiteral("building.2"), {"apartment", 0xea40}},
        {QStringLiteral("calendar"), {"event", 0xe878}},
        {QStringLiteral("calendar.badge.clock"), {"event_repeat", 0xeb7b}},
        {QStringLiteral("checkmark"), {"check", 0xe5ca}},
        {QStringLiteral("checkmark.circle"), {"check_circle_outline", 0xe92d}},
        {QStringLiteral("chevron.down.circle"), {"expand_circle_down", 0xe7cd}},
        {QStringLiteral("chevron.left"), {"chevron_left", 0xe5cb}},
        {QStringLiteral("chevron.right"), {"chevron_right", 0xe5cc}},
        {QStringLiteral("circle.fill"), {"circle", 0xef4a}},
        {QStringLiteral("ellipsis"), {"more_horiz", 0xe5d3}},
        {QStringLiteral("envelope"), {"mail_outline", 0xe0e1}},
        {QStringLiteral("eurosign.circle"), {"euro", 0xea15}},
        {QStringLiteral("exclamationmark.triangle"), {"warning_amber", 0xf083}},
        {QStringLiteral("magnifyingglass"), {"search", 0xe8b6}},
        {QStringLiteral("mappin.and.ellipse"), {"location_on", 0xe0c8}},
        {QStringLiteral("minus"), {"remove", 0xe15b}},
        {QStringLiteral("minus.circle"), {"remove_circle_outline", 0xe15d}},
        {QStringLiteral("paintpalette"), {"palette", 0xe40a}},
        {QStringLiteral("person.2"), {"groups", 0xf233}},
        {QStringLiteral("person.badge.plus"), {"person_add", 0xe7fe}},
        {QStringLiteral("phone"), {"phone", 0xe0cd}},
        {QStringLiteral("photo"), {"photo", 0xe410}},
        {QStringLiteral("plus"), {"add", 0xe145}},
        {QStringLiteral("questionmark"), {"question_mark", 0xeb8b}},
        {QStringLiteral("square.and.arrow.down"), {"file_download", 0xe2c4}},
        {QStringLiteral("square.and.arrow.up"), {"ios_share", 0xe6b8}},
        {QStringLiteral("square.fill"), {"square", 0xeb36}},
        {QStringLiteral("trash"), {"delete", 0xe872}},
        {QStringLiteral("xmark.circle.fill"), {"cancel", 0xe5c9}},
    };
    return table;
}

// The family of the loaded font file, or none when it could not be loaded.
const std::optional<QString>& fontFamily()
{
    // Runs once, so a failed load holds for the rest of the run. Qt's font database needs the
    // application object, which must exist before the first call.
    static const std::optional<QString> family = []() -> std::optional<QString> {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(fontFile));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            return std::nullopt;
        }
        return families.first();
    }();
    return family;
}

// Paints at whatever size the icon is asked for; the colour is either fixed or
// taken from the palette when drawn.
class SymbolIconEngine final : public QIconEngine
{
public:
    SymbolIconEngine(const QString& name, std::optional<QColor> colour) : m_name(name), m_colour(std::move(colour)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The palette is read at each drawing, which lets an icon without a fixed colour follow a
        // theme change. A fixed colour stays the same when the icon is selected.
        QColor colour = m_colour.value_or(
            QApplication::palette().color(mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::ButtonText));
        if (mode == QIcon::Disabled) {
            // Scales the colour's own alpha rather than setting it: an opaque colour drops to 0.4,
            // a half-transparent one to 0.2.
            colour.setAlphaF(colour.alphaF() * 0.4f);
        }
        SymbolIcon::paint(*painter, QRectF(rect), m_name, colour);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap result(size * scale);
        result.setDevicePixelRatio(scale);
        // A new pixmap has undefined pixels, and the glyph covers only some of them.
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return result;
    }

    // The caller owns the copy; name and colour are the engine's whole state.
    QIconEngine* clone() const override { return new SymbolIconEngine(m_name, m_colour); }

private:
    QString m_name;
    std::optional<QColor> m_colour;
};

} // namespace

QStringList SymbolIcon::names()
{
    // QHash gives its keys in no fixed order, hence the sort.
    QStringList result = glyphs().keys();
    result.sort();
    return result;
}

bool SymbolIcon::isKnown(const QString& name)
{
    return glyphs().contains(name);
}

QString SymbolIcon::materialName(const QString& name)
{
    const auto found = glyphs().constFind(name);
    return found == glyphs().cend() ? QString() : QString::fromLatin1(found->material);
}

char32_t SymbolIcon::codepoint(const QString& name)
{
    const auto found = glyphs().constFind(name);
    return found == glyphs().cend() ? 0 : found->codepoint;
}

QFont SymbolIcon::font(qreal pixelSize)
{
    // Without the loaded file the font is asked for by name, so the caller still gets a QFont,
    // though paint then draws nothing.
    QFont result(fontFamily().value_or(QStringLiteral("Material Icons")));
    // Qt accepts only pixel sizes above zero; a size of 0.3 rounds to 0 and is raised to 1.
    result.setPixelSize(qMax(1, qRound(pixelSize)));
    // Keeps Qt from borrowing a missing glyph from some other font.
    result.setStyleStrategy(QFont::NoFontMerging);
    return result;
}

bool SymbolIcon::fontLoaded()
{
    return fontFamily().has_value();
}

void SymbolIcon::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& colour)
{
    const char32_t code = codepoint(name);
    if (code == 0 || !fontLoaded()) {
        return;
    }
    // In a rectangle 40 wide and 20 high the side is 20 and the square runs from x 10 to x 30.
    const qreal side = qMin(rect.width(), rect.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(rect.center());
    // The painter belongs to the caller, who gets its font, pen and hints back at restore.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(side));
    painter.setPen(colour);
    painter.drawText(square, Qt::AlignCenter, QString::fromUcs4(&code, 1));
    painter.restore();
}

QPixmap SymbolIcon::pixmap(const QString& name, int size, const QColor& colour, qreal devicePixelRatio)
{
    // Size 16 at ratio 2 gives 32 by 32 pixels; since the ratio is set before painting, the
    // coordinates below still run from 0 to 16.
    QPixmap result(QSize(size, size) * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(painter, QRectF(0, 0, size, size), name, colour);
    return result;
}

QIcon SymbolIcon::icon(const QString& name, const QColor& colour)
{
    // QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(name, colour));
}

QIcon SymbolIcon::icon(const QString& name)
{
    return QIcon(new SymbolIconEngine(name, std::nullopt));
}
