/*
 * Builds the card of one collaborator from its own copy of the person, top to bottom in the
 * constructor. The menu and the button at the bottom lead to the same edit signal, which carries
 * no data; the receiver asks the card for its person. The contents are fixed once built, so
 * changed data needs a new card.
 */
#include "team/PersonCard.h"

#include "ui/KorTheme.h"
#include "ui/PersonAvatar.h"
#include "ui/Buttons.h"
#include "ui/CardMenu.h"
#include "ui/Labels.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

PersonCard::PersonCard(const Person& person, QWidget* parent) : CardPanel(18, parent), m_person(person)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* top = new QHBoxLayout;
    top->addWidget(new PersonAvatar(person, this), 0, Qt::AlignVCenter);
    // The stretch takes the free width and pushes the menu to the right edge.
    top->addStretch(1);
    m_menu = cardMenuButton(this, [this] { emit editRequested(); }, [this] { emit deleteRequested(); });
    top->addWidget(m_menu, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto* names = new QVBoxLayout;
    names->setSpacing(5);
    auto* name = new QLabel(person.name, this);
    name->setFont(textStyleFont(TextStyle::title3));
    name->setTextFormat(Qt::PlainText);
    auto* role = new QLabel(person.role, this);
    role->setTextFormat(Qt::PlainText);
    QPalette blue = role->palette();
    blue.setColor(QPalette::WindowText, KorTheme::blue());
    role->setPalette(blue);
    // Long names and trades wrap inside the card instead of being cut.
    name->setWordWrap(true);
    role->setWordWrap(true);
    names->addWidget(name);
    names->addWidget(role);
    column->addLayout(names);

    // Shown whenever not empty: a text of spaces still gets its line.
    const auto contactLine = [this, column](const QString& text, bool secondary) {
        // Both kinds of label get the same treatment below: plain text, so that typed tags stay
        // visible as typed, and mouse selection, so that an address or number can be copied.
        auto* label = secondary ? secondaryLabel(text, this) : new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(textStyleFont(TextStyle::caption));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        column->addWidget(label);
        return label;
    };
    // Without an e-mail or phone no label is made, and emailLabel() or phoneLabel() returns null;
    // callers have to check.
    if (!person.email.isEmpty())
        m_email = contactLine(person.email, false);
    if (!person.phone.isEmpty())
        m_phone = contactLine(person.phone, true);

    m_edit = new QPushButton(QStringLiteral("Modifier le contact"), this);
    makeBordered(m_edit);
    // Signal to signal: the click is passed on directly, and its checked argument is dropped.
    connect(m_edit, &QPushButton::clicked, this, &PersonCard::editRequested);
    column->addWidget(m_edit, 0, Qt::AlignLeft);
    // The fixed vertical policy holds the card to the height its contents ask for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}
