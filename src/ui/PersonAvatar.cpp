/*
 * Draws a person as a rounded square, from a photo or from initials. setPerson stores both and
 * schedules a repaint; paintEvent then picks one of them and works from the stored values alone.
 */
#include "ui/PersonAvatar.h"

#include "ui/KorTheme.h"
#include "ui/Typography.h"
#include "ui/StoredImage.h"

#include <QPainter>
#include <QPainterPath>

PersonAvatar::PersonAvatar(const Person& person, QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
    setPerson(person);
}

void PersonAvatar::setPerson(const Person& person)
{
    // These are taken once, so later changes to the person show only after another setPerson call.
    m_photo = person.photo;
    m_initials = person.initials();
    update();
}

void PersonAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, side, side);
    QPainterPath clip;
    clip.addRoundedRect(box, 14, 14);

    if (m_photo) {
        const QImage image = StoredImage::decoded(*m_photo);
        if (image.isNull())
            return;
        // Fill the square keeping the aspect ratio; the overflow is cut.
        const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // The scaled image is centred on the square. A 400×200 photo scales to 96×48 and starts at
        // x = 24 − 48 = −24, losing 24 points on each side.
        const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter.setClipPath(clip);
        painter.drawImage(target, image);
        return;
    }
    QColor tint = KorTheme::orange();
    tint.setAlphaF(0.15f);
    painter.fillPath(clip, tint);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(textStyleFont(TextStyle::title3));
    painter.drawText(box, Qt::AlignCenter, m_initials);
}
