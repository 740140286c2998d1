/*
 * Turns encoded image bytes into a size-bounded picture and pictures back into PNG bytes. Decoding
 * asks for the declared size first, refuses it if it exceeds the pixel limit, and only then lets
 * the reader decode, scaling on the way. Failures come back as an absent value without a reason;
 * the text functions supply the wording for the user.
 */
#include "platform/ImageDecoding.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>

#include <cmath>

QSize reducedSize(const QSize& size, int maxPixelSize)
{
    const int longer = qMax(size.width(), size.height());
    // A limit of 0 or less means no reduction.
    if (maxPixelSize <= 0 || longer <= maxPixelSize)
        return size;
    const double scale = double(maxPixelSize) / double(longer);
    const auto side = [scale, maxPixelSize](int length) {
        // 4000 x 3000 limited to 1000 has a scale of 0.25 and gives 1000 x 750. A thin 5000 x 2
        // limited to 100 would round its short side from 0.04 to 0, hence the lower bound of 1.
        return qBound(1, int(std::lround(length * scale)), maxPixelSize);
    };
    return QSize(side(size.width()), side(size.height()));
}

namespace {

QSize declaredSize(const QByteArray& bytes)
{
    QByteArray data = bytes; // shared, not copied; QBuffer needs a non-const array
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QSize();
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

// The kept photos and logos are small: 16 bits a channel would double their
// bytes for nothing the screens can show.
QImage withEightBitChannels(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale16:
        return image.convertToFormat(QImage::Format_Grayscale8);
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        // Formats without alpha, such as RGBX64, become RGB32, so no alpha channel is added to the
        // PNG.
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    default:
        return image;
    }
}

} // namespace

bool declaresMorePixelsThan(const QByteArray& bytes, qint64 pixelLimit)
{
    const QSize size = bytes.isEmpty() ? QSize() : declaredSize(bytes);
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds.
    return size.isValid() && qint64(size.width()) * qint64(size.height()) > pixelLimit;
}

QString unreadableImageText()
{
    return QStringLiteral("Le fichier n’a pas pu être ouvert, car son format n’est pas correct.");
}

QString tooManyPixelsText(qint64 pixelLimit)
{
    // Whole millions, rounded down: a limit of 2500000 reads as 2.
    return QStringLiteral("L’image est trop grande (%1 millions de pixels au plus).")
        .arg(QLocale(QLocale::French).toString(pixelLimit / 1'000'000));
}

std::optional<QImage> decodeImage(const QByteArray& bytes, int maxPixelSize, qint64 pixelLimit)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QByteArray data = bytes; // shared, not copied; QBuffer needs a non-const array
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return std::nullopt;
    if (qint64(declared.width()) * qint64(declared.height()) > pixelLimit)
        return std::nullopt;
    // These are the stored sides, before the orientation is applied. A quarter turn swaps them
    // afterwards, but the longer one still respects the limit.
    const QSize target = reducedSize(declared, maxPixelSize);
    if (target != declared)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QColorSpace space = image.colorSpace();
    // A picture without a valid colour space is left as it is, since there is nothing to convert
    // from.
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

std::optional<QByteArray> encodePNG(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    if (!writer.write(withEightBitChannels(image)))
        return std::nullopt;
    return out;
}
