#pragma once

#include <QList>
#include <QString>

#include <optional>

class JsonWriter;

// The payment state of a worked day; declaration order is also the rank.
enum class PayStatus { toInvoice, invoiced, paid };

QList<PayStatus> allPayStatuses();
// "À facturer", "Facturé", "Payé".
QString payStatusText(PayStatus status);
std::optional<PayStatus> payStatusFromText(const QString& text);
// 0, 1, 2; an absent status ranks as toInvoice.
int payStatusRank(std::optional<PayStatus> status);

void writeJson(JsonWriter& writer, PayStatus status);
