#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// A plain PNG of one colour.
inline QByteArray pngBytes(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG made exactly `size` bytes long by padding after its end chunk, which
// decoders ignore.
inline QByteArray paddedPng(qint64 size)
{
    QByteArray bytes = pngBytes(QSize(40, 20), Qt::red);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// A small PNG whose header declares `size`: readers learn the size without
// decoding (its pixels are those of a 1 × 1 picture, so decoding fails).
inline QByteArray pngDeclaring(const QSize& size)
{
    QByteArray bytes = pngBytes(QSize(1, 1), Qt::red);
    const auto putBigEndian = [&bytes](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    putBigEndian(16, quint32(size.width()));
    putBigEndian(20, quint32(size.height()));
    // The header chunk's CRC-32, over its type and its 13 data bytes.
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    putBigEndian(29, ~crc);
    return bytes;
}
