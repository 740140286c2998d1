#include "import/InvoiceMatching.h"

#include "import/TitleDates.h"
#include "model/DayKeys.h"
#include "text/NameKey.h"

#include <algorithm>

namespace {

bool namesAny(const QString& provider, const QStringList& names)
{
    return std::any_of(names.begin(), names.end(),
                       [&provider](const QString& name) { return clientNamesMatch(provider, name); });
}

} // namespace

QSet<QString> clientDayKeys(const TiimeInvoice& invoice, const QList<Client>& clients, const Person& person)
{
    QStringList names{invoice.client};
    for (const Client& client : clients) {
        if (clientNamesMatch(client.name, invoice.client)
            || (client.tiimeName && clientNamesMatch(*client.tiimeName, invoice.client)))
            names.append(client.name);
    }
    QSet<QString> keys;
    if (!person.details)
        return keys;
    for (auto it = person.details->cbegin(); it != person.details->cend(); ++it) {
        if (!it.value().provider.isEmpty() && namesAny(it.value().provider, names))
            keys.insert(it.key());
    }
    return keys;
}

void addToPlan(const TiimeInvoice& invoice, const QStringList& keys, InvoicePlan& plan, QSet<QString>& used,
               const Person& person)
{
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.isEmpty()) {
        plan.unmatched.append(invoice);
        return;
    }
    for (const QString& key : sorted)
        used.insert(key);

    // Two invoices may name the same day; only the first one's amount goes there.
    QSet<QString> filled;
    for (const InvoiceMatch& match : plan.matches) {
        if (match.fillAmounts)
            filled.unite(QSet<QString>(match.dayKeys.begin(), match.dayKeys.end()));
    }
    bool fill = true;
    for (const QString& key : sorted) {
        const bool hasAmount = person.details && person.details->contains(key)
            && person.details->value(key).amount.has_value();
        if (hasAmount || filled.contains(key)) {
            fill = false;
            break;
        }
    }
    plan.matches.append({invoice, sorted, invoice.paid ? PayStatus::paid : PayStatus::invoiced, fill});
}

InvoicePlan buildInvoicePlan(const QList<TiimeInvoice>& invoices, const Person& person, const QList<Client>& clients)
{
    InvoicePlan plan;
    QSet<QString> used;
    QList<TiimeInvoice> sorted = invoices;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TiimeInvoice& a, const TiimeInvoice& b) { return a.date < b.date; });

    QList<TiimeInvoice> deferred;
    for (const TiimeInvoice& invoice : sorted) {
        const QList<QDate> days = titleDays(invoice.title, invoice.date);
        if (days.isEmpty()) {
            deferred.append(invoice);
            continue;
        }
        QSet<QString> titleKeys;
        for (const QDate& day : days)
            titleKeys.insert(dateKey(day));
        QStringList keys;
        for (const QString& key : clientDayKeys(invoice, clients, person)) {
            if (titleKeys.contains(key))
                keys.append(key);
        }
        addToPlan(invoice, keys, plan, used, person);
    }

    for (const TiimeInvoice& invoice : deferred) {
        const QList<TitleMonth> months = titleMonths(invoice.title, invoice.date);
        if (months.isEmpty()) {
            plan.unmatched.append(invoice);
            continue;
        }
        QStringList keys;
        for (const QString& key : clientDayKeys(invoice, clients, person)) {
            if (used.contains(key))
                continue;
            const auto day = dayFromKey(key);
            if (day && std::find(months.begin(), months.end(), TitleMonth{day->year(), day->month()}) != months.end())
                keys.append(key);
        }
        addToPlan(invoice, keys, plan, used, person);
    }
    return plan;
}
