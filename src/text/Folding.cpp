#include "text/Folding.h"

#include "text/Unicode.h"

QString foldCaseAndDiacritics(const QString& text)
{
    if (allUnitsBelow(text, 0x80))
        return text.toCaseFolded();
    const QString decomposed = normalizedInPieces(text, QString::NormalizationForm_D);
    QString stripped(decomposed.size(), Qt::Uninitialized);
    QChar* out = stripped.data();
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c.unicode() < 0x300) {
            *out++ = c;
            continue;
        }
        char32_t cp = c.unicode();
        const bool pair = c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed.at(i + 1).isLowSurrogate();
        if (pair)
            cp = QChar::surrogateToUcs4(c, decomposed.at(i + 1));
        const auto category = QChar::category(cp);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing) {
            *out++ = c;
            if (pair)
                *out++ = decomposed.at(i + 1);
        }
        i += pair ? 1 : 0;
    }
    stripped.truncate(out - stripped.constData());
    return nfc(std::move(stripped).toCaseFolded());
}

QString foldedTrimmed(const QString& text)
{
    return foldCaseAndDiacritics(text).trimmed();
}
