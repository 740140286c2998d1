#include "branding/LogoImage.h"

#include "platform/ImageDecoding.h"

std::optional<QImage> decodeLogo(const QByteArray& bytes, QString* problem)
{
    std::optional<QImage> image = decodeImage(bytes, 0, maxLogoPixels);
    if (!image && problem)
        *problem =
            declaresMorePixelsThan(bytes, maxLogoPixels) ? tooManyPixelsText(maxLogoPixels) : unreadableImageText();
    return image;
}

std::optional<QByteArray> readLogoFile(const QString& path, QString* error)
{
    QString reason;
    std::optional<QByteArray> bytes = readChosenImage(path, maxLogoBytes, maxLogoPixels, &reason);
    if (bytes && !decodeLogo(*bytes)) {
        bytes.reset();
        reason = unreadableImageText();
    }
    if (!bytes && error)
        *error = reason;
    return bytes;
}
