/*
 * Folds text for comparison by decomposing it, dropping the marks and case-folding the rest; ASCII
 * text goes straight to case folding.
 */
#include "text/Folding.h"

#include "text/Unicode.h"

QString foldCaseAndDiacritics(const QString& text)
{
    if (allUnitsBelow(text, 0x80))
        return text.toCaseFolded();
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed.at(i + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(c, decomposed.at(i + 1));
        const auto category = QChar::category(cp);
        const bool isMark = category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
        const int units = cp > 0xFFFF ? 2 : 1;
        if (!isMark)
            stripped.append(decomposed.mid(i, units));
        // The loop adds one itself, so a surrogate pair moves on by two units.
        i += units - 1;
    }
    // Decomposition also splits Hangul syllables into letters, which are no marks; composing joins
    // them again.
    return nfc(stripped.toCaseFolded());
}

QString foldedTrimmed(const QString& text)
{
    return foldCaseAndDiacritics(text).trimmed();
}
