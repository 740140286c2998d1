/*
 * Assigns invoices to a person's planned days by comparing the invoice's client with each day's
 * provider. Providers are numbered once, and each client gets a table telling which numbers match
 * it. A plan is built in two passes: invoices whose title names days go first, then those naming
 * only months share the days left over. Both passes, and a later manual addition, end in the same
 * recording step, which decides whether amounts may be filled in.
 */
#include "import/InvoiceMatching.h"

#include "import/KeyedName.h"
#include "import/TitleDates.h"
#include "model/DayKeys.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Two invoices may name the same day; only the first one's amount goes there.
void recordMatch(const TiimeInvoice& invoice, const QStringList& keys, InvoicePlan& plan, QSet<QString>& used,
                 QSet<QString>& filled, const Person& person)
{
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // An invoice without any matching day is kept as unmatched, so it does not vanish from the
    // plan.
    if (sorted.isEmpty()) {
        plan.unmatched.append(invoice);
        return;
    }
    for (const QString& key : sorted)
        used.insert(key);
    // All or nothing: if one of three days already has an amount, or an earlier match fills it,
    // none of the three is filled. The match itself is still recorded with its status.
    bool fill = true;
    for (const QString& key : sorted) {
        const bool hasAmount =
            person.details && person.details->contains(key) && person.details->value(key).amount.has_value();
        if (hasAmount || filled.contains(key)) {
            fill = false;
            break;
        }
    }
    // Days join this set only when this invoice fills them, whereas the used set receives every
    // matched day.
    if (fill)
        filled.unite(QSet<QString>(sorted.begin(), sorted.end()));
    plan.matches.append({invoice, sorted, invoice.paid ? PayStatus::paid : PayStatus::invoiced, fill});
}

// The person's days by provider, each provider's name key made once, and for each
// invoice client the providers that name it, so that an invoice costs a look at
// the days its title names rather than a pass over every day and every client.
class ProviderDays
{
public:
    struct Day
    {
        QString key;
        int provider = 0;
    };

    ProviderDays(const Person& person, const QList<Client>& clients)
    {
        for (const Client& client : clients)
            m_clients.push_back({KeyedName::of(client.name),
                                 client.tiimeName ? std::optional(KeyedName::of(*client.tiimeName)) : std::nullopt});
        if (!person.details)
            return;
        QHash<QString, int> providerOfKey;
        for (auto it = person.details->cbegin(); it != person.details->cend(); ++it) {
            // A day without a provider gets no entry, so it can match no invoice.
            if (it.value().provider.isEmpty())
                continue;
            const KeyedName name = KeyedName::of(it.value().provider);
            // Providers with the same name key share one number; the first spelling met stands for
            // all of them.
            auto found = providerOfKey.find(name.key);
            if (found == providerOfKey.end()) {
                found = providerOfKey.insert(name.key, int(m_providers.size()));
                m_providers.push_back(name);
            }
            m_providerOfDay.insert(it.key(), *found);
            // A key that cannot be read as a date stays reachable by its exact text but belongs to
            // no month.
            if (const auto day = dayFromKey(it.key()))
                m_daysOfMonth[monthIndex(day->year(), day->month())].push_back({it.key(), *found});
        }
    }

    // Whether the day's provider names the invoice's client.
    bool dayMatches(const QString& dayKey, const std::vector<bool>& providers) const
    {
        const auto it = m_providerOfDay.constFind(dayKey);
        return it != m_providerOfDay.cend() && providers[size_t(*it)];
    }

    const std::vector<Day>& daysOfMonth(int year, int month) const
    {
        // Gives the returned reference something lasting to point to when the month has no days.
        static const std::vector<Day> none;
        const auto it = m_daysOfMonth.constFind(monthIndex(year, month));
        return it == m_daysOfMonth.cend() ? none : *it;
    }

