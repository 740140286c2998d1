#include "team/MissionEditor.h"

#include "ui/KorTheme.h"
#include "ui/SymbolLabel.h"
#include "model/DayKeys.h"
#include "model/Store.h"
#include "team/CrewConflicts.h"
#include "ui/DateField.h"
#include "ui/EditorSheet.h"
#include "ui/GrowingTextEdit.h"
#include "ui/Labels.h"
#include "ui/Mnemonics.h"
#include "ui/Typography.h"
#include "ui/SheetForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The same time of day on another calendar day.
QDateTime onDay(const QDate& day, const QDateTime& keepTimeOf)
{
    // The time is read in local time because the pickers show and return local dates.
    return atTimeOfDay(day, keepTimeOf.toLocalTime().time());
}

} // namespace

MissionEditor::MissionEditor(Store& store, const Mission& mission, QWidget* parent)
    : QDialog(parent), m_store(store), m_mission(mission)
{
    setWindowTitle(QStringLiteral("Mission"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(560, 600);

    m_title = new QLineEdit(m_mission.title, this);
    m_location = new QLineEdit(m_mission.location, this);
    m_start = new DateField(this);
    m_end = new DateField(this);
    m_notes = new GrowingTextEdit(3, 6, this);
    {
        const QSignalBlocker blocker(m_notes);
        m_notes->setPlainText(m_mission.notes);
    }

    SheetForm form(this, QStringLiteral("Mission"));
    form.addSection(QStringLiteral("Production"));
    form.addRow(QStringLiteral("Nom de la mission"), m_title);
    form.addRow(QStringLiteral("Lieu"), m_location);
    form.addRow(QStringLiteral("Début"), m_start);
    form.addRow(QStringLiteral("Fin"), m_end);
    form.addRow(QStringLiteral("Notes"), m_notes);

    form.addSection(QStringLiteral("Équipe"));
    m_noPeople = secondaryLabel(QStringLiteral("Ajoutez d’abord un contact dans Équipe."), this);
    form.addRow(m_noPeople);
    auto* toggles = new QWidget(this);
    m_togglesLayout = new QVBoxLayout(toggles);
    m_togglesLayout->setContentsMargins(0, 0, 0, 0);
    m_togglesLayout->setSpacing(6);
    form.addRow(toggles);

    m_conflictRow = new QWidget(this);
    auto* conflictLayout = new QHBoxLayout(m_conflictRow);
    conflictLayout->setContentsMargins(0, 0, 0, 0);
    conflictLayout->addWidget(
        new SymbolLabel(QStringLiteral("exclamationmark.triangle"), 16, KorTheme::orange(), m_conflictRow), 0,
        Qt::AlignTop);
    m_conflictText = new QLabel(m_conflictRow);
    m_conflictText->setWordWrap(true);
    m_conflictText->setTextFormat(Qt::PlainText);
    QPalette orange = m_conflictText->palette();
    orange.setColor(QPalette::WindowText, KorTheme::orange());
    m_conflictText->setPalette(orange);
    conflictLayout->addWidget(m_conflictText, 1);
    form.addRow(m_conflictRow);

    auto* caption = secondaryLabel(
        QStringLiteral(
            "Les disponibilités non renseignées et en option doivent être validées avec vos collaborateurs."),
        this, TextWrap::words);
    caption->setFont(textStyleFont(TextStyle::caption));
    form.addRow(caption);

    const EditorToolbar toolbar = editorToolbar(this, QStringLiteral("Enregistrer"), [this] { saveMission(); });
    m_save = toolbar.confirm;
    m_cancel = toolbar.cancel;
    form.finish(toolbar.box);

    fillDates();
    rebuildToggles();
    refreshConflicts();

    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_mission.title = text;
        updateSave();
    });
    connect(m_location, &QLineEdit::textEdited, this, [this](const QString& text) { m_mission.location = text; });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_mission.notes = m_notes->toPlainText(); });
    connect(m_start, &QDateEdit::dateChanged, this, &MissionEditor::startEdited);
    connect(m_end, &QDateEdit::dateChanged, this, &MissionEditor::endEdited);
    connect(&m_store, &Store::peopleChanged, this, [this] {
        rebuildToggles();
        refreshConflicts();
    });
    connect(&m_store, &Store::missionsChanged, this, &MissionEditor::refreshConflicts);
}

