#include "ui/StoredImage.h"

#include "platform/ImageDecoding.h"

#include <QCache>
#include <QPainter>

namespace {

// Stored pictures are small (photos 256 pixels, logos about 600); anything a
// planning file holds beyond that is reduced for display.
constexpr int displayMaxPixelSize = 1200;

struct CachedImage
{
    QImage image;
};

} // namespace

QImage StoredImage::decoded(const QByteArray& data)
{
    // Costs in kilobytes of pixels; about 64 MB of decoded pictures at most.
    static QCache<QByteArray, CachedImage> cache(64 * 1024);
    if (data.isEmpty())
        return QImage();
    if (const CachedImage* hit = cache.object(data))
        return hit->image;
    auto* entry = new CachedImage;
    if (const std::optional<QImage> image = decodeImage(data, displayMaxPixelSize))
        entry->image = *image;
    const qsizetype cost = qMax<qsizetype>(1, entry->image.sizeInBytes() / 1024);
    const QImage result = entry->image;
    cache.insert(data, entry, cost);
    return result;
}

StoredImage::StoredImage(const QByteArray& data, QWidget* parent) : QWidget(parent)
{
    setData(data);
}

void StoredImage::setData(const QByteArray& data)
{
    if (data == m_data && !m_data.isNull())
        return;
    m_data = data;
    m_image = decoded(data);
    updateGeometry();
    update();
}

QSize StoredImage::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

void StoredImage::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image);
}
