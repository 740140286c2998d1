#pragma once

#include "model/Expense.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

class AmountField;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class Store;

// The expenses of one kind, each with its name and amount edited in place in
// the store, an add button and their total. Rows are kept while the same
// expenses are shown, so a field being typed in stays.
class ExpenseList : public QWidget
{
    Q_OBJECT

public:
    ExpenseList(Store& store, ExpenseKind kind, const QString& title, QWidget* parent = nullptr);

    void addExpense();
    void deleteExpense(const QUuid& id);

    QLabel* totalLabel() const { return m_total; }
    int rowCount() const { return int(m_rows.size()); }
    QLineEdit* nameField(int row) const { return m_rows.at(row).name; }
    AmountField* amountField(int row) const { return m_rows.at(row).amount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row
    {
        QUuid id;
        QWidget* row;
        QLineEdit* name;
        AmountField* amount;
    };

    void refresh();
    void change(const QUuid& id, const std::function<void(Expense&)>& set);

    Store& m_store;
    ExpenseKind m_kind;
    QVBoxLayout* m_rowsColumn;
    QList<Row> m_rows;
    QLabel* m_total;
};

// The sum of the amounts of the expenses (of one kind when given).
double expensesTotal(const QList<Expense>& expenses, std::optional<ExpenseKind> kind = std::nullopt);
