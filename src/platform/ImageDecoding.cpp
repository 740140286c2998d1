#include "platform/ImageDecoding.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>

QSize reducedSize(const QSize& size, int maxPixelSize)
{
    const int longer = qMax(size.width(), size.height());
    if (maxPixelSize <= 0 || longer <= maxPixelSize)
        return size;
    const double scale = double(maxPixelSize) / double(longer);
    const auto side = [scale, maxPixelSize](int length) {
        return qBound(1, int(std::lround(length * scale)), maxPixelSize);
    };
    return QSize(side(size.width()), side(size.height()));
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
    const QSize target = reducedSize(declared, maxPixelSize);
    if (target != declared)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QColorSpace space = image.colorSpace();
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
    if (!writer.write(image))
        return std::nullopt;
    return out;
}
