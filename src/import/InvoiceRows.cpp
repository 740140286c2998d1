#include "import/InvoiceRows.h"

#include "text/Folding.h"

#include <QDate>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

// Exclusive, and applied to the absolute value, so credit notes with negative amounts pass under
// the same bound.
constexpr double invoiceAmountLimit = 1e13;

// Aliases must be written already folded (lower case, no accents), since they are compared with
// folded header keys. An exact match of any alias beats a partial one: "Date de facture" is chosen
// even when "Date d'échéance" stands before it.
const QStringList dateAliases = {QStringLiteral("date de facture"), QStringLiteral("date")};
const QStringList clientAliases = {QStringLiteral("nom du client"), QStringLiteral("client")};
const QStringList htAliases = {QStringLiteral("montant ht"), QStringLiteral("ht")};
const QStringList ttcAliases = {QStringLiteral("montant ttc"), QStringLiteral("ttc")};
const QStringList numberAliases = {QStringLiteral("numero de facture"), QStringLiteral("numero")};
const QStringList titleAliases = {QStringLiteral("intitule"), QStringLiteral("objet")};
const QStringList statusAliases = {QStringLiteral("statut de la facture"), QStringLiteral("statut")};
const QStringList transactionAliases = {QStringLiteral("transaction")};

// ASCII digits only, so that the later toLatin1 loses nothing.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isGroupSpace(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Returns `i` itself when no digit stands there; callers compare the two positions to detect
// missing digits.
qsizetype skipDigits(const QString& text, qsizetype i)
{
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    return i;
}

// Plain substring search, so word stems work but the order of the caller's tests matters.
bool containsAny(const QString& text, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* word : words) {
        if (text.contains(QStringView(word)))
            return true;
    }
    return false;
}

// "1 234,50" becomes "1 234.50" and gives 1234.5. "1,234.50" becomes "1.234.50" and is refused for
// its second point.
std::optional<double> parseAmount(const QString& cell)
{
    QString text = cell;
    text.replace(u',', u'.');
    return parseImportedNumber(text);
}

