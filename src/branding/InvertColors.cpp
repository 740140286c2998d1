/*
 * Inverts the colour channels on a 32-bit copy, so the caller's image stays as it was.
 */
#include "branding/InvertColors.h"

QImage invertColors(const QImage& image, bool flag)
{
    if (!flag || image.isNull()) {
        return image;
    }
    QImage inverted = image.convertToFormat(QImage::Format_ARGB32);
    inverted.invertPixels(QImage::InvertRgb);
    return inverted;
}
