/*
 * Builds one large Archive in memory from fixed loops and a random generator with a constant seed,
 * and can save its JSON form to a folder. Clients are made first, because the days and the
 * invoices take their client names from that list, and people come before missions, because a crew
 * is made of their ids. Nothing is cached here, so a caller that needs the planning several times
 * has to keep the returned value.
 */
#pragma once

// A generated heavy planning for the benchmarks: 20 collaborators with three
// years of days all with details, 200 clients with 20 KB logos, 500 invoices.

#include "model/Archive.h"
#include "model/DayKeys.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

namespace heavy {

inline constexpr int collaborators = 20;
inline constexpr int daysPerCollaborator = 3 * 365;
inline constexpr int clientCount = 200;
inline constexpr int logoBytes = 20 * 1024;
inline constexpr int invoiceCount = 500;

inline Archive heavyPlanning()
{
    // The constant seed gives the same draws on each build. A draw added or removed in the middle
    // shifts every value after it.
    QRandomGenerator random(42);
    Archive archive;
    const QStringList places{QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("Nantes"),
                             QStringLiteral("Studio de la Plaine")};
    QList<Client> clients;
    for (int c = 0; c < clientCount; ++c) {
        Client client;
        client.name = QStringLiteral("Société de production n°%1").arg(c);
        client.email = QStringLiteral("contact%1@example.fr").arg(c);
        // Two digits, padded with a zero: clients 7 and 107 both end in "07".
        client.phone = QStringLiteral("01 23 45 67 %1").arg(c % 100, 2, 10, QLatin1Char('0'));
        client.notes = QStringLiteral("SIREN/SIRET 123456789 · Paris");
        client.dailyRate = 350 + c;
        QByteArray logo(logoBytes, Qt::Uninitialized);
        // Fills whole 32-bit words, 20,480 / 4 = 5,120 of them. The buffer starts uninitialised,
        // so logoBytes has to stay a multiple of 4 for its tail to be written.
        random.fillRange(reinterpret_cast<quint32*>(logo.data()), logo.size() / 4);
        client.logo = logo;
        clients.append(client);
    }
    const QDate first(2022, 1, 1);
    for (int p = 0; p < collaborators; ++p) {
        Person person;
        person.name = QStringLiteral("Collaborateur %1").arg(p);
        person.role = QStringLiteral("Chef opérateur");
        person.email = QStringLiteral("collab%1@example.fr").arg(p);
        person.phone = QStringLiteral("06 12 34 56 78");
        QMap<QString, DayDetails> details;
        for (int d = 0; d < daysPerCollaborator; ++d) {
            const QDate day = first.addDays(d);
            const QString key = dateKey(day);
            person.days.insert(key, Availability(random.bounded(3)));
            DayDetails detail = defaultDayDetails(day);
            detail.provider = clients.at(random.bounded(clientCount)).name;
            detail.location = places.at(random.bounded(places.size()));
            detail.hasHours = random.bounded(2) == 1;
            detail.notes = QStringLiteral("Tournage, prévoir le matériel lumière « complet ».");
            detail.amount = 400 + random.bounded(200);
            if (random.bounded(4) == 0)
                detail.intermittent = true;
            // The second draw happens only when the first gives 0, so the number of draws varies
            // from day to day.
            if (random.bounded(2) == 0)
                detail.payStatus = PayStatus(random.bounded(3));
            details.insert(key, detail);
        }
        person.details = details;
        archive.people.append(person);
    }
    for (int m = 0; m < 50; ++m) {
        Mission mission;
        mission.title = QStringLiteral("Mission %1").arg(m);
        mission.location = places.at(m % places.size());
        // The last mission starts on day 49 * 20 = 980, inside the 1,095 days that have details.
        mission.start = QDateTime(first.addDays(m * 20), QTime(9, 0));
        mission.end = mission.start.addDays(4);
        // Two neighbours in the list, wrapping at the end: mission 19 gets people 19 and 0.
        mission.crew = {archive.people.at(m % collaborators).id, archive.people.at((m + 1) % collaborators).id};
        archive.missions.append(mission);
    }
    QList<TiimeInvoice> invoices;
    for (int i = 0; i < invoiceCount; ++i) {
        const QString number = QStringLiteral("F-%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString client = clients.at(i % clientCount).name;
        const QDateTime date(first.addDays(i * 2), QTime(0, 0));
        invoices.append(TiimeInvoice{number + client + QString::number(date.toSecsSinceEpoch()), number, date,
                                     QStringLiteral("Prestation du 3 au 5 mars"), client, 1500, 1800, i % 3 == 0});
    }
    archive.clients = clients;
    archive.revenueHistory = QList<YearRevenue>{};
    archive.expenses = QList<Expense>{};
    archive.invoices = invoices;
    return archive;
}

// Writes the heavy planning as "planning.json" into the folder; returns its size
// in bytes, or -1 when it cannot be written.
inline qint64 writeHeavyPlanning(const QString& folder)
{
    const auto bytes = heavyPlanning().toJson();
    QFile file(QDir(folder).filePath(QStringLiteral("planning.json")));
    // The tests run in this order so that the bytes are dereferenced only when present, and a
    // failed conversion leaves an existing file untouched. A short write counts as a failure.
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        return -1;
    return bytes->size();
}

} // namespace heavy
