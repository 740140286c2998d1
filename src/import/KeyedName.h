#pragma once

#include <QString>

// A name's comparison key with its length in characters, computed once so that
// matching many names against many others does not fold each name again.
struct KeyedName
{
    QString key;
    qsizetype length = 0; // user-perceived characters

    static KeyedName of(const QString& name);
    static KeyedName ofKey(const QString& key);

    // The rule of clientNamesMatch, on keys already made.
    bool matches(const KeyedName& other) const;
};
