#pragma once

#include "model/Person.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AdaptiveGridLayout;
class EmptyPanel;
class PersonCard;
class PersonEditor;
class QLineEdit;
class QPushButton;
class Store;

// The "Équipe" screen: the collaborators as cards, filtered by a search on name
// and trade, the person editor for a new or an existing collaborator, and
// deletion, which also takes the collaborator out of every mission crew.
class TeamView : public QWidget
{
    Q_OBJECT

public:
    explicit TeamView(Store& store, QWidget* parent = nullptr);

    // The people whose "name role" contains the query, case-insensitively
    // (accents count), in plain name order.
    static QList<Person> shownPeople(const QList<Person>& people, const QString& query);
    QList<Person> shownPeople() const;
    static Person newPersonDraft();

    QLineEdit* searchField() const { return m_search; }
    QPushButton* addButton() const { return m_add; }
    EmptyPanel* emptyPanel() const { return m_empty; }
    QList<PersonCard*> cards() const { return m_cards; }
    // The editor sheet while it is open.
    PersonEditor* editor() const;

    void openEditor(const Person& person);
    // Asks "Supprimer ce contact ?" and deletes on "Supprimer".
    void confirmDelete(const Person& person);

private:
    void rebuildCards();

    Store& m_store;
    QString m_query;
    QLineEdit* m_search;
    QPushButton* m_add;
    EmptyPanel* m_empty;
    QWidget* m_grid;
    AdaptiveGridLayout* m_gridLayout;
    QList<PersonCard*> m_cards;
    QPointer<PersonEditor> m_editor;
};
