/*
 * Builds one symbol and text pair for each availability, plus one for the unset state, and colours
 * them by the current scheme. Entries, symbols and texts are three lists in the same order, so an
 * index means the same entry in all of them. A change of scheme recolours the existing widgets and
 * leaves the layout alone.
 */
#include "planning/CalendarLegend.h"

#include "ui/KorTheme.h"
#include "ui/RowOrColumnLayout.h"
#include "ui/SymbolLabel.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLabel>

CalendarLegend::CalendarLegend(QWidget* parent) : QWidget(parent)
{
    m_layout = new RowOrColumnLayout(22, 10, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft, this);
    m_entries = {Availability::available, Availability::tentative, Availability::unavailable, std::nullopt};
    const QFont font = roundedFont(14, QFont::Normal);
    for (const std::optional<Availability>& entry : std::as_const(m_entries)) {
        auto* label = new QWidget(this);
        auto* row = new QHBoxLayout(label);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* symbol = new SymbolLabel(QStringLiteral("square.fill"), 14, std::nullopt, label);
        auto* text = new QLabel(entry ? availabilityText(*entry) : QStringLiteral("Non renseigné"), label);
        text->setFont(font);
        row->addWidget(symbol, 0, Qt::AlignVCenter);
        row->addWidget(text, 0, Qt::AlignVCenter);
        m_layout->addWidget(label);
        m_symbols.append(symbol);
        m_texts.append(text);
    }
    // The height depends on whether the entries stand in a row or a column, so the parent layout
    // must ask for it by width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    recolour();
}

void CalendarLegend::setColorScheme(ColorScheme scheme)
{
    m_colorScheme = scheme;
    recolour();
}

QColor CalendarLegend::entryColour(std::optional<Availability> availability, ColorScheme scheme)
{
    // Handled first, because the switch below reads the value inside the optional.
    if (!availability)
        return QColor(0x8e, 0x8e, 0x93); // the platform's standard grey
    // On light the legend takes the ink of the day numbers, so both show the same colour.
    if (scheme == ColorScheme::light)
        return availabilityInk(availability);
    switch (*availability) {
    case Availability::available: return KorTheme::green();
    case Availability::tentative: return KorTheme::orange();
    case Availability::unavailable: return KorTheme::red();
    }
    return QColor();
}

void CalendarLegend::recolour()
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const QColor colour = entryColour(m_entries.at(i), m_colorScheme);
        m_symbols.at(i)->setColour(colour);
        // Starts from the label's own palette so that only the text colour changes.
        QPalette palette = m_texts.at(i)->palette();
        palette.setColor(QPalette::WindowText, colour);
        m_texts.at(i)->setPalette(palette);
    }
}
