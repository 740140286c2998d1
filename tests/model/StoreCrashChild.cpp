// Saves a growing planning in a loop until it is killed; the crash-safety test
// kills it at random moments. Prints one line per completed save.
#include "model/DayKeys.h"
#include "model/Store.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Store store(QString::fromLocal8Bit(argv[1]));
    if (store.error()) {
        std::fprintf(stderr, "%s\n", qPrintable(*store.error()));
        return 1;
    }
    if (store.people().isEmpty()) {
        Person person;
        person.name = QStringLiteral("Témoin");
        person.details.emplace();
        store.setPeople({person});
    }
    for (int round = 0;; ++round) {
        store.editPerson(store.people().first().id, [round](Person& person) {
            // Each save adds a fortnight of days with details.
            const QDate first = QDate(2020, 1, 1).addDays(person.days.size());
            for (int i = 0; i < 14; ++i) {
                const QDate day = first.addDays(i);
                person.days.insert(dateKey(day), Availability::available);
                DayDetails details = defaultDayDetails(day);
                details.provider = QStringLiteral("Studio %1").arg(round);
                details.notes = QString(200, QLatin1Char('n'));
                details.amount = 100 + i;
                person.details->insert(dateKey(day), details);
            }
        });
        if (!store.save())
            return 1;
        std::printf("%d\n", round);
        std::fflush(stdout);
    }
}
