#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include <zlib.h>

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

// An RGB PNG of one colour written row by row, so that pictures of tens of
// millions of pixels are made without holding them decoded.
inline QByteArray largePng(const QSize& size, const QColor& colour)
{
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (24 - 8 * i)) & 0xFF));
        return bytes;
    };
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    const auto chunk = [&out, &bigEndian](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type, 4) + data;
        out += bigEndian(quint32(data.size())) + body
               + bigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    };
    QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()));
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, no interlace
    chunk("IHDR", header);

    QByteArray row(1 + 3 * size.width(), '\0');
    for (int x = 0; x < size.width(); ++x) {
        row[1 + 3 * x] = char(colour.red());
        row[2 + 3 * x] = char(colour.green());
        row[3 + 3 * x] = char(colour.blue());
    }
    z_stream stream = {};
    deflateInit(&stream, 1);
    QByteArray compressed;
    char buffer[1 << 16];
    for (int y = 0; y <= size.height(); ++y) {
        const bool last = y == size.height();
        stream.next_in = last ? nullptr : reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    chunk("IDAT", compressed);
    chunk("IEND", {});
    return out;
}