    // Which providers name the client, directly or through a known client whose
    // name or accounting name matches it.
    const std::vector<bool>& providersOf(const QString& client)
    {
        const KeyedName invoiceName = KeyedName::of(client);
        auto found = m_providersOfClient.find(invoiceName.key);
        if (found != m_providersOfClient.end())
            return *found;
        std::vector<KeyedName> names{invoiceName};
        for (const auto& [name, tiimeName] : m_clients) {
            // The client's own name is added even when the accounting name matched: for a client A
            // with accounting name B, an invoice to B also finds days whose provider is A.
            if (name.matches(invoiceName) || (tiimeName && tiimeName->matches(invoiceName)))
                names.push_back(name);
        }
        std::vector<bool> providers(m_providers.size());
        for (size_t i = 0; i < m_providers.size(); ++i) {
            providers[i] = std::any_of(names.begin(), names.end(),
                                       [&](const KeyedName& name) { return m_providers[i].matches(name); });
        }
        return *m_providersOfClient.insert(invoiceName.key, std::move(providers));
    }

private:
    // Months run from 1 to 12, so numbers never collide: December 2024 is 24300 and January 2025
    // is 24301.
    static qint64 monthIndex(int year, int month) { return qint64(year) * 12 + month; }

    std::vector<std::pair<KeyedName, std::optional<KeyedName>>> m_clients;
    std::vector<KeyedName> m_providers;
    QHash<QString, int> m_providerOfDay;
    QHash<qint64, std::vector<Day>> m_daysOfMonth;
    QHash<QString, std::vector<bool>> m_providersOfClient;
};

} // namespace

QSet<QString> clientDayKeys(const TiimeInvoice& invoice, const QList<Client>& clients, const Person& person)
{
    ProviderDays days(person, clients);
    const std::vector<bool>& providers = days.providersOf(invoice.client);
    QSet<QString> keys;
    if (!person.details)
        return keys;
    for (auto it = person.details->cbegin(); it != person.details->cend(); ++it) {
        if (days.dayMatches(it.key(), providers))
            keys.insert(it.key());
    }
    return keys;
}

void addToPlan(const TiimeInvoice& invoice, const QStringList& keys, InvoicePlan& plan, QSet<QString>& used,
               const Person& person)
{
    // The set is not stored in the plan, so it is rebuilt from the matches that fill amounts; the
    // new invoice then cannot fill a day twice.
    QSet<QString> filled;
    for (const InvoiceMatch& match : plan.matches) {
        if (match.fillAmounts)
            filled.unite(QSet<QString>(match.dayKeys.begin(), match.dayKeys.end()));
    }
    recordMatch(invoice, keys, plan, used, filled, person);
}

InvoicePlan buildInvoicePlan(const QList<TiimeInvoice>& invoices, const Person& person, const QList<Client>& clients)
{
    InvoicePlan plan;
    QSet<QString> used;
    QSet<QString> filled;
    ProviderDays days(person, clients);
    QList<TiimeInvoice> sorted = invoices;
    // Date order decides who comes first when invoices compete for a day; invoices of the same
    // date keep their given order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TiimeInvoice& a, const TiimeInvoice& b) { return a.date < b.date; });

    QList<TiimeInvoice> deferred;
    for (const TiimeInvoice& invoice : sorted) {
        const QList<QDate> titled = titleDays(invoice.title, invoice.date);
        // Only a title without any day waits for the second pass. One that names days of which
        // none match becomes unmatched and is not retried by month.
        if (titled.isEmpty()) {
            deferred.append(invoice);
            continue;
        }
        const std::vector<bool>& providers = days.providersOf(invoice.client);
        QStringList keys;
        for (const QDate& day : titled) {
            const QString key = dateKey(day);
            // Days already used are accepted here, since the title names them explicitly; the
            // recording step keeps a second amount off them.
            if (days.dayMatches(key, providers))
                keys.append(key);
        }
        recordMatch(invoice, keys, plan, used, filled, person);
    }

    for (const TiimeInvoice& invoice : deferred) {
        const QList<TitleMonth> months = titleMonths(invoice.title, invoice.date);
        if (months.isEmpty()) {
            plan.unmatched.append(invoice);
            continue;
        }
        const std::vector<bool>& providers = days.providersOf(invoice.client);
        QStringList keys;
        for (const TitleMonth& month : months) {
            for (const ProviderDays::Day& day : days.daysOfMonth(month.year, month.month)) {
                // Skips days taken before. If one invoice names 5 March and another only March,
                // the second gets the client's other March days; a third for the same month and
                // client finds none left and is unmatched.
                if (providers[size_t(day.provider)] && !used.contains(day.key))
                    keys.append(day.key);
            }
        }
        recordMatch(invoice, keys, plan, used, filled, person);
    }
    return plan;
}
