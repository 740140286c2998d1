#pragma once

#include "import/TableReader.h"
#include "model/TiimeInvoice.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The invoices of an accounting export (« Vos factures »), in row order. Needs the
// date, client and amount columns; drafts and cancelled invoices are left out.
QList<TiimeInvoice> parseTiimeInvoices(const CellTable& table);

// A date cell: a spreadsheet day serial (20000 < n < 80000) or a text date
// (day/month/year, or year-month-day when the first number is 32 or more; the
// first 10 characters; "/", "-" or "." between). The start of that day in the
// current time zone; nothing for anything else, an impossible day included.
std::optional<QDateTime> parseDateCell(const QString& text);

// A finite number written [+-]digits[.digits][e[+-]digits], the integer digits
// optionally in groups of three separated by a space, a no-break space or a narrow
// no-break space. Nothing for any other text.
std::optional<double> parseImportedNumber(const QString& text);
