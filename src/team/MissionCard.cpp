#include "team/MissionCard.h"

#include "ui/DateTexts.h"

#include "ui/KorTheme.h"
#include "ui/SymbolLabel.h"
#include "ui/Typography.h"
#include "ui/CardMenu.h"
#include "ui/Labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// With no `colour` the label keeps its inherited palette, and the empty optional goes on to the
// symbol. The row layout has no parent until `column` adopts it; the returned label belongs to
// `parent`.
QLabel* symbolRow(QVBoxLayout* column, QWidget* parent, const QString& symbol, const QString& text,
                  const std::optional<QColor>& colour, const QFont& font)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new SymbolLabel(symbol, 15, colour, parent), 0, Qt::AlignVCenter);
    auto* label = new QLabel(text, parent);
    // A QLabel otherwise guesses the format, and text typed with tags in it would be rendered as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    if (colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *colour);
        label->setPalette(palette);
    }
    row->addWidget(label, 1);
    column->addLayout(row);
    return label;
}

} // namespace

QString MissionCard::datesText(const Mission& mission)
{
    // Converted to local time before the day is taken, since the day can differ: 23:30 UTC on 3
    // May is already 4 May at UTC+1.
    return abbreviatedDate(mission.start.toLocalTime().date()) + QStringLiteral(" → ")
           + abbreviatedDate(mission.end.toLocalTime().date());
}

QString MissionCard::crewText(const Mission& mission, const QList<Person>& people)
{
    if (mission.crew.isEmpty())
        return QStringLiteral("Équipe à constituer");
    QStringList names;
    // Walking `people` rather than the crew fixes the order and drops ids that match nobody:
    // people A, B, C with crew C, A give "A, C".
    for (const Person& person : people) {
        if (mission.crew.contains(person.id))
            names.append(person.name);
    }
    return names.join(QStringLiteral(", "));
}

MissionCard::MissionCard(const Mission& mission, const QList<Person>& people, QWidget* parent)
    : CardPanel(18, parent), m_mission(mission)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(mission.title, this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(textStyleFont(TextStyle::title2));
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    m_menu = cardMenuButton(
        this, [this] { emit editRequested(); }, [this] { emit deleteRequested(); });
    titleRow->addWidget(m_menu, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    symbolRow(column, this, QStringLiteral("calendar"), datesText(mission), KorTheme::orange(),
              textStyleFont(TextStyle::subheadline));
    if (!mission.location.isEmpty())
        m_location = symbolRow(column, this, QStringLiteral("mappin.and.ellipse"), mission.location,
                               KorTheme::secondaryText(), font());
    m_crew = symbolRow(column, this, QStringLiteral("person.2"), crewText(mission, people), std::nullopt,
                       textStyleFont(TextStyle::subheadline));
    if (!mission.notes.isEmpty()) {
        m_notes = secondaryLabel(mission.notes, this);
        m_notes->setTextFormat(Qt::PlainText);
        m_notes->setFont(textStyleFont(TextStyle::caption));
        m_notes->setWordWrap(true);
        column->addWidget(m_notes);
    }
}
