#pragma once

#include <QString>

// The comparison key of a name: folded, trimmed, lower-cased and reduced to its
// letters and numbers ("L'Atelier" and "latelier" give the same key).
QString nameKey(const QString& name);

// Two names match when their keys are non-empty and equal, or when the shorter
// key has at least 3 characters and begins the other one. Symmetric.
bool clientNamesMatch(const QString& a, const QString& b);
