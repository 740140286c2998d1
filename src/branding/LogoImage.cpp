#include "branding/LogoImage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Decoding stops before allocating more than this (a 64-megapixel picture).
constexpr int allocationLimitMegabytes = 256;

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
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(allocationLimitMegabytes) << 20) {
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

std::optional<QByteArray> readLogoFile(const QString& path, QString* error)
{
    const auto fail = [error](const QString& text) -> std::optional<QByteArray> {
        if (error) {
            *error = text;
        }
        return std::nullopt;
    };

    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        return fail(unreadableText());
    }
    // The size is checked before anything is read.
    if (info.size() > maxLogoBytes) {
        return fail(wrongFormatText());
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(unreadableText());
    }
    // Read one byte past the cap, in case the file grew since it was looked at.
    const QByteArray bytes = file.read(maxLogoBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return fail(unreadableText());
    }
    if (bytes.size() > maxLogoBytes || !decodeLogo(bytes)) {
        return fail(wrongFormatText());
    }
    return bytes;
}
