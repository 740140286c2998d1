#pragma once

#include <QImage>

// The picture with its colours inverted when `flag` is set, unchanged
// otherwise; alpha is kept. Nothing applies it yet.
QImage invertColors(const QImage& image, bool flag);
