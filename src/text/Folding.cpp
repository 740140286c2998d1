#include "text/Folding.h"

#include "text/Unicode.h"

#include <algorithm>
#include <array>

namespace {

// The text without its non-spacing and enclosing marks.
QString withoutMarks(const QString& decomposed)
{
    QString stripped(decomposed.size(), Qt::Uninitialized);
    QChar* out = stripped.data();
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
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
    return stripped;
}

// What each character below U+0300 becomes, decomposed, without its marks and
// case-folded. Such a character is a starter whose decomposition reorders with
// nothing after it, so a text is decomposed one of them at a time, and only the
// runs of other characters between them go through the normaliser. Case folding
// maps each code point on its own, so it is done piece by piece too.
const std::array<QString, 0x300>& foldedBelowMarks()
{
    static const std::array<QString, 0x300> table = [] {
        std::array<QString, 0x300> folded;
        for (char16_t c = 0; c < 0x300; ++c)
            folded[c] = withoutMarks(QString(QChar(c)).normalized(QString::NormalizationForm_D)).toCaseFolded();
        return folded;
    }();
    return table;
}

// ASCII case folding: only A–Z change.
QString asciiCaseFolded(const QString& text)
{
    const auto upper = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    const auto first = std::find_if(text.begin(), text.end(), upper);
    if (first == text.end())
        return text;
    QString folded = text;
    for (auto it = folded.begin() + (first - text.begin()); it != folded.end(); ++it) {
        if (upper(*it))
            *it = QChar(it->unicode() + (u'a' - u'A'));
    }
    return folded;
}

} // namespace

QString foldCaseAndDiacritics(const QString& text)
{
    if (allUnitsBelow(text, 0x80))
        return asciiCaseFolded(text);
    const auto& folded = foldedBelowMarks();
    // Written in place: most characters give one.
    QString stripped(text.size(), Qt::Uninitialized);
    qsizetype length = 0;
    const auto put = [&](QStringView part) {
        if (length + part.size() > stripped.size())
            stripped.resize(std::max(length + part.size(), 2 * stripped.size()));
        std::copy(part.begin(), part.end(), stripped.data() + length);
        length += part.size();
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x300) {
            const QString& one = folded[c];
            if (one.size() == 1 && length < stripped.size())
                stripped.data()[length++] = one.at(0);
            else
                put(one);
            ++i;
        } else {
            qsizetype end = i + 1;
            while (end < size && text.at(end).unicode() >= 0x300)
                ++end;
            put(withoutMarks(text.mid(i, end - i).normalized(QString::NormalizationForm_D)).toCaseFolded());
            i = end;
        }
    }
    stripped.truncate(length);
    return nfc(stripped);
}

QString foldedTrimmed(const QString& text)
{
    return foldCaseAndDiacritics(text).trimmed();
}
