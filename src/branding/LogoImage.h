#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Company logos chosen by the user: bounded reading and decoding.

inline constexpr qint64 maxLogoBytes = 15'000'000;
// 256 MB once decoded.
inline constexpr qint64 maxLogoPixels = 64'000'000;

// The first image of the bytes, or nothing when they are no image or one of
// more than maxLogoPixels; then `problem`, when given, says why in French.
std::optional<QImage> decodeLogo(const QByteArray& bytes, QString* problem = nullptr);

// The file's bytes when it is a regular file of at most maxLogoBytes that
// decodes as an image of at most maxLogoPixels; otherwise nothing, with a
// French description of the failure in `error`, worded as the image picker
// rows word theirs.
std::optional<QByteArray> readLogoFile(const QString& path, QString* error);
