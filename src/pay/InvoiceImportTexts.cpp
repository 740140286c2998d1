/*
 * Builds the French texts that describe an invoice import: one sums up a plan's matches and lists
 * invoices without a day, the other gives the number of invoices and their date range. The
 * functions keep no state and only read their arguments.
 */
#include "pay/InvoiceImportTexts.h"

#include "ui/DateTexts.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

constexpr int listedUnmatched = 8;
constexpr int titleCharacters = 40;

// French keeps the singular for 0 and 1: "0 facture", "1 facture", "2 factures".
QString plural(qsizetype count)
{
    return count >= 2 ? QStringLiteral("s") : QString();
}

} // namespace

QString firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (graphemes.toNextBoundary() != -1) {
        // Each boundary after the start closes one cluster: with count 2, "été" is cut after "ét",
        // even if its accents are separate code points. A shorter text runs out of boundaries and
        // is returned whole.
        if (++seen == count) {
            return text.left(graphemes.position());
        }
    }
    return text;
}

QString planSummary(const QList<InvoiceMatch>& matches, const QList<TiimeInvoice>& unmatched)
{
    const qsizetype m = matches.size();
    qsizetype days = 0;
    qsizetype paid = 0;
    qsizetype filling = 0;
    for (const InvoiceMatch& match : matches) {
        days += match.dayKeys.size();
        paid += match.status == PayStatus::paid ? 1 : 0;
        filling += match.fillAmounts ? 1 : 0;
    }
    QStringList lines;
    // One argument fills both places of %2. Two matches over three days give "2 factures
    // rapprochées de 3 jours du planning."
    lines << QStringLiteral("%1 facture%2 rapprochée%2 de %3 jour%4 du planning.")
                 .arg(m)
                 .arg(plural(m))
                 .arg(days)
                 .arg(plural(days));
    lines << QStringLiteral("Payées : %1 · À encaisser : %2.").arg(paid).arg(m - paid);
    if (filling > 0) {
        lines << QStringLiteral("Le montant HT de la facture sera réparti sur les jours sans montant (%1 facture%2).")
                     .arg(filling)
                     .arg(plural(filling));
    }
    if (!unmatched.isEmpty()) {
        lines << QStringLiteral("Sans jour correspondant (non modifiées) :");
        for (qsizetype i = 0; i < std::min<qsizetype>(unmatched.size(), listedUnmatched); ++i) {
            const TiimeInvoice& invoice = unmatched.at(i);
            lines << QStringLiteral("• n° ") + invoice.number + QStringLiteral(" · ") + invoice.client +
                         QStringLiteral(" · ") + firstCharacters(invoice.title, titleCharacters);
        }
        // With 11 unmatched invoices, 8 are listed and this line counts the other 3.
        if (unmatched.size() > listedUnmatched) {
            lines << QStringLiteral("… et %1 autres").arg(unmatched.size() - listedUnmatched);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString revenueParagraph(const QList<TiimeInvoice>& invoices)
{
    QString first;
    QString last;
    // For an empty list minmax_element returns the end iterator, which must not be dereferenced;
    // both dates then stay empty.
    if (!invoices.isEmpty()) {
        const auto [earliest, latest] = std::minmax_element(
            invoices.cbegin(), invoices.cend(),
            [](const TiimeInvoice& a, const TiimeInvoice& b) { return a.date < b.date; });
        first = abbreviatedDate(earliest->date.date());
        last = abbreviatedDate(latest->date.date());
    }
    return QStringLiteral("\n\nCA : %1 facture%2 (du %3 au %4) seront enregistrées pour calculer le CA par année.")
        .arg(invoices.size())
        .arg(plural(invoices.size()))
        .arg(first, last);
}
