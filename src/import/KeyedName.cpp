/*
 * Matches names whose keys are equal or where one, at least three characters long, begins the
 * other; an empty key matches nothing.
 */
#include "import/KeyedName.h"

#include "text/NameKey.h"
#include "text/Unicode.h"

KeyedName KeyedName::of(const QString& name)
{
    return ofKey(nameKey(name));
}

KeyedName KeyedName::ofKey(const QString& key)
{
    return {key, graphemeCount(key)};
}

bool KeyedName::matches(const KeyedName& other) const
{
    if (key.isEmpty() || other.key.isEmpty())
        return false;
    if (key == other.key)
        return true;
    // A key "ab" matches only itself.
    if (std::min(length, other.length) < 3)
        return false;
    return startsWithWholeCharacters(key, other.key) || startsWithWholeCharacters(other.key, key);
}
