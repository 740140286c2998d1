#pragma once

#include "model/Mission.h"
#include "model/Person.h"

#include "ui/CardPanel.h"

#include <QList>

class QLabel;
class QToolButton;

// The card of one mission: title and menu, dates, place, crew and notes.
class MissionCard : public CardPanel
{
    Q_OBJECT

public:
    MissionCard(const Mission& mission, const QList<Person>& people, QWidget* parent = nullptr);

    const Mission& mission() const { return m_mission; }
    QToolButton* menuButton() const { return m_menu; }

    // "start → end", each in the locale's abbreviated date form without time.
    static QString datesText(const Mission& mission);
    // "Équipe à constituer" for an empty crew; otherwise the names of the people
    // in the crew, in the order of `people`.
    static QString crewText(const Mission& mission, const QList<Person>& people);

    QLabel* locationLabel() const { return m_location; }
    QLabel* notesLabel() const { return m_notes; }
    QLabel* crewLabel() const { return m_crew; }

signals:
    void editRequested();
    void deleteRequested();

private:
    Mission m_mission;
    QToolButton* m_menu;
    QLabel* m_location = nullptr;
    QLabel* m_notes = nullptr;
    QLabel* m_crew = nullptr;
};
