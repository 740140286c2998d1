#pragma once

#include "model/InvoicePlan.h"

#include <QList>
#include <QString>

// The summary of an invoice plan, one fact a line: the matches and their days,
// paid and unpaid, the amounts to spread, then the first unmatched invoices.
QString planSummary(const QList<InvoiceMatch>& matches, const QList<TiimeInvoice>& unmatched);

// "\n\nCA : n factures (du … au …) seront enregistrées pour calculer le CA par
// année.", over every invoice of the file.
QString revenueParagraph(const QList<TiimeInvoice>& invoices);

// The first `count` user-visible characters of the text (grapheme clusters,
// so an accent or an emoji is never cut in two).
QString firstCharacters(const QString& text, int count);
