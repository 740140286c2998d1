#include "branding/LogoImage.h"

#include "platform/ChosenFile.h"
#include "platform/ImageDecoding.h"

namespace {

// A 64-megapixel picture: 256 MiB once decoded.
constexpr qint64 maxLogoPixels = 64LL << 20;

QString unreadableText()
{
    return QStringLiteral("Le fichier n’a pas pu être lu.");
}

QString wrongFormatText()
{
    return QStringLiteral("Le fichier n’a pas pu être ouvert, car il n’est pas dans le bon format.");
}

} // namespace

std::optional<QImage> decodeLogo(const QByteArray& bytes)
{
    return decodeImage(bytes, 0, maxLogoPixels);
}

std::optional<QByteArray> readLogoFile(const QString& path, QString* error)
{
    const auto fail = [error](const QString& text) -> std::optional<QByteArray> {
        if (error) {
            *error = text;
        }
        return std::nullopt;
    };

    ChosenFileRead read = readChosenFile(path, maxLogoBytes);
    if (read.failure == ChosenFileFailure::tooLarge) {
        return fail(wrongFormatText());
    }
    if (!read.bytes) {
        return fail(unreadableText());
    }
    if (!decodeLogo(*read.bytes)) {
        return fail(wrongFormatText());
    }
    return std::move(read.bytes);
}
