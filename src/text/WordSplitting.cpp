#include "text/WordSplitting.h"

#include "text/Unicode.h"

#include <functional>

namespace {

QStringList runsOf(const QString& text, const std::function<bool(const QString&)>& belongs)
{
    QStringList pieces;
    QString current;
    for (const QString& character : graphemes(text)) {
        if (belongs(character)) {
            current.append(character);
        } else if (!current.isEmpty()) {
            pieces.append(current);
            current.clear();
        }
    }
    // A run that reaches the end of the text meets no separator to close it.
    if (!current.isEmpty())
        pieces.append(current);
    return pieces;
}

} // namespace

QStringList splitOnNonAlphanumerics(const QString& text)
{
    return runsOf(text, [](const QString& character) { return isLetterOrNumberCharacter(character); });
}

QStringList splitOnNonDigits(const QString& text)
{
    return runsOf(text, isNumberCharacter);
}
