// Loads the planning of a folder, says so on stdout, waits for a line on stdin
// (the test changes the disk meanwhile), adds a person whose role is that many
// bytes long and saves once; prints the message of a failed save, or "ok".
#include "model/Store.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    Store store(QString::fromLocal8Bit(argv[1]));
    std::printf("loaded\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    Person person;
    person.name = QStringLiteral("Témoin");
    person.role = QString(std::stoi(argv[2]), QLatin1Char('x'));
    QList<Person> people = store.people();
    people.append(person);
    store.setPeople(people);
    const bool saved = store.save();
    std::printf("%s\n", saved ? "ok" : store.error().value_or(QString()).toUtf8().constData());
    return saved ? 0 : 1;
}
