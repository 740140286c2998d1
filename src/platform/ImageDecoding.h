#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Images declaring more pixels than this are refused before any decoding.
inline constexpr qint64 maxDecodedPixels = 100'000'000;

// Whether the bytes declare an image of more than `pixelLimit` pixels; bytes
// that declare no size are not.
bool declaresMorePixelsThan(const QByteArray& bytes, qint64 pixelLimit);

// The reasons an image the user chose is refused, in French: bytes that are
// no image, and an image of more than `pixelLimit` pixels.
QString unreadableImageText();
QString tooManyPixelsText(qint64 pixelLimit);

// The first image of the bytes, upright (stored orientation applied), in sRGB,
// its longer side reduced to at most `maxPixelSize` while decoding (0: full
// size); never enlarged. Nothing when the bytes are no image, the declared size
// is unknown or above `pixelLimit` pixels, or decoding fails.
std::optional<QImage> decodeImage(const QByteArray& bytes, int maxPixelSize, qint64 pixelLimit = maxDecodedPixels);

// The bytes of an image file the user chose, when it is a regular file of at
// most `byteCap` bytes that does not declare more than `pixelLimit` pixels;
// otherwise nothing, with the French reason in `reason`. Whether the bytes
// decode is for the caller to find out.
std::optional<QByteArray> readChosenImage(const QString& path, qint64 byteCap, qint64 pixelLimit, QString* reason);

// The size an image of `size` is reduced to so that neither side exceeds
// `maxPixelSize`, keeping the aspect ratio (at least 1 pixel each way).
QSize reducedSize(const QSize& size, int maxPixelSize);

// PNG bytes of the image, 8 bits a channel whatever the image's depth, or
// nothing when encoding fails.
std::optional<QByteArray> encodePNG(const QImage& image);