// Shows the working copy's dates; the end's earliest offered date follows the
// start. Filling the pickers writes nothing back.
void MissionEditor::fillDates()
{
    // Setting a date or raising the minimum can emit dateChanged, which would run startEdited or
    // endEdited in the middle of the fill. The blockers hold until the method returns.
    const QSignalBlocker startBlocker(m_start);
    const QSignalBlocker endBlocker(m_end);
    const QDate start = m_mission.start.toLocalTime().date();
    m_start->setDate(start);
    m_end->setMinimumDate(start);
    m_end->setDate(m_mission.end.toLocalTime().date());
}

// Moves the start and, when it passes the end, pulls the end along. For a mission from 3 May 09:00
// to 5 May 18:00, choosing 5 May leaves the end alone, while choosing 8 May sets both to 8 May
// 09:00, so the end also takes the start's time. The pickers are then refilled, which moves the
// end picker's minimum.
void MissionEditor::startEdited(const QDate& date)
{
    m_mission.start = onDay(date, m_mission.start);
    if (m_mission.end < m_mission.start)
        m_mission.end = m_mission.start;
    fillDates();
    refreshConflicts();
}

// The picker's minimum compares days only. With a start at 09:00 and an end at 08:00, choosing the
// start's own day puts the end before the start; updateSave keeps saving disabled in that case.
void MissionEditor::endEdited(const QDate& date)
{
    m_mission.end = onDay(date, m_mission.end);
    refreshConflicts();
}

void MissionEditor::crewToggled(const QUuid& id, bool on)
{
    // Removing before adding keeps the id in the crew at most once, even when the box reports the
    // same state twice. A member who is ticked again moves to the end: A, B becomes B, A after A
    // is switched off and on.
    m_mission.crew.removeAll(id);
    if (on)
        m_mission.crew.append(id);
    refreshConflicts();
}

void MissionEditor::rebuildToggles()
{
    for (QCheckBox* toggle : std::as_const(m_toggles))
        toggle->deleteLater();
    m_toggles.clear();
    for (const Person& person : m_store.people()) {
        auto* toggle = new QCheckBox(escapeMnemonics(person.name + QStringLiteral(" · ") + person.role));
        toggle->setChecked(m_mission.crew.contains(person.id));
        const QUuid id = person.id;
        connect(toggle, &QCheckBox::clicked, this, [this, id](bool on) { crewToggled(id, on); });
        m_togglesLayout->addWidget(toggle);
        m_toggles.append(toggle);
    }
    m_noPeople->setVisible(m_store.people().isEmpty());
}

// Checks the working copy, not the stored mission, against the store's current people and
// missions. The result is kept in `m_conflicts` before updateSave reads it. The text is set even
// without conflicts, since its row is hidden then.
void MissionEditor::refreshConflicts()
{
    m_conflicts = crewConflicts(m_store.people(), m_store.missions(), m_mission);
    m_conflictText->setText(QStringLiteral("Conflit de disponibilité : ") + m_conflicts.join(QStringLiteral(", "))
                            + QStringLiteral(". Modifiez les dates ou l’équipe."));
    m_conflictRow->setVisible(!m_conflicts.isEmpty());
    updateSave();
}

// Must run after each change to the title, the dates or the conflicts. A title of spaces counts as
// empty, and an end equal to the start is accepted.
void MissionEditor::updateSave()
{
    m_save->setEnabled(!m_mission.title.trimmed().isEmpty() && !(m_mission.end < m_mission.start)
                       && m_conflicts.isEmpty());
}

void MissionEditor::saveMission()
{
    // The method is public and can be called without the button, so it relies on the state last
    // set by updateSave.
    if (!m_save->isEnabled())
        return;
    // The title is kept as typed.
    m_store.upsertMission(m_mission);
    accept();
}
