/*
 * Makes file names out of free text typed for a person and a company. The text is first stripped
 * of forbidden characters, then split into words at white space, and the words are joined again;
 * exportFileName puts the two parts behind a fixed prefix, and mailAttachmentName does the same
 * after dropping commas.
 */
#include "planning/ExportFileName.h"

#include "text/Unicode.h"

#include <QStringList>

namespace {

bool isRemoved(char32_t c)
{
    switch (c) {
    case U'/':
    case U'\\':
    case U':':
    case U'*':
    case U'?':
    case U'"':
    case U'<':
    case U'>':
    case U'|':
        return true;
    default:
        break;
    }
    // Controls that are white space separate words below, and vanish with the split.
    const bool control = c <= 0x1F || (c >= 0x7F && c <= 0x9F);
    // A tab or line feed is a control character but is kept here, so that it still separates
    // words: "A", tab, "B" gives two words, not "AB".
    return control && !QChar::isSpace(c);
}

// Removed code point by code point, so a combining mark does not shield the
// character it follows.
QString withoutRemovedCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Characters outside the basic plane take two code units and are judged and copied as one.
        // A surrogate without its partner is handled as a single unit.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        if (!isRemoved(c))
            kept.append(text.mid(i, pair ? 2 : 1));
        if (pair)
            ++i;
    }
    return kept;
}

} // namespace

QString fileNameComponent(const QString& text, const QString& separator)
{
    QStringList words;
    QString word;
    for (const QString& character : graphemes(withoutRemovedCharacters(text))) {
        // The first code point decides for the whole character, so a space followed by a combining
        // mark separates words together with its mark.
        if (QChar::isSpace(firstCodePoint(character))) {
            // Leading, trailing and repeated white space would give empty words; skipping them
            // avoids doubled separators.
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += character;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words.join(separator);
}

QString exportFileName(const QString& personName, const QString& companyName)
{
    QString person = fileNameComponent(personName, QStringLiteral("_"));
    if (person.isEmpty())
        person = QStringLiteral("Équipe");
    QString company = fileNameComponent(companyName, QString());
    if (company.isEmpty())
        company = QStringLiteral("Korvanel");
    return QStringLiteral("Disponibilité_") + person + QLatin1Char('_') + company;
}

QString mailAttachmentName(const QString& personName, const QString& companyName)
{
    QString person = personName;
    QString company = companyName;
    // Commas are removed, not replaced: "A,B" becomes "AB", while "A, B" still splits at the space
    // into "A_B".
    person.remove(QLatin1Char(','));
    company.remove(QLatin1Char(','));
    return exportFileName(person, company) + QStringLiteral(".png");
}
