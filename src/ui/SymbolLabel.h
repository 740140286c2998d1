#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

// A system symbol drawn at a fixed size, in a given colour or, without one, in
// the palette's text colour (so it follows the theme).
class SymbolLabel : public QWidget
{
    Q_OBJECT

public:
    SymbolLabel(const QString& symbol, int size, std::optional<QColor> colour = std::nullopt,
                QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    void setColour(std::optional<QColor> colour);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_size;
    std::optional<QColor> m_colour;
};
