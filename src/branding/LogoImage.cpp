/*
 * Accepts a logo file in stages, from byte size to declared pixels to a full decode, and stops at
 * the first failure with its message.
 */
#include "branding/LogoImage.h"

#include "platform/ChosenFile.h"
#include "platform/ImageDecoding.h"

std::optional<QImage> decodeLogo(const QByteArray& bytes)
{
    return decodeImage(bytes, 0, maxLogoPixels);
}

std::optional<QByteArray> readLogoFile(const QString& path, QString* error)
{
    const auto fail = [error](const QString& text) -> std::optional<QByteArray> {
        // Callers may pass a null error when they do not need the reason.
        if (error) {
            *error = text;
        }
        return std::nullopt;
    };
    ChosenFileRead read = readChosenFile(path, maxLogoBytes);
    if (read.failure == ChosenFileFailure::tooLarge) {
        return fail(read.description);
    }
    if (!read.bytes) {
        return fail(QStringLiteral("Le fichier n’a pas pu être lu."));
    }
    // Tested apart from the decode, which also refuses such pictures, so that the user is told
    // about the size rather than an unreadable image.
    if (declaresMorePixelsThan(*read.bytes, maxLogoPixels)) {
        return fail(tooManyPixelsText(maxLogoPixels));
    }
    // The decode is just a test here: the original encoded bytes are what is returned.
    if (!decodeLogo(*read.bytes)) {
        return fail(unreadableImageText());
    }
    return std::move(read.bytes);
}
