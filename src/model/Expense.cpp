/*
 * Compares expenses, writes them as JSON and maps their kind to and from its text.
 */
#include "model/Expense.h"

#include "model/JsonWriter.h"
#include "text/Unicode.h"

using namespace Qt::StringLiterals;

QString expenseKindText(ExpenseKind kind)
{
    return kind == ExpenseKind::charge ? u"charge"_s : u"subscription"_s;
}

// Both spellings must match those of expenseKindText, or a written kind could not be read back. An
// unknown text gives nothing rather than a default kind.
std::optional<ExpenseKind> expenseKindFromText(const QString& text)
{
    if (textEquals(text, u"subscription"_s))
        return ExpenseKind::subscription;
    if (textEquals(text, u"charge"_s))
        return ExpenseKind::charge;
    return std::nullopt;
}

// A NaN amount equals nothing, so such an expense differs even from its own copy.
bool Expense::operator==(const Expense& other) const
{
    return id == other.id && textEquals(name, other.name) && amount == other.amount && kind == other.kind;
}

void Expense::writeJson(JsonWriter& writer) const
{
    writer.beginObject();
    writer.key("id"_L1);
    writer.value(id);
    writer.key("name"_L1);
    writer.value(name);
    writer.key("amount"_L1);
    writer.value(amount);
    writer.key("kind"_L1);
    writer.value(expenseKindText(kind));
    writer.endObject();
}
