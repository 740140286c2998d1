/*
 * Paints one symbol into a fixed square. The setters store a value and request a repaint, and the
 * drawing happens later in paintEvent.
 */
#include "ui/SymbolLabel.h"

#include "platform/SymbolIcon.h"

#include <QPainter>

SymbolLabel::SymbolLabel(const QString& symbol, int size, std::optional<QColor> colour, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_size(size), m_colour(std::move(colour))
{
    setFixedSize(size, size);
}

void SymbolLabel::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void SymbolLabel::setColour(std::optional<QColor> colour)
{
    m_colour = std::move(colour);
    update();
}

QSize SymbolLabel::sizeHint() const
{
    return {m_size, m_size};
}

void SymbolLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The palette is read at every paint, so no theme colour is stored that could go stale.
    SymbolIcon::paint(painter, rect(), m_symbol, m_colour.value_or(palette().color(foregroundRole())));
}
