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

PersonCard::PersonCard(const Person& person, QWidget* parent) : CardPanel(18, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* top = new QHBoxLayout;
    m_avatar = new PersonAvatar(person, this);
    top->addWidget(m_avatar, 0, Qt::AlignVCenter);
    top->addStretch(1);
    m_menu = cardMenuButton(
        this, [this] { emit editRequested(); }, [this] { emit deleteRequested(); });
    top->addWidget(m_menu, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto* names = new QVBoxLayout;
    names->setSpacing(5);
    m_name = new QLabel(this);
    m_name->setFont(textStyleFont(TextStyle::title3));
    m_name->setTextFormat(Qt::PlainText);
    m_role = new QLabel(this);
    m_role->setTextFormat(Qt::PlainText);
    QPalette blue = m_role->palette();
    blue.setColor(QPalette::WindowText, KorTheme::blue());
    m_role->setPalette(blue);
    // Long names and trades wrap inside the card instead of being cut.
    m_name->setWordWrap(true);
    m_role->setWordWrap(true);
    names->addWidget(m_name);
    names->addWidget(m_role);
    column->addLayout(names);

    const auto contactLine = [this, column](bool secondary) {
        auto* label = secondary ? secondaryLabel(QString(), this) : new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(textStyleFont(TextStyle::caption));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        column->addWidget(label);
        return label;
    };
    m_email = contactLine(false);
    m_phone = contactLine(true);

    m_edit = new QPushButton(QStringLiteral("Modifier le contact"), this);
    makeBordered(m_edit);
    connect(m_edit, &QPushButton::clicked, this, &PersonCard::editRequested);
    column->addWidget(m_edit, 0, Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setPerson(person);
}

void PersonCard::setPerson(const Person& person)
{
    m_person = person;
    m_avatar->setPerson(person);
    m_name->setText(person.name);
    m_role->setText(person.role);
    // Shown whenever not empty: a text of spaces still gets its line.
    m_email->setText(person.email);
    m_email->setVisible(!person.email.isEmpty());
    m_phone->setText(person.phone);
    m_phone->setVisible(!person.phone.isEmpty());
    // The rows' layouts keep the heights of the texts they had.
    for (QLayout* row : layout()->findChildren<QLayout*>())
        row->invalidate();
    layout()->invalidate();
}
