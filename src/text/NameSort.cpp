#include "text/NameSort.h"

#include "text/Unicode.h"

namespace {

// UTF-16 order differs from code point order only for surrogates against
// U+E000…U+FFFF; shifting both ranges restores code point order.
inline int scalarWeight(char16_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit + 0x2000;
    if (unit >= 0xE000)
        return unit - 0x800;
    return unit;
}

} // namespace

int compareByScalarValues(const QString& a, const QString& b)
{
    const QString left = nfc(a);
    const QString right = nfc(b);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = left.at(i).unicode();
        const char16_t y = right.at(i).unicode();
        if (x != y)
            return scalarWeight(x) < scalarWeight(y) ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}
