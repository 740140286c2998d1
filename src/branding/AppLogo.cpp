/*
 * Renders the SVG logo from the resources at any size, through one renderer shared by the
 * functions here. Without a valid resource, painting does nothing, pixmaps stay transparent and
 * the icon is null.
 */
#include "branding/AppLogo.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

const QString resourcePath = QStringLiteral(":/AppLogo.svg");

QSvgRenderer& renderer()
{
    // Loaded at the first call and kept for the rest of the process.
    static QSvgRenderer svg(resourcePath);
    return svg;
}

} // namespace

bool hasAppLogo()
{
    return renderer().isValid();
}

QRectF paintAppLogo(QPainter& painter, const QRectF& box)
{
    if (!hasAppLogo()) {
        return {};
    }
    // A 200 × 100 logo in a 96 × 96 box becomes 96 × 48, placed 24 below the top.
    QSizeF size = renderer().defaultSize();
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    renderer().render(&painter, target);
    return target;
}

QPixmap appLogoPixmap(int side, qreal devicePixelRatio)
{
    // The side is in logical pixels: 96 at ratio 2 allocates 192 × 192 pixels, while painting
    // still uses coordinates from 0 to 96.
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintAppLogo(painter, QRectF(0, 0, side, side));
    return pixmap;
}

QIcon appLogoIcon()
{
    QIcon icon;
    if (hasAppLogo()) {
        for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
            icon.addPixmap(appLogoPixmap(side));
        }
    }
    return icon;
}
