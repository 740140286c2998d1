/*
 * Shows the collaborators as a searchable grid of cards and routes the cards' signals to the
 * editor or to deletion. Typing in the search and changes in the store both end in the same
 * rebuild, which filters, sorts and makes all the cards again. Edits and deletions go to the
 * store, whose signal brings them back to the screen. The current query is kept beside the field,
 * so a rebuild caused by the store still applies it.
 */
#include "team/TeamView.h"

#include "ui/EmptyPanel.h"
#include "model/Store.h"
#include "ui/AdaptiveGridLayout.h"
#include "ui/EditorSheet.h"
#include "team/PersonCard.h"
#include "team/PersonEditor.h"
#include "ui/Buttons.h"
#include "ui/CardMenu.h"
#include "ui/Labels.h"
#include "ui/ScreenLayout.h"
#include "text/NameSort.h"
#include "text/Unicode.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PersonEditor* TeamView::editor() const
{
    return m_editor;
}

TeamView::TeamView(Store& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setWindowTitle(QStringLiteral("Équipe"));
    QVBoxLayout* column = scrollingColumn(this);

    m_add = new QPushButton(this);
    plusLabel(m_add, QStringLiteral("Ajouter"));
    makeProminent(m_add);
    column->addLayout(screenHeader(QStringLiteral("Votre équipe"),
                                   secondaryLabel(QStringLiteral("Les talents derrière chaque production."), this),
                                   {m_add}));

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Rechercher dans l’équipe"));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background-color: palette(base); padding: 5px 8px;"
                                           " border: 1px solid rgba(255, 255, 255, 40); border-radius: 6px; }"
                                           "QLineEdit:focus { border-color: palette(highlight); }"));
    column->addWidget(m_search);

    m_empty = new EmptyPanel(QStringLiteral("Rencontrez votre prochaine équipe"),
                             QStringLiteral("Enregistrez les contacts et métiers de vos collaborateurs."),
                             QStringLiteral("person.2"), this);
    column->addWidget(m_empty);

    m_grid = new QWidget(this);
    m_gridLayout = new AdaptiveGridLayout(260, 0, 16, 16, m_grid);
    column->addWidget(m_grid);
    column->addStretch(1);

    connect(m_add, &QPushButton::clicked, this, [this] { openEditor(newPersonDraft()); });
    // textEdited fires for typing only; text set from code would change neither the query nor the
    // cards.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_query = text;
        rebuildCards();
    });
    connect(&m_store, &Store::peopleChanged, this, &TeamView::rebuildCards);
    rebuildCards();
}

QList<Person> TeamView::shownPeople(const QList<Person>& people, const QString& query)
{
    QList<Person> kept;
    // Both sides are brought to the same Unicode form, as "é" may be stored as one code point or
    // as "e" plus an accent, and the two would not match. The query is not trimmed.
    const QString needle = nfc(query);
    for (const Person& person : people) {
        // The joining space counts: "Name " finds Name whatever the trade.
        if (query.isEmpty()
            || nfc(person.name + QLatin1Char(' ') + person.role).contains(needle, Qt::CaseInsensitive))
            kept.append(person);
    }
    return sortPeopleByName(kept);
}

QList<Person> TeamView::shownPeople() const
{
    return shownPeople(m_store.people(), m_query);
}

Person TeamView::newPersonDraft()
{
    return Person{};
}

void TeamView::rebuildCards()
{
    // The panel depends on the store, not on the search: a query that matches nobody leaves an
    // empty grid without the panel.
    m_empty->setVisible(m_store.people().isEmpty());
    discardCards(m_gridLayout, m_cards);
    for (const Person& person : shownPeople()) {
        auto* card = new PersonCard(person, m_grid);
        // The handler reads the person from the card when the signal arrives. The connection ends
        // with the card, so the captured pointer is not used after its destruction.
        connect(card, &PersonCard::editRequested, this, [this, card] { openEditor(card->person()); });
        connect(card, &PersonCard::deleteRequested, this, [this, card] { confirmDelete(card->person()); });
        m_gridLayout->addWidget(card);
        // A child created under a parent that is already visible starts hidden, so it is shown
        // explicitly.
        card->show();
        m_cards.append(card);
    }
    // Tells the surrounding column that the grid's size needs have changed with the number of
    // cards.
    m_grid->updateGeometry();
}

void TeamView::openEditor(const Person& person)
{
    // The editor works on its own copy, so the card behind `person` may be rebuilt while the sheet
    // is open.
    openSheet(m_editor, [&] { return new PersonEditor(m_store, person, this); });
}

void TeamView::confirmDelete(const Person& person)
{
    // Taken before the question is asked: `person` may belong to a card that a rebuild discards
    // while the question is open.
    const QUuid id = person.id;
    if (confirmDeletion(this, QStringLiteral("Supprimer ce contact ?"),
                        QStringLiteral("Le contact sera aussi retiré des équipes de mission.")))
        m_store.deletePerson(id);
}
