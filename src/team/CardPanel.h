#pragma once

#include <QWidget>

// The rounded card of the team and missions screens: the control background
// outlined by the separator at 55 % opacity.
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
