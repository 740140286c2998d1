/*
 * Prepares a chosen picture as a logo for the dark banner: it is decoded at a limited size, its
 * near-white surround is cleared, dark greys are lightened, and the visible part is cropped, given
 * a transparent margin and encoded as PNG. The clean-up works in place on one premultiplied RGBA
 * copy, four bytes a pixel. The surround must go before the bounds are measured, or the paper
 * would count as visible. A step that fails ends the work with no result.
 */
#include "team/ImageTools.h"

#include "platform/ImageDecoding.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A pixel's colour with the premultiplication undone, as the tests of the
// clean-up see it.
struct Straight
{
    int r = 0, g = 0, b = 0, a = 0;
};

// A channel stored as 64 at alpha 128 comes back as 64 * 255 / 128 = 127. Alpha 0 returns early to
// avoid dividing by zero, and the cap covers a channel larger than its alpha.
Straight straight(const uchar* p)
{
    const int a = p[3];
    if (a == 0)
        return {};
    const auto un = [a](int c) { return std::min(255, c * 255 / a); };
    return {un(p[0]), un(p[1]), un(p[2]), a};
}

bool isOpaque(const uchar* p)
{
    return p[3] >= 251;
}

// An opaque near-white: the paper a logo was scanned or exported on.
bool isBackground(const uchar* p)
{
    if (!isOpaque(p))
        return false;
    const Straight s = straight(p);
    return std::min({s.r, s.g, s.b}) >= 233;
}

// Addresses the pixels by one index, row after row: at width 10, index 23 is row 2, column 3. It
// refers to the image, which must outlive it.
class Bitmap
{
public:
    explicit Bitmap(QImage& image) : m_image(image), m_w(image.width()), m_h(image.height()) {}
    int width() const { return m_w; }
    int height() const { return m_h; }
    qsizetype count() const { return qsizetype(m_w) * m_h; }
    uchar* at(qsizetype i) { return m_image.scanLine(int(i / m_w)) + 4 * (i % m_w); }

private:
    QImage& m_image;
    int m_w;
    int m_h;
};

// Clears the near-white pixels linked to the border through their four direct
// neighbours, with an explicit stack so that memory stays bounded by the pixel count.
void removeBorderBackground(Bitmap& bitmap)
{
    const int w = bitmap.width();
    const int h = bitmap.height();
    qsizetype opaque = 0;
    for (qsizetype i = 0; i < bitmap.count(); ++i)
        opaque += isOpaque(bitmap.at(i)) ? 1 : 0;
    // Only a picture that is more than 90 % opaque is treated; one with more transparency keeps
    // its whites.
    if (!(double(opaque) / double(bitmap.count()) > 0.9))
        return;

    std::vector<bool> visited(size_t(bitmap.count()), false);
    std::vector<qsizetype> stack;
    // Marked when pushed, not when popped, so a pixel reached from several neighbours enters the
    // stack once.
    const auto consider = [&](qsizetype i) {
        if (!visited[size_t(i)] && isBackground(bitmap.at(i))) {
            visited[size_t(i)] = true;
            stack.push_back(i);
        }
    };
    // The fill starts from all four edges. White enclosed by ink, such as the inside of an "o", is
    // not reached and stays.
    for (int x = 0; x < w; ++x) {
        consider(x);
        consider(qsizetype(h - 1) * w + x);
    }
    for (int y = 0; y < h; ++y) {
        consider(qsizetype(y) * w);
        consider(qsizetype(y) * w + w - 1);
    }
    while (!stack.empty()) {
        const qsizetype i = stack.back();
        stack.pop_back();
        std::memset(bitmap.at(i), 0, 4);
        const int x = int(i % w);
        const int y = int(i / w);
        // Without the edge tests, i - 1 in the first column would be the last pixel of the row
        // above.
        if (x > 0)
            consider(i - 1);
        if (x < w - 1)
            consider(i + 1);
        if (y > 0)
            consider(i - w);
        if (y < h - 1)
            consider(i + w);
    }
}

// The spread keeps real colours out: (40, 40, 60) has a spread of 20 and a luma of about 42 and
// counts, while the navy (20, 20, 120) has a spread of 100 and does not.
bool isDarkGrey(const Straight& s)
{
    const int spread = std::max({s.r, s.g, s.b}) - std::min({s.r, s.g, s.b});
    const double luma = 0.299 * s.r + 0.587 * s.g + 0.114 * s.b;
    return spread <= 47 && luma < 150.0;
}

} // namespace

// 4 % of the larger side, rounded down, but at least 4 pixels: 100 gives 4 and 260 gives 10.
int logoMargin(int largerSide)
{
    const int m = int(double(largerSide) * 0.04);
    return m < 5 ? 4 : m;
}

std::optional<QImage> cleanLogoBitmap(const QImage& picture)
{
    if (picture.width() <= 2 || picture.height() <= 2)
        return std::nullopt;
    QImage image = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    Bitmap bitmap(image);
    const int w = bitmap.width();
    const int h = bitmap.height();

    removeBorderBackground(bitmap);

    // Dark ink would vanish on the dark banner: lighten it, and find the visible bounds.
    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (qsizetype i = 0; i < bitmap.count(); ++i) {
        uchar* p = bitmap.at(i);
        const int a = p[3];
        if (a == 0)
            continue;
        if (isDarkGrey(straight(p))) {
            // The new colour is premultiplied again: 238 at alpha 128 is stored as 119. Alpha is
            // untouched, so soft edges keep their shape.
            p[0] = uchar(a * 238 / 255);
            p[1] = uchar(a * 238 / 255);
            p[2] = uchar(a * 241 / 255);
        }
        // Fainter pixels stay in the picture but do not widen the crop.
        if (a >= 13) {
            const int x = int(i % w);
            const int y = int(i / w);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Nothing visible is left, as with a blank white page.
    if (maxX < 0)
        return std::nullopt;

    const int cw = maxX - minX + 1;
    const int ch = maxY - minY + 1;
    const int m = logoMargin(std::max(cw, ch));
    QImage result(cw + 2 * m, ch + 2 * m, QImage::Format_RGBA8888_Premultiplied);
    if (result.isNull())
        return std::nullopt;
    // A new QImage starts with undefined contents, and the copy below does not write the margin.
    result.fill(Qt::transparent);
    for (int y = 0; y < ch; ++y)
        std::memcpy(result.scanLine(y + m) + 4 * m, image.constScanLine(y + minY) + 4 * minX, size_t(4 * cw));
    return result;
}

std::optional<QByteArray> thumbnailPNG(const QByteArray& bytes, int maxPixelSize)
{
    const std::optional<QImage> thumbnail = decodeImage(bytes, maxPixelSize);
    if (!thumbnail)
        return std::nullopt;
    return encodePNG(*thumbnail);
}

std::optional<QByteArray> cleanLogoImage(const QByteArray& bytes)
{
    const std::optional<QImage> thumbnail = decodeImage(bytes, logoMaxPixelSize);
    if (!thumbnail)
        return std::nullopt;
    const std::optional<QImage> cleaned = cleanLogoBitmap(*thumbnail);
    if (!cleaned)
        return std::nullopt;
    return encodePNG(*cleaned);
}
