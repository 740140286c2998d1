/*
 * Stacks a symbol, a value and a caption in a padded column, and paints the card behind them.
 */
#include "ui/Metric.h"

#include "ui/CardPanel.h"
#include "ui/KorTheme.h"
#include "ui/SymbolLabel.h"
#include "ui/Typography.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

Metric::Metric(const QString& value, const QString& label, const QString& icon, const QColor& colour,
               QWidget* parent)
    : QWidget(parent)
{
    auto* symbol = new SymbolLabel(icon, 18, colour, this);

    m_value = new QLabel(value, this);
    m_value->setFont(textStyleFont(TextStyle::largeValue));

    m_label = new QLabel(label, this);
    m_label->setFont(textStyleFont(TextStyle::caption));
    KorTheme::useSecondaryText(m_label);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    column->addWidget(symbol, 0, Qt::AlignLeft);
    column->addWidget(m_value);
    column->addWidget(m_label);
    // Maximum makes the size hint the tallest the tile may get, so spare height goes elsewhere,
    // while tiles in a row share the spare width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

void Metric::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Child widgets are painted after their parent, so the card stays beneath the labels.
    paintCard(painter, rect(), 18);
}
