#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// A value tile: a symbol, a large value and a caption, on a rounded card.
class Metric : public QWidget
{
    Q_OBJECT

public:
    Metric(const QString& value, const QString& label, const QString& icon, const QColor& colour,
           QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_value;
    QLabel* m_label;
};
