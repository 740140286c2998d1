/*
 * Registers the rounded font's files on first use and builds fonts from whichever of them loaded.
 * textStyleFont maps a style to a size and weight and hands these to roundedFont, which turns them
 * into a list of families with a generic sans-serif last.
 */
#include "ui/Typography.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace {

const char* const fontFolder = "/usr/share/fonts/truetype/quicksand/";

// The font files name their families "Quicksand Medium" (text) and
// "Quicksand" (regular and bold).
struct RoundedFamilies
{
    QString medium;
    QString regularAndBold;
};

// The static is filled on the first call and kept, so a file that was missing then stays missing
// for the run. Needs a running QGuiApplication, as the font database does.
const RoundedFamilies& roundedFamilies()
{
    static const RoundedFamilies families = [] {
        RoundedFamilies found;
        for (const char* file : {"Quicksand-Medium.ttf", "Quicksand-Bold.ttf", "Quicksand-Regular.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(fontFolder) + QLatin1String(file));
            const QStringList names = QFontDatabase::applicationFontFamilies(id);
            // A file that cannot be loaded gives no families, so its slot keeps what it had, or
            // stays empty.
            if (names.isEmpty()) {
                continue;
            }
            // Bold and Regular share one slot, and the later file in the list overwrites the
            // earlier.
            QString& slot = QByteArray(file) == "Quicksand-Medium.ttf" ? found.medium : found.regularAndBold;
            slot = names.first();
        }
        return found;
    }();
    return families;
}

} // namespace

bool loadRoundedFont()
{
    return !roundedFamilies().medium.isEmpty() || !roundedFamilies().regularAndBold.isEmpty();
}

QFont roundedFont(qreal pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    const RoundedFamilies& families = roundedFamilies();
    QStringList order;
    // Medium (500) gives "Quicksand Medium", "Quicksand", "sans-serif"; Bold (700) skips the
    // first, which holds no bold face.
    if (weight < QFont::DemiBold && !families.medium.isEmpty()) {
        order << families.medium;
    }
    if (!families.regularAndBold.isEmpty()) {
        order << families.regularAndBold;
    }
    order << QStringLiteral("sans-serif");
    font.setFamilies(order);
    // Qt rejects pixel sizes of zero or less, hence the floor of 1; 12.5 rounds to 13.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

QFont textStyleFont(TextStyle style)
{
    switch (style) {
    case TextStyle::subheadline:
        return roundedFont(12, QFont::Medium);
    case TextStyle::headline:
        return roundedFont(14, QFont::Bold);
    case TextStyle::title3:
        return roundedFont(16, QFont::Bold);
    case TextStyle::title2:
        return roundedFont(19, QFont::Bold);
    case TextStyle::largeTitle:
        return roundedFont(26, QFont::Bold);
    case TextStyle::caption:
        return roundedFont(11, QFont::Medium);
    case TextStyle::caption2:
        return roundedFont(10, QFont::Bold);
    case TextStyle::largeValue:
        return roundedFont(30, QFont::Bold);
    case TextStyle::body:
        break;
    }
    return roundedFont(13, QFont::Medium);
}
