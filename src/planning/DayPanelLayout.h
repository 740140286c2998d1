#pragma once

#include <QList>
#include <QString>

class AmountField;
class GrowingTextEdit;
class ProviderField;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;
class Store;
struct Person;

// The parts the single-day and the multiple-day panels share.

// The body of a day panel: a vertical scroll area on black filling `panel`,
// holding a column with 20 points of inset and 14 between its children. The
// panel ends the column with a stretch, so that it keeps to the top.
QVBoxLayout* dayPanelColumn(QWidget* panel);

// "name · role", also for an empty role.
QString personLine(const Person& person);

// The header row: the bold title over `subtitle` in the secondary colour, a
// flexible space, then the buttons, all aligned to the top.
QHBoxLayout* dayPanelHeader(QLabel* title, const QString& subtitle, const QList<QWidget*>& buttons);
// The bold title-3 label of a panel's header.
QLabel* dayPanelTitle(const QString& text, QWidget* parent);
// The plain "xmark.circle.fill" button that closes a panel.
QToolButton* panelCloseButton(const QString& tooltip, QWidget* parent);

// The five field cards of a day, their pickers still empty: each panel fills
// them with its own rows.
struct DayFieldCards
{
    ProviderField* provider = nullptr;
    QLineEdit* location = nullptr;
    AmountField* amount = nullptr;
    QComboBox* type = nullptr;
    QComboBox* payment = nullptr;
    QComboBox* status = nullptr;
};
DayFieldCards addDayFieldCards(Store& store, QVBoxLayout* column, QWidget* parent);

// The notes field: one to three lines, with its placeholder.
GrowingTextEdit* dayNotesField(QWidget* parent);
