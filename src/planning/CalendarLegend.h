#pragma once

#include "planning/CalendarCells.h"

#include <QList>
#include <QWidget>

class QLabel;
class RowOrColumnLayout;
class SymbolLabel;

// The four colours of the calendar explained: "Disponible", "Option",
// "Indisponible", "Non renseigné", in one row when it fits, else in a column.
class CalendarLegend : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarLegend(QWidget* parent = nullptr);

    ColorScheme colorScheme() const { return m_colorScheme; }
    void setColorScheme(ColorScheme scheme);

    // The colour of an entry (absent: not set) in a scheme.
    static QColor entryColour(std::optional<Availability> availability, ColorScheme scheme);

    QList<QLabel*> texts() const { return m_texts; }
    RowOrColumnLayout* arrangement() const { return m_layout; }

private:
    void recolour();

    ColorScheme m_colorScheme = ColorScheme::dark;
    RowOrColumnLayout* m_layout;
    QList<SymbolLabel*> m_symbols;
    QList<QLabel*> m_texts;
    QList<std::optional<Availability>> m_entries;
};
