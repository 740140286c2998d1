#pragma once

#include "model/PayStatus.h"
#include "model/TiimeInvoice.h"

#include <QList>
#include <QStringList>

// One invoice matched to sorted day keys of one collaborator.
struct InvoiceMatch
{
    TiimeInvoice invoice;
    QStringList dayKeys;                 // sorted; the last key takes the remainder
    PayStatus status = PayStatus::invoiced;
    bool fillAmounts = false;            // spread the invoice's ht over the days
};

struct InvoicePlan
{
    QList<InvoiceMatch> matches;
    QList<TiimeInvoice> unmatched;
};
