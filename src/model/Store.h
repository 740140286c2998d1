#pragma once

#include "model/Archive.h"
#include "model/Client.h"
#include "model/ClientMerge.h"
#include "model/Expense.h"
#include "model/InvoicePlan.h"
#include "model/Mission.h"
#include "model/Person.h"
#include "model/TiimeInvoice.h"
#include "model/YearRevenue.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The whole planning while the application runs. Each published collection
// signals on every assignment, also of an equal value; an assignment does not
// save. The planning file is "planning.json" in the data folder, with
// "planning-precedent.json" as the previous generation.
class Store : public QObject
{
    Q_OBJECT

public:
    // Creates the data folder and loads the planning. An empty folder means the
    // user's data folder (XDG data home + "/KorvanelCalendar"). Never fails:
    // problems are reported in error().
    explicit Store(const QString& folder = QString(), QObject* parent = nullptr);
    // The user's data folder: XDG data home + "/KorvanelCalendar".
    static QString defaultFolder();

    const QList<Person>& people() const { return m_people; }
    const QList<Mission>& missions() const { return m_missions; }
    const QList<Client>& clients() const { return m_clients; }
    const QList<YearRevenue>& revenueHistory() const { return m_revenueHistory; }
    const QList<Expense>& expenses() const { return m_expenses; }
    const QList<TiimeInvoice>& invoices() const { return m_invoices; }
    // The application-wide message; only the main window's alert clears it.
    const std::optional<QString>& error() const { return m_error; }

    void setPeople(const QList<Person>& people);
    void setMissions(const QList<Mission>& missions);
    void setClients(const QList<Client>& clients);
    void setRevenueHistory(const QList<YearRevenue>& revenueHistory);
    void setExpenses(const QList<Expense>& expenses);
    void setInvoices(const QList<TiimeInvoice>& invoices);
    void setError(const std::optional<QString>& error);
    void clearError() { setError(std::nullopt); }

    // Changes the first person with that id in place and publishes `people`;
    // false (and nothing published) when nobody has that id. Does not save.
    bool editPerson(const QUuid& id, const std::function<void(Person&)>& change);
    // The first person with that id, or null; valid until `people` next changes.
    const Person* person(const QUuid& id) const;

    // The planning file ("planning.json" in the data folder).
    QString url() const { return m_url; }
    QString folder() const { return m_folder; }
    // Set while loading when the file lacked clients, revenueHistory or expenses.
    bool seededClients() const { return m_seededClients; }

    // Keeps the previous file under the backup name (the file itself, or a copy
    // where the file system has no hard links), then writes the whole planning
    // atomically. Returns whether this save succeeded; on failure error() gets
    // "La sauvegarde a échoué : " and the description. Success never clears error().
    bool save();

    // Replace by id in place, or append; then save. Each returns whether that
    // save succeeded.
    bool upsertPerson(const Person& person);
    // Also renames, in every day's details, the providers written exactly as the
    // old name.
    bool upsertClient(const Client& client);
    bool upsertMission(const Mission& mission);
    // Remove every record with that id, the others keeping their order; then save,
    // also when none had it. Each returns whether that save succeeded.
    // A deleted person also leaves every mission's crew.
    bool deletePerson(const QUuid& id);
    // Day details keep the deleted client's name as their provider.
    bool deleteClient(const QUuid& id);
    bool deleteMission(const QUuid& id);
    // clients become the merge's clients; renames apply to folded, trimmed providers.
    void applyClientMerge(const ClientMerge& merge);
    // Replace (same non-empty number, matching client) or append unless the id is
    // already stored; saves once.
    void mergeInvoices(const QList<TiimeInvoice>& incoming);
    // Spreads amounts and raises payment statuses of the person's existing
    // details; saves once, only when the person exists.
    void applyInvoiceMatches(const QList<InvoiceMatch>& matches, const QUuid& personID);

    // Whether a mission (other than `excluding`) has the person in its crew on that
    // calendar day.
    bool isBooked(const QUuid& personID, const QDate& day, const std::optional<QUuid>& excluding = std::nullopt) const;
    bool isBooked(const QUuid& personID, const QDateTime& instant,
                  const std::optional<QUuid>& excluding = std::nullopt) const;

    // The ";"-separated, fully quoted team table over the days, with a leading
    // U+FEFF and CRLF between rows.
    QString planningCSV(const QList<QDate>& days) const;
    QString planningCSV(const QList<QDateTime>& days) const;

    // "planning-precedent.json" beside the planning file.
    QString backupPath() const;

signals:
    void peopleChanged();
    void missionsChanged();
    void clientsChanged();
    void revenueHistoryChanged();
    void expensesChanged();
    void invoicesChanged();
    void errorChanged();

private:
    void load();
    bool preserveUnreadableFile();
    QString freeRecoveryName(const QString& stamp) const;
    // Renames in every day's details; publishes nothing.
    void renameProviders(const std::function<bool(const QString&)>& matchesOld, const QString& newName);

    QList<Person> m_people;
    QList<Mission> m_missions;
    QList<Client> m_clients;
    QList<YearRevenue> m_revenueHistory;
    QList<Expense> m_expenses;
    QList<TiimeInvoice> m_invoices;
    std::optional<QString> m_error;
    QString m_folder;
    QString m_url;
    bool m_seededClients = false;
    // An unreadable planning file that could not be moved aside: copied to a
    // recovery name before the next save may overwrite it.
    bool m_unreadableLeftInPlace = false;
};
