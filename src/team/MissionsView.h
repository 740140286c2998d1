#pragma once

#include "model/Mission.h"
#include "team/MissionEditor.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class EmptyPanel;
class MissionCard;
class QPushButton;
class QVBoxLayout;
class Store;

// The missions: cards in order of their start, the mission editor for a new or
// an existing mission, and deletion after a confirmation. Nothing opens this
// screen for now; missions are still kept with the planning.
class MissionsView : public QWidget
{
    Q_OBJECT

public:
    explicit MissionsView(Store& store, QWidget* parent = nullptr);

    // The missions by start, ascending; equal starts keep their stored order.
    static QList<Mission> sortedMissions(const QList<Mission>& missions);
    static Mission newMissionDraft();

    QPushButton* addButton() const { return m_add; }
    EmptyPanel* emptyPanel() const { return m_empty; }
    QList<MissionCard*> cards() const { return m_cards; }
    MissionEditor* editor() const { return m_editor; }

    void openEditor(const Mission& mission);
    // Asks "Supprimer cette mission ?" and deletes on "Supprimer".
    void confirmDelete(const Mission& mission);

private:
    void rebuildCards();

    Store& m_store;
    QPushButton* m_add;
    EmptyPanel* m_empty;
    QVBoxLayout* m_cardsLayout;
    QList<MissionCard*> m_cards;
    QPointer<MissionEditor> m_editor;
};
