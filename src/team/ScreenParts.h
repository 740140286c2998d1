#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

// Text styles and small pieces shared by the team, clients and missions screens.
QFont largeTitleFont();
QFont title3Font();
QFont subheadlineFont();
QFont captionFont();
QFont caption2Font();

// A label in the secondary text colour.
QLabel* secondaryLabel(const QString& text, QWidget* parent);

// The accent-filled style of a screen's main button; it follows the palette's
// highlight, which carries the branding accent.
void makeProminent(QPushButton* button);

// The bordered style of the screens' secondary buttons.
void makeBordered(QPushButton* button);

// The menu of a card: "Modifier" and the destructive "Supprimer". The actions
// run once the menu has closed, and not at all when `parent` is gone by then.
QMenu* cardMenu(QWidget* parent, std::function<void()> onEdit, std::function<void()> onDelete);

// The question of a deletion with "Annuler" and the destructive "Supprimer";
// true when "Supprimer" was chosen.
bool confirmDeletion(QWidget* parent, const QString& title, const QString& text);

// The "ellipsis" button of a card, opening cardMenu.
QToolButton* cardMenuButton(QWidget* parent, std::function<void()> onEdit, std::function<void()> onDelete);

class QHBoxLayout;
class QVBoxLayout;

// The body of a screen: a vertical scroll area filling `screen`, holding a
// column with 24 points of padding and 22 between its children.
QVBoxLayout* scrollingColumn(QWidget* screen);

// The header row of a screen: the large title over `subtitle` (a secondary
// label), a flexible space, then the buttons.
QHBoxLayout* screenHeader(const QString& title, QLabel* subtitle, const QList<QWidget*>& buttons,
                          Qt::Alignment buttonAlignment = Qt::AlignVCenter);
