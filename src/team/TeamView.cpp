#include "team/TeamView.h"

#include "ui/EmptyPanel.h"
#include "model/Store.h"
#include "ui/LazyCardGrid.h"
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

    m_measure = new PersonCard(Person{}, this);
    m_measure->hide();
    // Measured as the cards shown are drawn: with the style's fonts.
    m_measure->ensurePolished();
    LazyCardGrid::Source cards;
    cards.make = [this](QWidget* parent) {
        auto* card = new PersonCard(Person{}, parent);
        connect(card, &PersonCard::editRequested, this, [this, card] { openEditor(card->person()); });
        connect(card, &PersonCard::deleteRequested, this, [this, card] { confirmDelete(card->person()); });
        return card;
    };
    cards.bind = [this](QWidget* card, int index) { static_cast<PersonCard*>(card)->setPerson(m_shown[index]); };
    cards.height = [this](int index, int width) { return cardHeight(index, width); };
    m_grid = new LazyCardGrid(260, 0, 16, 16, cards, this);
    column->addWidget(m_grid);
    column->addStretch(1);

    connect(m_add, &QPushButton::clicked, this, [this] { openEditor(newPersonDraft()); });
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_query = text;
        showPeople();
    });
    connect(&m_store, &Store::peopleChanged, this, [this] {
        m_heights.clear();
        showPeople();
    });
    showPeople();
}

QList<PersonCard*> TeamView::cards() const
{
    QList<PersonCard*> result;
    for (QWidget* card : m_grid->cards())
        result.append(static_cast<PersonCard*>(card));
    return result;
}

QList<Person> TeamView::shownPeople(const QList<Person>& people, const QString& query)
{
    QList<Person> kept;
    const QString needle = nfc(query);
    for (const Person& person : people) {
        // The joining space counts: "Name " finds Name whatever the trade.
        if (query.isEmpty() || nfc(person.name + QLatin1Char(' ') + person.role).contains(needle, Qt::CaseInsensitive))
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

void TeamView::showPeople()
{
    m_empty->setVisible(m_store.people().isEmpty());
    m_shown = shownPeople();
    m_grid->setCount(int(m_shown.size()));
}

int TeamView::cardHeight(int index, int width)
{
    if (width != m_heightsWidth) {
        m_heights.clear();
        m_heightsWidth = width;
    }
    const Person& person = m_shown[index];
    auto found = m_heights.constFind(person.id);
    if (found == m_heights.constEnd()) {
        m_measure->setPerson(person);
        found = m_heights.insert(person.id, m_measure->heightForWidth(width));
    }
    return *found;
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
