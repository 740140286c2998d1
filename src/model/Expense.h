/*
 * A named amount with a kind, whose text form readExpense turns back into the enum, failing the
 * whole document when the text is unknown.
 */
#pragma once

#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

enum class ExpenseKind { subscription, charge };

// "subscription", "charge".
QString expenseKindText(ExpenseKind kind);
std::optional<ExpenseKind> expenseKindFromText(const QString& text);

struct Expense
{
    QUuid id = QUuid::createUuid();
    QString name;
    double amount = 0;
    ExpenseKind kind = ExpenseKind::subscription;

    bool operator==(const Expense& other) const;

    void writeJson(JsonWriter& writer) const;
};
