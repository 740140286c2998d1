#include "app/FormatsLocale.h"

QLocale formatsLocale(const QLocale& system)
{
    // Qt reads both "C" and "POSIX" (with or without an encoding) as the C locale.
    if (system.language() == QLocale::C)
        return QLocale(QLocale::French, QLocale::France);
    return system;
}

void useFormatsLocale()
{
    QLocale::setDefault(formatsLocale(QLocale::system()));
}
