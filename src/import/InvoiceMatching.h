#pragma once

#include "model/Client.h"
#include "model/InvoicePlan.h"
#include "model/Person.h"
#include "model/TiimeInvoice.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The keys of the person's days whose provider names the invoice's client, directly
// or through a client whose name or accounting name matches it.
QSet<QString> clientDayKeys(const TiimeInvoice& invoice, const QList<Client>& clients, const Person& person);

// Which days of the person each invoice pays for: the days its title writes, else
// the free days of the months it names, among the days of its client. Changes
// nothing; the remuneration screen confirms and applies the plan.
InvoicePlan buildInvoicePlan(const QList<TiimeInvoice>& invoices, const Person& person, const QList<Client>& clients);

// Records one invoice in the plan: a match over the sorted keys, or unmatched when
// there are none. The keys join the used days. Its amount fills the days only when
// none has an amount yet and no earlier match of the plan fills one of them.
void addToPlan(const TiimeInvoice& invoice, const QStringList& keys, InvoicePlan& plan, QSet<QString>& used,
               const Person& person);
