#pragma once

#include <QString>

// "Version " and the application's short version, or "1.0" when it has none.
QString versionLine();
