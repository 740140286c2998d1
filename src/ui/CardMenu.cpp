/*
 * Builds the edit and delete menu of a card, the button that opens it, and the question to ask
 * before deleting. The button wraps the menu; the question is separate, so an onDelete callback
 * that wants a confirmation has to call confirmDeletion itself.
 */
#include "ui/CardMenu.h"

#include "ui/KorTheme.h"
#include "platform/Dialogs.h"
#include "platform/SymbolIcon.h"

#include <QMenu>
#include <QToolButton>

QMenu* cardMenu(QWidget* parent, std::function<void()> onEdit, std::function<void()> onDelete)
{
    auto* menu = new QMenu(parent);
    // Queued: the actions may rebuild the cards, `parent` included, so they run
    // once the menu has finished with it.
    QObject::connect(menu->addAction(QStringLiteral("Modifier")), &QAction::triggered, parent,
                     [onEdit = std::move(onEdit)] { onEdit(); }, Qt::QueuedConnection);
    QAction* remove = menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), KorTheme::red()),
                                      QStringLiteral("Supprimer"));
    // The callback is moved into the connection, which lives as long as both the action and
    // `parent`.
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
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // setMenu does not take ownership, so the menu is made a child of the button. The button is
    // thereby also the context of the queued actions: deleting it drops those still waiting.
    button->setMenu(cardMenu(button, std::move(onEdit), std::move(onDelete)));
    return button;
}

bool confirmDeletion(QWidget* parent, const QString& title, const QString& text)
{
    const int answer = Dialogs::instance().ask(parent, title, text,
                                               {{QStringLiteral("Annuler"), Dialogs::Button::Role::cancel},
                                                {QStringLiteral("Supprimer"), Dialogs::Button::Role::destructive}});
    // The answer is compared with the position in the list above: 0 is "Annuler", 1 is
    // "Supprimer".
    return answer == 1;
}
