/*
 * Holds the building blocks shared by screens: fonts, button styles, the card menu, the scrolling
 * body with its header, and the deletion prompt. The widget and layout helpers return objects for
 * the caller to place, with parents owning the widgets they are given. cardMenuButton wraps
 * cardMenu, and both only pass on callbacks, so what editing or deleting means is decided by the
 * caller.
 */
#include "ui/ScreenParts.h"

#include "ui/KorTheme.h"
#include "ui/Typography.h"
#include "platform/Dialogs.h"
#include "platform/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

QFont largeTitleFont()
{
    return roundedFont(26, QFont::Bold);
}

QFont title3Font()
{
    return roundedFont(16, QFont::Bold);
}

QFont subheadlineFont()
{
    return roundedFont(12, QFont::Medium);
}

QFont captionFont()
{
    return textStyleFont(TextStyle::caption);
}

QFont caption2Font()
{
    return roundedFont(10, QFont::Bold);
}

QLabel* secondaryLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    KorTheme::useSecondaryText(label);
    return label;
}

void makeProminent(QPushButton* button)
{
    // palette(...) is resolved from the button's palette, so the fill follows the highlight colour
    // without the accent being written here.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: palette(highlight); color: white; border: none;"
        " border-radius: 6px; padding: 5px 12px; }"
        "QPushButton:hover { background-color: palette(highlight); }"
        "QPushButton:pressed { background-color: palette(dark); }"));
}

void makeBordered(QPushButton* button)
{
    // The border is translucent white: about 16% opaque at rest (40 of 255) and 31% under the
    // pointer (80 of 255).
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: palette(button); color: palette(button-text);"
        " border: 1px solid rgba(255, 255, 255, 40); border-radius: 6px; padding: 5px 12px; }"
        "QPushButton:hover { border-color: rgba(255, 255, 255, 80); }"
        "QPushButton:pressed { background-color: palette(mid); }"));
}

QMenu* cardMenu(QWidget* parent, std::function<void()> onEdit, std::function<void()> onDelete)
{
    auto* menu = new QMenu(parent);
    // Queued: the actions may rebuild the cards, `parent` included, so they run
    // once the menu has finished with it.
    QObject::connect(menu->addAction(QStringLiteral("Modifier")), &QAction::triggered, parent,
                     [onEdit = std::move(onEdit)] { onEdit(); }, Qt::QueuedConnection);
    QAction* remove = menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), KorTheme::red()),
                                      QStringLiteral("Supprimer"));
    // With `parent` as the context object, the connection ends when it is destroyed, and a call
    // still queued is dropped with it.
    QObject::connect(remove, &QAction::triggered, parent, [onDelete = std::move(onDelete)] { onDelete(); },
                     Qt::QueuedConnection);
    return menu;
}

QToolButton* cardMenuButton(QWidget* parent, std::function<void()> onEdit, std::function<void()> onDelete)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcon::icon(QStringLiteral("ellipsis")));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    // InstantPopup opens the menu on press, so the button needs no click handler of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // The menu belongs to the button and uses it as context, so deleting the button removes the
    // menu and its pending actions together.
    button->setMenu(cardMenu(button, std::move(onEdit), std::move(onDelete)));
    return button;
}

QVBoxLayout* scrollingColumn(QWidget* screen)
{
    auto* scroll = new QScrollArea(screen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Content wider than the screen cannot be scrolled to, so what goes in the column has to wrap
    // or shrink.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(22);
    scroll->setWidget(content);

    // This installs a layout on `screen`, which must not have one yet: a widget accepts a single
    // layout.
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return column;
}

QHBoxLayout* screenHeader(const QString& title, QLabel* subtitle, const QList<QWidget*>& buttons,
                          Qt::Alignment buttonAlignment)
{
    auto* titleLabel = new QLabel(title);
    titleLabel->setFont(largeTitleFont());
    // Wrapping lets a long subtitle grow downwards instead of forcing the header wider than the
    // screen.
    subtitle->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitle);

    // The row and its title label have no parent yet; they get one when the caller adds the row to
    // a layout installed on a widget.
    auto* row = new QHBoxLayout;
    // The texts take all the stretch, which pushes the buttons to the right edge.
    row->addLayout(texts, 1);
    for (QWidget* button : buttons)
        row->addWidget(button, 0, buttonAlignment);
    return row;
}

bool confirmDeletion(QWidget* parent, const QString& title, const QString& text)
{
    const int answer = Dialogs::instance().ask(parent, title, text,
                                               {{QStringLiteral("Annuler"), Dialogs::Button::Role::cancel},
                                                {QStringLiteral("Supprimer"), Dialogs::Button::Role::destructive}});
    // Only 1, the place of "Supprimer" in the list counted from 0, confirms; every other answer
    // counts as a refusal.
    return answer == 1;
}
