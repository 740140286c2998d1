/*
 * Paints the rounded card and the rule between its rows, both in one outline colour derived from
 * the theme. Other widgets can call paintCard from their own paintEvent; CardPanel is the
 * ready-made one.
 */
#include "ui/CardPanel.h"

#include "ui/KorTheme.h"

#include <QPainter>

QColor cardOutline()
{
    QColor outline = KorTheme::separator();
    // Scales the alpha the separator already has: 0.2 would become 0.11, not 0.55.
    outline.setAlphaF(outline.alphaF() * 0.55f);
    return outline;
}

void paintCard(QPainter& painter, const QRectF& rect, qreal radius, const QColor& outline, qreal width, qreal inset)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so a line of width 1 needs an inset of 0.5: on a rect from 0 to
    // 100 the path runs from 0.5 to 99.5 and the line stays inside.
    const QRectF box = rect.adjusted(inset, inset, -inset, -inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KorTheme::controlBackground());
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(QPen(outline, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
}

CardPanel::CardPanel(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void CardPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCard(painter, rect(), m_radius);
}

namespace {

class CardRule : public QWidget
{
public:
    explicit CardRule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), cardOutline());
    }
};

} // namespace

QWidget* cardRule(QWidget* parent)
{
    return new CardRule(parent);
}

bool isCardRule(const QWidget* widget)
{
    // CardRule has no Q_OBJECT, so qobject_cast could not recognise it; null gives false.
    return dynamic_cast<const CardRule*>(widget) != nullptr;
}
