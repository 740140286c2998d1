#pragma once

#include <QString>

#include <optional>

// Writes the user manual ("Notice" resource) as "Notice KorvanelCalendar.pdf"
// in the private temporary folder, replacing an earlier copy, and opens it with
// the default viewer. Reports nothing; nothing happens without the resource.
void openUserManual();

// Where openUserManual() puts the copy; nothing without a private folder.
std::optional<QString> userManualPath();
