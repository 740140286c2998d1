#pragma once

#include "model/Person.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class LazyCardGrid;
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
    // The cards made for the people shown near the visible part of the grid,
    // in order.
    QList<PersonCard*> cards() const;
    // The editor sheet while it is open.
    PersonEditor* editor() const;

    void openEditor(const Person& person);
    // Asks "Supprimer ce contact ?" and deletes on "Supprimer".
    void confirmDelete(const Person& person);

private:
    void showPeople();
    int cardHeight(int index, int width);

    Store& m_store;
    QString m_query;
    QLineEdit* m_search;
    QPushButton* m_add;
    EmptyPanel* m_empty;
    LazyCardGrid* m_grid;
    QList<Person> m_shown;
    // Measures the cards not made; their heights at one width, by person.
    PersonCard* m_measure;
    QHash<QUuid, int> m_heights;
    int m_heightsWidth = -1;
    QPointer<PersonEditor> m_editor;
};
