#pragma once

#include <QString>

// A user's text (a client, a collaborator, a month…) for a menu entry, a
// button, a tab or a check box: those read "&" as a shortcut marker, so
// "Durand & Fils" would show as "Durand _Fils". Doubled, it shows as typed.
QString escapeMnemonics(const QString& text);
