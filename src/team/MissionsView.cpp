/*
 * Shows the stored missions as a column of cards and turns the cards' signals into edits and
 * deletions. Data flows one way: the editor and the deletion change the store, the store's signals
 * trigger a full rebuild, and the cards are made again from what the store then holds. No card is
 * patched in place, so a pointer taken from the card list should not be kept across a store
 * change.
 */
#include "team/MissionsView.h"

#include "ui/EmptyPanel.h"
#include "model/Store.h"
#include "ui/EditorSheet.h"
#include "team/MissionCard.h"
#include "team/MissionEditor.h"
#include "ui/Buttons.h"
#include "ui/CardMenu.h"
#include "ui/Labels.h"
#include "ui/ScreenLayout.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

MissionsView::MissionsView(Store& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setWindowTitle(QStringLiteral("Missions"));
    QVBoxLayout* column = scrollingColumn(this);

    m_add = new QPushButton(this);
    plusLabel(m_add, QStringLiteral("Ajouter"));
    makeProminent(m_add);
    column->addLayout(screenHeader(QStringLiteral("Vos productions"),
                                   secondaryLabel(QStringLiteral("Des missions claires, des équipes prêtes."), this),
                                   {m_add}));

    m_empty = new EmptyPanel(QStringLiteral("Préparez la prochaine mission"),
                             QStringLiteral("Ajoutez les dates, le lieu et les collaborateurs de votre production."),
                             QStringLiteral("briefcase"), this);
    column->addWidget(m_empty);

    // The cards are children of the same column, 22 points apart.
    m_cardsLayout = new QVBoxLayout;
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(22);
    column->addLayout(m_cardsLayout);
    column->addStretch(1);

    connect(m_add, &QPushButton::clicked, this, [this] { openEditor(newMissionDraft()); });
    connect(&m_store, &Store::missionsChanged, this, &MissionsView::rebuildCards);
    // Cards print the crew's names when they are built, so a renamed or removed person also calls
    // for new cards.
    connect(&m_store, &Store::peopleChanged, this, &MissionsView::rebuildCards);
    rebuildCards();
}

QList<Mission> MissionsView::sortedMissions(const QList<Mission>& missions)
{
    QList<Mission> sorted = missions;
    // Works on a copy, leaving the store's order untouched. A plain sort could swap missions with
    // the same start from one rebuild to the next; starts of 5, 3, 5 come out as 3, first 5,
    // second 5.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Mission& a, const Mission& b) { return a.start < b.start; });
    return sorted;
}

Mission MissionsView::newMissionDraft()
{
    Mission mission;
    mission.start = QDateTime::currentDateTime();
    // Start and end share one instant, which passes the editor's test that the end is not before
    // the start.
    mission.end = mission.start;
    return mission;
}

void MissionsView::rebuildCards()
{
    m_empty->setVisible(m_store.missions().isEmpty());
    discardCards(m_cardsLayout, m_cards);
    for (const Mission& mission : sortedMissions(m_store.missions())) {
        auto* card = new MissionCard(mission, m_store.people(), this);
        // The card is both sender and captured pointer: its destruction drops the connection, so
        // the handler cannot run with a dead card.
        connect(card, &MissionCard::editRequested, this, [this, card] { openEditor(card->mission()); });
        connect(card, &MissionCard::deleteRequested, this, [this, card] { confirmDelete(card->mission()); });
        m_cardsLayout->addWidget(card);
        m_cards.append(card);
    }
}

void MissionsView::openEditor(const Mission& mission)
{
    // The editor copies the mission when it is constructed, so it does not depend on the card the
    // reference came from.
    openSheet(m_editor, [&] { return new MissionEditor(m_store, mission, this); });
}

void MissionsView::confirmDelete(const Mission& mission)
{
    // `mission` may refer into a card, and a rebuild while the question is open would discard that
    // card. The copied id stays valid for the deletion.
    const QUuid id = mission.id;
    if (confirmDeletion(this, QStringLiteral("Supprimer cette mission ?"),
                        QStringLiteral("Les collaborateurs seront libérés de cette affectation.")))
        m_store.deleteMission(id);
}
