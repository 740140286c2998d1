/*
 * Turns the stored day details of a person into priced entries, then into totals per client and
 * month. payEntries() builds the rate table once, converts each day through entryAtRates() and
 * sorts by day; payGroups() buckets entries by payGroupKey() and lets payGroupLabel() write the
 * text and sum of each bucket. Results depend on the arguments alone. Names are folded just for
 * the rate lookup.
 */
#include "pay/PayEntries.h"

#include "model/DayKeys.h"
#include "text/Folding.h"

#include <QHash>

#include <algorithm>

QString normalizedName(const QString& text)
{
    return foldedTrimmed(text);
}

namespace {

// The daily rate of the first client of each folded name: a planning of years
// of days would otherwise fold every client's name again for every day.
QHash<QString, double> ratesByName(const QList<Client>& clients)
{
    QHash<QString, double> rates;
    for (const Client& client : clients) {
        const QString name = normalizedName(client.name);
        // The first client keeps the name even without a rate: if it has none and a later namesake
        // has 400, the table holds 0.
        if (!rates.contains(name)) {
            rates.insert(name, client.dailyRate.value_or(0));
        }
    }
    return rates;
}

std::optional<PayEntry> entryAtRates(const QString& key, const DayDetails& details, const QHash<QString, double>& rates)
{
    const std::optional<QDateTime> start = dateFromKey(key);
    if (!start) {
        return std::nullopt;
    }
    const QString provider = details.provider.trimmed();
    // An amount of 0 counts as set, so a day with no provider and an explicit 0 still gives an
    // entry.
    if (provider.isEmpty() && !details.amount) {
        return std::nullopt;
    }
    const double rate = rates.value(normalizedName(provider), 0);
    PayEntry entry;
    entry.key = key;
    entry.day = start->date();
    entry.client = provider;
    entry.location = details.location;
    entry.amount = details.amount.value_or(rate);
    entry.isCustom = details.amount.has_value();
    entry.intermittent = details.intermittent.value_or(false);
    entry.status = details.payStatus.value_or(PayStatus::toInvoice);
    return entry;
}

} // namespace

std::optional<PayEntry> payEntry(const QString& key, const DayDetails& details, const QList<Client>& clients)
{
    return entryAtRates(key, details, ratesByName(clients));
}

QList<PayEntry> payEntries(const Person& person, const QList<Client>& clients)
{
    QList<PayEntry> entries;
    if (!person.details) {
        return entries;
    }
    const QHash<QString, double> rates = ratesByName(clients);
    for (auto it = person.details->cbegin(); it != person.details->cend(); ++it) {
        if (std::optional<PayEntry> entry = entryAtRates(it.key(), it.value(), rates)) {
            entries.append(std::move(*entry));
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PayEntry& a, const PayEntry& b) { return a.day < b.day; });
    return entries;
}

// The client is taken unfolded, so "Acme" and "acme" form two groups even though they share one
// rate.
QString payGroupKey(const PayEntry& entry)
{
    return entry.client + QLatin1Char('|') + QString::number(entry.day.year()) + QLatin1Char('-')
           + QString::number(entry.day.month());
}

// The entries must not be empty, since first() and last() are read without a check. They share a
// month through their key, which is why the month is written once, after the last day.
PayGroup payGroupLabel(const QString& key, const QList<PayEntry>& entries)
{
    QList<QDate> days;
    for (const PayEntry& entry : entries) {
        days.append(entry.day);
    }
    std::sort(days.begin(), days.end());
    QString daysText;
    if (days.size() == 1) {
        daysText = QString::asprintf("%02d/%02d", days[0].day(), days[0].month());
    } else {
        QStringList parts;
        // For 3, 4 and 5 March the loop adds "3" and "4", and the line after it "5/03". Two
        // entries on one day list that day twice.
        for (qsizetype i = 0; i + 1 < days.size(); ++i) {
            parts.append(QString::number(days[i].day()));
        }
        parts.append(QString::asprintf("%d/%02d", days.last().day(), days.last().month()));
        daysText = parts.join(QStringLiteral(", "));
    }
    const QString client = entries.first().client.isEmpty() ? QStringLiteral("Sans client") : entries.first().client;
    PayGroup group;
    group.id = key;
    group.start = days.first();
    group.label = client + QStringLiteral(" (") + daysText + QLatin1Char(')');
    for (const PayEntry& entry : entries) {
        group.ht += entry.amount;
    }
    return group;
}

QList<PayGroup> payGroups(const QList<PayEntry>& entries)
{
    QStringList keys; // first-seen order, so equal starts keep a stable order
    QHash<QString, QList<PayEntry>> grouped;
    for (const PayEntry& entry : entries) {
        const QString key = payGroupKey(entry);
        auto found = grouped.find(key);
        if (found == grouped.end()) {
            keys.append(key);
            found = grouped.insert(key, {});
        }
        found->append(entry);
    }
    QList<PayGroup> groups;
    for (const QString& key : keys) {
        groups.append(payGroupLabel(key, grouped.value(key)));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const PayGroup& a, const PayGroup& b) { return a.start < b.start; });
    return groups;
}
