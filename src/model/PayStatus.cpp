/*
 * Converts payment states to and from French text; that text is also what gets saved, so changing
 * a wording stops payStatusFromText from recognising values written before.
 */
#include "model/PayStatus.h"

#include "model/JsonWriter.h"
#include "text/Unicode.h"

QList<PayStatus> allPayStatuses()
{
    return {PayStatus::toInvoice, PayStatus::invoiced, PayStatus::paid};
}

QString payStatusText(PayStatus status)
{
    switch (status) {
    case PayStatus::toInvoice: return QStringLiteral("À facturer");
    case PayStatus::invoiced: return QStringLiteral("Facturé");
    case PayStatus::paid: return QStringLiteral("Payé");
    }
    return QString();
}

std::optional<PayStatus> payStatusFromText(const QString& text)
{
    // Comparing with payStatusText keeps reading in step with writing, but a state absent from
    // allPayStatuses is never recognised.
    for (PayStatus s : allPayStatuses()) {
        if (textEquals(text, payStatusText(s)))
            return s;
    }
    return std::nullopt;
}

int payStatusRank(std::optional<PayStatus> status)
{
    return status ? int(*status) : int(PayStatus::toInvoice);
}

void writeJson(JsonWriter& writer, PayStatus status)
{
    writer.value(payStatusText(status));
}
