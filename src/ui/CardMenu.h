#pragma once

#include <QString>

#include <functional>

class QMenu;
class QToolButton;
class QWidget;

// The menu of a card: "Modifier" and the destructive "Supprimer". The actions
// run once the menu has closed, and not at all when `parent` is gone by then.
QMenu* cardMenu(QWidget* parent, std::function<void()> onEdit, std::function<void()> onDelete);

// The "ellipsis" button of a card, opening cardMenu.
QToolButton* cardMenuButton(QWidget* parent, std::function<void()> onEdit, std::function<void()> onDelete);

// The question of a deletion with "Annuler" and the destructive "Supprimer";
// true when "Supprimer" was chosen.
bool confirmDeletion(QWidget* parent, const QString& title, const QString& text);
