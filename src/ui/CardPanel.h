#pragma once

#include <QWidget>

class QPainter;

// The rounded card of the team and missions screens: the control background
// outlined by the separator at 55 % opacity.
class CardPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CardPanel(qreal radius, QWidget* parent = nullptr);

    // The card's shape in `rect`: the control background outlined by the separator.
    static void paintShape(QPainter& painter, const QRectF& rect, qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
};
