#pragma once

#include <QWidget>

class QPainter;

// The outline of the rounded cards and the rule between rows: the separator at
// 55 % opacity.
QColor cardOutline();

// The rounded card in `rect`: the control background outlined by a line of
// `width`, its centre `inset` inside `rect`.
void paintCard(QPainter& painter, const QRectF& rect, qreal radius, const QColor& outline = cardOutline(),
               qreal width = 1, qreal inset = 0.5);

// The thin line between two rows of a card, in cardOutline().
QWidget* cardRule(QWidget* parent = nullptr);
bool isCardRule(const QWidget* widget);

// A widget drawn as the rounded card.
class CardPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CardPanel(qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
};
