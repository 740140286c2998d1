#include "branding/LogoImage.h"

#include "platform/ImageDecoding.h"

std::optional<QImage> decodeLogo(const QByteArray& bytes)
{
    return decodeImage(bytes, 0, maxLogoPixels);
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

QString logoProblem(const QByteArray& bytes)
{
    if (declaresMorePixelsThan(bytes, maxLogoPixels))
        return tooManyPixelsText(maxLogoPixels);
    if (!decodeLogo(bytes))
        return unreadableImageText();
    return QString();
}
