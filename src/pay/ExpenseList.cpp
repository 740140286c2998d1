/*
 * Edits the expenses of one kind directly in the store and shows their total. An edit changes a
 * copy of the whole expense list and hands it to Store::setExpenses; the expensesChanged signal
 * then leads back to refresh, which updates the widgets from the store. Each row's connections
 * capture the expense's id, and that id later finds the expense to change or delete. Nothing here
 * saves the planning.
 */
#include "pay/ExpenseList.h"

#include "model/Store.h"
#include "platform/SymbolIcon.h"
#include "ui/AmountField.h"
#include "ui/Buttons.h"
#include "ui/CardPanel.h"
#include "ui/EditorSheet.h"
#include "ui/Labels.h"
#include "ui/MoneyText.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

double expensesTotal(const QList<Expense>& expenses, std::optional<ExpenseKind> kind)
{
    double total = 0;
    for (const Expense& expense : expenses) {
        // Without a kind every expense counts; refresh relies on this, since its list is already
        // narrowed to one kind.
        if (!kind || expense.kind == *kind) {
            total += expense.amount;
        }
    }
    return total;
}

ExpenseList::ExpenseList(Store& store, ExpenseKind kind, const QString& title, QWidget* parent)
    : QWidget(parent), m_store(store), m_kind(kind)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* heading = new QLabel(title);
    heading->setFont(textStyleFont(TextStyle::headline));
    column->addWidget(heading);
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(10);
    column->addLayout(m_rowsColumn);
    auto* add = new QPushButton;
    plusLabel(add, QStringLiteral("Ajouter"));
    makeBordered(add);
    column->addWidget(add, 0, Qt::AlignLeft);
    column->addWidget(cardRule());
    auto* totalRow = new QHBoxLayout;
    m_total = boldLabel(QString());
    totalRow->addWidget(boldLabel(QStringLiteral("TOTAL")));
    totalRow->addStretch(1);
    totalRow->addWidget(m_total);
    column->addLayout(totalRow);
    column->addStretch(1);

    connect(add, &QPushButton::clicked, this, &ExpenseList::addExpense);
    connect(&m_store, &Store::expensesChanged, this, &ExpenseList::refresh);
    // The signal only reports later changes, so the rows of expenses already in the store are
    // built here.
    refresh();
}

void ExpenseList::addExpense()
{
    Expense expense;
    // Without this kind the new expense would not pass the filter in refresh and would get no row
    // here.
    expense.kind = m_kind;
    QList<Expense> expenses = m_store.expenses();
    expenses.append(expense);
    m_store.setExpenses(expenses);
}

void ExpenseList::deleteExpense(const QUuid& id)
{
    QList<Expense> kept;
    for (const Expense& expense : m_store.expenses()) {
        // Expenses of the other kinds are kept as well, because the result replaces the store's
        // whole list.
        if (expense.id != id) {
            kept.append(expense);
        }
    }
    m_store.setExpenses(kept);
}

// Applies the edit to the first expense with that id and publishes the list. When the id is no
// longer in the store nothing is published, so a late signal from a row awaiting deletion has no
// effect.
void ExpenseList::change(const QUuid& id, const std::function<void(Expense&)>& set)
{
    QList<Expense> expenses = m_store.expenses();
    for (Expense& expense : expenses) {
        if (expense.id == id) {
            set(expense);
            m_store.setExpenses(expenses);
            return;
        }
    }
}

void ExpenseList::refresh()
{
    QList<Expense> shown;
    for (const Expense& expense : m_store.expenses()) {
        if (expense.kind == m_kind) {
            shown.append(expense);
        }
    }
    // Rows are reused when the ids agree in number and order. A changed name or amount does not
    // count, so the refresh caused by each typed letter leaves the field and its cursor in place.
    bool same = shown.size() == m_rows.size();
    for (qsizetype i = 0; same && i < shown.size(); ++i) {
        same = shown[i].id == m_rows[i].id;
    }
    if (!same) {
        // The row whose delete button led here may still be on the stack.
        for (const Row& old : std::as_const(m_rows)) {
            m_rowsColumn->removeWidget(old.row);
            // deleteLater waits for the event loop; until then the row, already out of the layout,
            // would still be painted.
            old.row->hide();
            old.row->deleteLater();
        }
        m_rows.clear();
        for (const Expense& expense : shown) {
            Row made{expense.id, new QWidget(this), new QLineEdit, new AmountField};
            auto* layout = new QHBoxLayout(made.row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(8);
            made.name->setPlaceholderText(QStringLiteral("Nom"));
            made.amount->setPlaceholderText(QStringLiteral("Montant"));
            made.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            made.amount->setFixedWidth(120);
            auto* remove = new QToolButton;
            remove->setIcon(SymbolIcon::icon(QStringLiteral("minus.circle")));
            remove->setAutoRaise(true);
            remove->setToolTip(QStringLiteral("Supprimer"));
            layout->addWidget(made.name, 1);
            layout->addWidget(made.amount);
            layout->addWidget(remove);
            m_rowsColumn->addWidget(made.row);
            // The lambdas run long after this loop has ended, so they hold a copy of the id and
            // not a reference to the expense.
            const QUuid id = expense.id;
            connect(made.name, &QLineEdit::textEdited, this,
                    [this, id](const QString& text) { change(id, [text](Expense& e) { e.name = text; }); });
            // The amount is not optional: an empty or unreadable text shows the
            // stored value again and writes nothing.
            connect(made.amount, &AmountField::amountCommitted, this, [this, id](const std::optional<double>& v) {
                if (v) {
                    change(id, [v](Expense& e) { e.amount = *v; });
                } else {
                    refresh();
                }
            });
            connect(remove, &QToolButton::clicked, this, [this, id] { deleteExpense(id); });
            m_rows.append(made);
        }
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Row& row = m_rows[i];
        // setText moves the cursor to the end, so a field that already shows the stored name, as
        // the one being typed in does, is not touched.
        if (row.name->text() != shown[i].name) {
            const QSignalBlocker blocker(row.name);
            row.name->setText(shown[i].name);
        }
        // An amount still being edited is not overwritten when the store changes for another
        // reason, such as a name typed in another row.
        if (!row.amount->isEdited()) {
            row.amount->setAmount(shown[i].amount);
        }
    }
    const QString total = moneyText(expensesTotal(shown));
    if (m_total->text() != total) {
        m_total->setText(total);
    }
}

void ExpenseList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), 16);
}
