#include "planning/DayPanelLayout.h"

#include "model/Person.h"
#include "planning/ProviderField.h"
#include "platform/SymbolIcon.h"
#include "ui/AdaptiveGridLayout.h"
#include "ui/AmountField.h"
#include "ui/GrowingTextEdit.h"
#include "ui/Labels.h"
#include "ui/RowOrColumnLayout.h"
#include "ui/ScreenLayout.h"
#include "ui/Typography.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A caption over its control.
QWidget* fieldCard(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* card = new QWidget(parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    QLabel* label = secondaryLabel(caption, card);
    label->setFont(textStyleFont(TextStyle::caption));
    column->addWidget(label);
    // Callers create their controls without a parent, so this is where a control gets its owner:
    // the card deletes it with itself.
    control->setParent(card);
    column->addWidget(control);
    return card;
}

// Stands for a combo box with no caption of its own on screen. The label still reaches the user as
// tooltip and accessible name, which is what tells two pickers under one shared caption apart.
QComboBox* hiddenLabelPicker(const QString& label)
{
    auto* picker = new QComboBox;
    picker->setAccessibleName(label);
    picker->setToolTip(label);
    return picker;
}

} // namespace

QVBoxLayout* dayPanelColumn(QWidget* panel)
{
    QVBoxLayout* column = scrollingColumn(panel);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    // The column is laid out on the scrolled content, not on `panel`, so the colour has to go on
    // that inner widget.
    QWidget* content = column->parentWidget();
    QPalette black = content->palette();
    black.setColor(QPalette::Window, Qt::black);
    content->setPalette(black);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // black would not show.
    content->setAutoFillBackground(true);
    return column;
}

QString personLine(const Person& person)
{
    return person.name + QStringLiteral(" · ") + person.role;
}

QLabel* dayPanelTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont font = textStyleFont(TextStyle::title3);
    font.setBold(true);
    title->setFont(font);
    // Plain text keeps characters such as "<" or "&" in a title literal, where the label's
    // automatic mode could take them for markup.
    title->setTextFormat(Qt::PlainText);
    return title;
}

// `title` needs its parent before the call, because the subtitle label is created under that same
// parent. The returned row has no parent yet; the caller gives it one by adding it to a layout.
QHBoxLayout* dayPanelHeader(QLabel* title, const QString& subtitle, const QList<QWidget*>& buttons)
{
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    // The subtitle can carry a person's name and role, hence plain text here too.
    QLabel* line = secondaryLabel(subtitle, title->parentWidget());
    line->setTextFormat(Qt::PlainText);
    texts->addWidget(line);

    auto* row = new QHBoxLayout;
    row->addLayout(texts);
    row->addStretch(1);
    for (QWidget* button : buttons)
        row->addWidget(button, 0, Qt::AlignTop);
    return row;
}

QToolButton* panelCloseButton(const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcon::icon(QStringLiteral("xmark.circle.fill")));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

DayFieldCards addDayFieldCards(Store& store, QVBoxLayout* column, QWidget* parent)
{
    DayFieldCards cards;
    cards.provider = new ProviderField(store);
    cards.location = new QLineEdit;
    cards.location->setPlaceholderText(QStringLiteral("Lieu / adresse"));
    cards.amount = new AmountField;
    cards.amount->setPlaceholderText(QStringLiteral("Montant"));
    cards.type = hiddenLabelPicker(QStringLiteral("Type"));
    cards.payment = hiddenLabelPicker(QStringLiteral("Paiement"));
    cards.status = hiddenLabelPicker(QStringLiteral("Disponibilité"));

    // Side by side when both fit whole in the card, else one over the other.
    auto* pickers = new QWidget;
    auto* pickerRow = new RowOrColumnLayout(6, 6, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft, pickers);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->addWidget(cards.type);
    pickerRow->addWidget(cards.payment);
    cards.type->setParent(pickers);
    cards.payment->setParent(pickers);

    auto* grid = new QWidget(parent);
    auto* layout = new AdaptiveGridLayout(220, 0, 18, 12, grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fieldCard(QStringLiteral("Prestataire / client"), cards.provider, grid));
    layout->addWidget(fieldCard(QStringLiteral("Lieu"), cards.location, grid));
    layout->addWidget(fieldCard(QStringLiteral("Montant / jour (€ HT)"), cards.amount, grid));
    layout->addWidget(fieldCard(QStringLiteral("Type et paiement"), pickers, grid));
    layout->addWidget(fieldCard(QStringLiteral("Disponibilité"), cards.status, grid));
    column->addWidget(grid);
    return cards;
}

GrowingTextEdit* dayNotesField(QWidget* parent)
{
    auto* notes = new GrowingTextEdit(1, 3, parent);
    notes->setPlaceholderText(QStringLiteral("Notes : contact, matériel, informations pratiques…"));
    notes->setAccessibleName(QStringLiteral("Notes"));
    return notes;
}
