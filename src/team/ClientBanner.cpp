#include "team/ClientBanner.h"

#include "ui/Typography.h"
#include "team/BuiltInLogos.h"
#include "team/Monogram.h"
#include "ui/StoredImage.h"
#include "text/NameKey.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal cornerRadius = 14;
constexpr qreal logoPaddingX = 26;
constexpr qreal logoPaddingY = 18;

void paintLogo(QPainter& painter, const QRectF& box, const QImage& image)
{
    QLinearGradient glow(box.topLeft(), box.bottomLeft());
    glow.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.09f));
    glow.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.03f));
    QPainterPath shape;
    shape.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.fillPath(shape, glow);
    // A null image, as a failed load gives, leaves the bare glow instead of a picture.
    if (image.isNull())
        return;
    // The padding leaves 208 by 68 of a 260 by 104 box. A square logo then becomes 68 by 68,
    // centred; a box too small for the padding shows the glow alone.
    const QRectF inner = box.adjusted(logoPaddingX, logoPaddingY, -logoPaddingX, -logoPaddingY);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    const QSizeF fitted = QSizeF(image.size()).scaled(inner.size(), Qt::KeepAspectRatio);
    const QRectF target(inner.center().x() - fitted.width() / 2, inner.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
    painter.drawImage(target, image);
}

void paintMonogram(QPainter& painter, const QRectF& box, const QString& name)
{
    // The hue is drawn from the name's key, so names with the same key get the same colours.
    const int h = monogramHue(7, nameKey(name));
    const double hue = h / 360.0;
    double secondHue = hue + 0.09;
    // Wraps the hue into the range fromHsvF accepts: 342 degrees is 0.95, and 1.04 becomes 0.04.
    secondHue -= std::floor(secondHue);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor::fromHsvF(float(hue), 0.5f, 0.5f));
    gradient.setColorAt(1, QColor::fromHsvF(float(secondHue), 0.6f, 0.28f));
    QPainterPath shape;
    shape.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.fillPath(shape, gradient);

    QFont font = roundedFont(30, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.92f));
    painter.drawText(box, Qt::AlignCenter, monogramInitials(name));
}

} // namespace

ClientBanner::ClientBanner(const Client& client, QWidget* parent) : QWidget(parent), m_client(client)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// A repaint is enough, because the size does not depend on the client.
void ClientBanner::setClient(const Client& client)
{
    m_client = client;
    update();
}

ClientBanner::Content ClientBanner::contentFor(const Client& client)
{
    if (client.logo)
        return Content::storedLogo;
    if (builtInLogoName(client.name))
        return Content::builtInLogo;
    return Content::monogram;
}

QRectF ClientBanner::bannerBox(const QRectF& area)
{
    // Takes the full width first and falls back to the full height if that is too tall. An area of
    // 260 by 80 would need a height of 104, so the box becomes 200 by 80.
    QSizeF size(area.width(), area.width() / aspectRatio);
    if (size.height() > area.height())
        size = QSizeF(area.height() * aspectRatio, area.height());
    return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                  size.height());
}

QImage ClientBanner::logoImage(const Client& client)
{
    switch (contentFor(client)) {
    case Content::storedLogo:
        return StoredImage::decoded(*client.logo);
    case Content::builtInLogo: {
        // A few images shared by many clients: read once each.
        static QHash<QString, QImage> builtIn;
        const QString name = *builtInLogoName(client.name);
        auto found = builtIn.constFind(name);
        if (found == builtIn.constEnd())
            found = builtIn.insert(name, QImage(builtInImagePath(name)));
        return *found;
    }
    case Content::monogram:
        break;
    }
    return QImage();
}

void ClientBanner::paint(QPainter& painter, const QRectF& area, const Client& client)
{
    paint(painter, area, client, logoImage(client));
}

void ClientBanner::paint(QPainter& painter, const QRectF& area, const Client& client, const QImage& logo)
{
    const QRectF box = bannerBox(area);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.setClipPath(clip, Qt::IntersectClip);
    if (contentFor(client) == Content::monogram)
        paintMonogram(painter, box, client.name);
    else
        paintLogo(painter, box, logo);
    painter.restore();
}

int ClientBanner::heightForWidth(int width) const
{
    return qRound(width / aspectRatio);
}

QSize ClientBanner::sizeHint() const
{
    return QSize(260, heightForWidth(260));
}

void ClientBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), m_client);
}
