#pragma once

#include <QString>

#include <optional>

// A folder under the temporary folder that only this user can enter (0700),
// for files handed to other programs: another user of the machine can neither
// plant nor read them. The same folder for the whole run; nothing when none
// could be made.
std::optional<QString> privateTempFolder();