// toInt ignores surrounding white space, hence the comparison with the trimmed piece: "24 " is not
// a whole number here.
std::optional<int> wholeNumber(const QString& piece)
{
    bool ok = false;
    const int value = piece.toInt(&ok);
    if (!ok || piece.trimmed() != piece)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseImportedNumber(const QString& text)
{
    // Validate the grammar first; only then hand plain ASCII to the converter.
    QByteArray ascii;
    ascii.reserve(text.size());
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ascii.append(char(text.at(i++).unicode()));
    const qsizetype integerStart = i;
    i = skipDigits(text, i);
    if (i == integerStart)
        return std::nullopt;
    ascii.append(text.mid(integerStart, i - integerStart).toLatin1());
    // Grouping is tried only after one to three leading digits. "1234 567" therefore stops at the
    // space and fails the end-of-text check below.
    if (i < text.size() && isGroupSpace(text.at(i)) && i - integerStart <= 3) {
        while (i < text.size() && isGroupSpace(text.at(i))) {
            const qsizetype groupStart = i + 1;
            const qsizetype groupEnd = skipDigits(text, groupStart);
            if (groupEnd - groupStart != 3)
                return std::nullopt;
            ascii.append(text.mid(groupStart, 3).toLatin1());
            i = groupEnd;
        }
    }
    if (i < text.size() && text.at(i) == u'.') {
        const qsizetype fractionEnd = skipDigits(text, i + 1);
        if (fractionEnd == i + 1)
            return std::nullopt;
        ascii.append(text.mid(i, fractionEnd - i).toLatin1());
        i = fractionEnd;
    }
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const qsizetype exponentEnd = skipDigits(text, j);
        if (exponentEnd == j)
            return std::nullopt;
        ascii.append(text.mid(i, exponentEnd - i).toLatin1());
        i = exponentEnd;
    }
    // Anything left unread, such as a currency sign or a trailing space, refuses the whole text.
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    const char* begin = ascii.constData();
    const char* first = begin + (ascii.startsWith('+') ? 1 : 0); // from_chars takes no "+"
    const auto [end, error] = std::from_chars(first, begin + ascii.size(), value);
    // Catches what the grammar can't: "1e999" is well formed but out of range for a double.
    if (error != std::errc() || end != begin + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDateTime> parseDateCell(const QString& cell)
{
    const QString text = cell.trimmed();
    // Must come before the text reading. A number outside the serial range is not refused here but
    // goes on to be read as text.
    if (const auto serial = parseImportedNumber(text)) {
        // Serial 45292 is 1 January 2024 counted from this base day; a fraction, the time of day,
        // is floored away.
        if (*serial > 20000 && *serial < 80000)
            return QDate(1899, 12, 30).addDays(qint64(std::floor(*serial))).startOfDay();
    }
    static const QRegularExpression separators(QStringLiteral("[/.-]"));
    QList<int> numbers;
    // Ten characters hold a full date, so "2024-03-12 08:30" loses its time. With a shorter date,
    // "1/3/24 08:30" keeps "24 08:" as its last piece, which is no number, and the cell is
    // refused.
    for (const QString& piece : text.left(10).split(separators, Qt::SkipEmptyParts)) {
        if (const auto number = wholeNumber(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    int year, month, day;
    if (numbers[0] < 32) {
        day = numbers[0];
        month = numbers[1];
        year = numbers[2];
    } else {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    }
    // Done before the day check, which needs the final year to know the length of February.
    if (year < 100)
        year += 2000;
    // An impossible day is no date: "03/31/25" must not become a day of 2027.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > QDate(year, month, 1).daysInMonth())
        return std::nullopt;
    return QDate(year, month, day).startOfDay();
}

QList<TiimeInvoice> parseTiimeInvoices(const CellTable& table)
{
    if (table.isEmpty())
        return {};
    const QStringList keys = headerKeys(table.first());
    const auto dateColumn = findColumn(dateAliases, keys);
    const auto clientColumn = findColumn(clientAliases, keys);
    const auto htColumn = findColumn(htAliases, keys);
    if (!dateColumn || !clientColumn || !htColumn)
        return {};
    const auto ttcColumn = findColumn(ttcAliases, keys);
    const auto numberColumn = findColumn(numberAliases, keys);
    const auto titleColumn = findColumn(titleAliases, keys);
    const auto statusColumn = findColumn(statusAliases, keys);
    const auto transactionColumn = findColumn(transactionAliases, keys);

    QList<TiimeInvoice> invoices;
    for (qsizetype r = 1; r < table.size(); ++r) {
        const CellTable::Row row = table.row(r);
        const auto date = parseDateCell(cellText(row, dateColumn));
        if (!date)
            continue;
        const auto ht = parseAmount(cellText(row, htColumn));
        if (!ht)
            continue;
        const QString status = foldedTrimmed(cellText(row, statusColumn));
        if (containsAny(status, {u"brouillon", u"draft", u"annul"}))
            continue;
        const QString client = cellText(row, clientColumn);
        if (client.isEmpty())
            continue;

        TiimeInvoice invoice;
        // "Impayée" holds "pay": the negative statuses are read first.
        if (containsAny(status, {u"impay", u"non pay", u"a payer", u"unpaid"}))
            invoice.paid = false;
        else if (containsAny(status, {u"pay", u"encaiss"}))
            invoice.paid = true;
        else
            invoice.paid = !cellText(row, transactionColumn).isEmpty();
        invoice.number = cellText(row, numberColumn);
        invoice.title = cellText(row, titleColumn);
        invoice.client = client;
        invoice.date = *date;
        invoice.ht = *ht;
        invoice.ttc = parseAmount(cellText(row, ttcColumn)).value_or(*ht * 1.2);
        // Beyond this no invoice is real, and spreading it over days could
        // overflow into amounts that can never be saved.
        if (!(std::abs(invoice.ht) < invoiceAmountLimit) || !(std::abs(invoice.ttc) < invoiceAmountLimit))
            continue;
        invoice.id = invoice.number + u'|' + client + u'|' + QString::number(date->toSecsSinceEpoch()) + QStringLiteral(".0");
        invoices.append(invoice);
    }
    return invoices;
}
