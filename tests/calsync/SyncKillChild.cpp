// Runs one synchronisation of the planning's first collaborator over a week and stops
// for good at a chosen moment, so that the test can kill it there:
//   commit    when the second calendar file is about to be renamed into place;
//   planning  when the planning file is about to be renamed into place.
// Prints "stopped" once stopped. Arguments: calendars root, planning folder, preferences
// folder, moment, first day (yyyy-MM-dd), last day.
#include "calsync/GoogleCalendarConnection.h"
#include "model/Store.h"
#include "platform/VdirCalendarStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QSettings>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

const char* stopAt = "";
int calendarRenames = 0;

void stop()
{
    std::printf("stopped\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

bool endsWith(const char* text, const char* end)
{
    const size_t a = std::strlen(text);
    const size_t b = std::strlen(end);
    return a >= b && std::strcmp(text + a - b, end) == 0;
}

} // namespace

// Every rename of the program passes here first.
extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (std::strcmp(stopAt, "commit") == 0 && endsWith(to, ".ics") && ++calendarRenames == 2)
        stop();
    if (std::strcmp(stopAt, "planning") == 0 && endsWith(to, ".json"))
        stop();
    return real(from, to);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 7)
        return 2;
    QCoreApplication::setOrganizationName(QStringLiteral("KorvanelCalendarTest"));
    QCoreApplication::setApplicationName(QStringLiteral("KorvanelCalendarTest"));
    const QString preferences = QString::fromLocal8Bit(argv[3]);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferences);
    stopAt = argv[4];

    Store store(QString::fromLocal8Bit(argv[2]));
    if (store.people().isEmpty())
        return 3;
    VdirCalendarStore calendars(QString::fromLocal8Bit(argv[1]));
    GoogleCalendarConnection connection(calendars);
    connection.sync(store.people().first().id, store, QDate::fromString(QString::fromLatin1(argv[5]), Qt::ISODate),
                    QDate::fromString(QString::fromLatin1(argv[6]), Qt::ISODate), false);
    std::printf("finished: %s\n", qPrintable(connection.message().value_or(QString())));
    return 0;
}
