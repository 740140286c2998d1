#pragma once

#include "pay/PayEntries.h"

#include <QDate>

// A working day as the pay computations see it.
inline PayEntry payEntryOn(const QString& client, const QDate& day, double amount, bool intermittent = false,
                           PayStatus status = PayStatus::toInvoice)
{
    PayEntry e;
    e.key = day.toString(QStringLiteral("yyyy-MM-dd"));
    e.day = day;
    e.client = client;
    e.amount = amount;
    e.intermittent = intermittent;
    e.status = status;
    return e;
}
