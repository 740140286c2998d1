#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// The pictures kept in the records are PNG bytes made from the user's files.

// The image reduced so that neither side exceeds `maxPixelSize`, as PNG; nothing
// when the bytes are no image or encoding fails. Person photos use 256.
std::optional<QByteArray> thumbnailPNG(const QByteArray& bytes, int maxPixelSize);

// A client logo made fit for the dark banners: a white background touching the
// border removed (only for a mostly opaque picture), dark grey or black ink
// lightened, cropped to its visible content with a small transparent margin; as
// PNG. Nothing when the bytes are no image, the picture is 2 pixels or less
// either way, or nothing visible is left.
std::optional<QByteArray> cleanLogoImage(const QByteArray& bytes);

// The logo clean-up on an already reduced picture: the result in
// Format_RGBA8888_Premultiplied, or nothing as above.
std::optional<QImage> cleanLogoBitmap(const QImage& picture);

inline constexpr int logoMaxPixelSize = 560;
inline constexpr int photoMaxPixelSize = 256;

// The transparent margin added around a cropped logo whose larger side is that long.
int logoMargin(int largerSide);
