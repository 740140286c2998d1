#pragma once

#include "model/Client.h"
#include "model/DayDetails.h"
#include "model/PayStatus.h"
#include "model/Person.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// One working day of a collaborator with the amount (HT) it earns. Computed
// from the planning whenever it is shown, never stored.
struct PayEntry
{
    QString key;      // the day key of the details
    QDate day;
    QString client;   // the provider, trimmed, not folded; may be empty
    QString location;
    double amount = 0;
    bool isCustom = false; // the day's own amount is set (also when 0)
    bool intermittent = false;
    PayStatus status = PayStatus::toInvoice;
};

// The pay of one client in one calendar month.
struct PayGroup
{
    QString id; // client "|" year "-" month
    QDate start;
    QString label;
    double ht = 0;
};

// Folded for case and diacritics in "fr_FR", then trimmed: how a provider is
// compared with client names for the daily rate (equality only).
QString normalizedName(const QString& text);

// The entry of one day: nothing for a key that is no date, or for details with
// neither provider nor amount. The rate is that of the first client, in stored
// order, whose normalised name equals the provider's; else 0.
std::optional<PayEntry> payEntry(const QString& key, const DayDetails& details, const QList<Client>& clients);

// The working days of a collaborator, by day.
QList<PayEntry> payEntries(const Person& person, const QList<Client>& clients);

// "Acme|2025-3" for a day of Acme in March 2025.
QString payGroupKey(const PayEntry& entry);
// The group of entries sharing `key`: "Acme (3, 4, 5/03)", "Sans client (12/04)".
PayGroup payGroupLabel(const QString& key, const QList<PayEntry>& entries);
// The entries by client and month, by first day.
QList<PayGroup> payGroups(const QList<PayEntry>& entries);
