/*
 * Produces the application's fonts from three Quicksand files in a fixed system folder.
 * textStyleFont chooses a size and weight for a text style and passes them to roundedFont, which
 * obtains the family from roundedFamily and adds sans-serif as the fallback.
 */
#include "app/Typography.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace {

const char* const fontFolder = "/usr/share/fonts/truetype/quicksand/";

const QString& roundedFamily()
{
    // Runs once per process: a failed load is remembered as an empty name and is not tried again.
    static const QString family = []() {
        QString found;
        for (const char* file : {"Quicksand-Medium.ttf", "Quicksand-Bold.ttf", "Quicksand-Regular.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(fontFolder) + QLatin1String(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            // All three files are registered, but the first family name found is kept. A file that
            // cannot be loaded yields an empty list and is passed over.
            if (found.isEmpty() && !families.isEmpty()) {
                found = families.first();
            }
        }
        return found;
    }();
    return family;
}

} // namespace

bool loadRoundedFont()
{
    return !roundedFamily().isEmpty();
}

QFont roundedFont(qreal pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    if (loadRoundedFont()) {
        font.setFamilies({roundedFamily(), QStringLiteral("sans-serif")});
    } else {
        font.setFamilies({QStringLiteral("sans-serif")});
    }
    // Qt rejects pixel sizes of 0 or less, hence the minimum of 1: 0.3 becomes 1, and 12.6 becomes
    // 13.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

QFont textStyleFont(TextStyle style)
{
    switch (style) {
    case TextStyle::headline:
        return roundedFont(14, QFont::Bold);
    case TextStyle::title2:
        return roundedFont(19, QFont::Bold);
    case TextStyle::caption:
        return roundedFont(11, QFont::Medium);
    case TextStyle::largeValue:
        return roundedFont(30, QFont::Bold);
    case TextStyle::body:
        break;
    }
    return roundedFont(13, QFont::Medium);
}
