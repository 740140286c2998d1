#include "ui/CardPanel.h"

#include "ui/KorTheme.h"

#include <QPainter>
#include <QPainterPath>

CardPanel::CardPanel(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void CardPanel::paintShape(QPainter& painter, const QRectF& rect, qreal radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QColor outline = KorTheme::separator();
    outline.setAlphaF(outline.alphaF() * 0.55f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(KorTheme::controlBackground());
    painter.drawRoundedRect(box, radius, radius);
}

void CardPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintShape(painter, rect(), m_radius);
}
