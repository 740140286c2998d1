#include "model/Store.h"

#include "model/DayKeys.h"
#include "model/FileFaults.h"
#include "model/JsonReading.h"
#include "model/RegularFile.h"
#include "text/Folding.h"
#include "text/NameKey.h"
#include "text/Unicode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString planningFileName = u"planning.json"_s;
const QString backupFileName = u"planning-precedent.json"_s;
const QString savePrefix = u"La sauvegarde a échoué : "_s;

// Copies a file so that `target` is at every moment either its old version or a
// complete copy.
bool copyReplacing(const QString& source, const QString& target, QString* error)
{
    const RegularFileRead read = readRegularFile(source, noByteCap);
    if (!read.bytes) {
        *error = readFailureText(read, noByteCap, source);
        return false;
    }
    if (const std::optional<FileWriteFailure> written = writeFileAtomically(target, *read.bytes)) {
        *error = writeFailureText(written->systemError, written->path);
        return false;
    }
    return true;
}

// Makes `backup` hold the current `file` without copying it: a second name for
// the file is renamed over the backup, so both names always hold a complete
// planning, and the next write replaces `file` by a new one. Where the file
// system refuses hard links, a copy.
bool keepAsBackup(const QString& file, const QString& backup, QString* error)
{
    const QByteArray link =
        QFile::encodeName(QFileInfo(backup).absolutePath() + u"/.planning-precedent-%1.tmp"_s.arg(::getpid()));
    // Left behind by a run of this process id that was killed.
    ::unlink(link.constData());
    // Through a symbolic link to the file it names, which is what the next write replaces.
    if (::linkat(AT_FDCWD, QFile::encodeName(file).constData(), AT_FDCWD, link.constData(), AT_SYMLINK_FOLLOW) != 0)
        return copyReplacing(file, backup, error);
    const bool renamed = std::rename(link.constData(), QFile::encodeName(backup).constData()) == 0;
    if (!renamed)
        *error = writeFailureText(errno, backup);
    // Renaming onto another name of the same file leaves both names in place.
    ::unlink(link.constData());
    return renamed;
}

// Moves a file within its folder without Qt's copy fallback, which leaves a copy
// behind when the original cannot be removed.
bool moveFile(const QString& source, const QString& target)
{
    // rename replaces an existing target without asking, so callers pass a name obtained from
    // freeRecoveryName.
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

// Copies a file to a name that must not exist yet. Written in place, not
// renamed into place: this is the way out when renames are refused.
bool copyToNewFile(const QString& source, const QString& target, QString* error)
{
    const RegularFileRead read = readRegularFile(source, noByteCap);
    if (!read.bytes) {
        *error = readFailureText(read, noByteCap, source);
        return false;
    }
    const QByteArray native = QFile::encodeName(target);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = writeFailureText(errno, target);
        return false;
    }
    int failure = writeAll(fd, *read.bytes);
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(native.constData());
        *error = writeFailureText(failure, target);
        return false;
    }
    return true;
}

double roundedToCents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

} // namespace

Store::Store(const QString& folder, QObject* parent) : QObject(parent)
{
    m_folder = folder.isEmpty() ? defaultFolder() : folder;
    m_url = QDir(m_folder).filePath(planningFileName);
    load();
}

QString Store::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/KorvanelCalendar"_s;
}

void Store::load()
{
    m_clients = seedClients();
    m_revenueHistory = seedRevenueHistory();

    QString failure;
    if (!QDir().mkpath(m_folder)) {
        failure = u"le dossier %1 ne peut pas être créé."_s.arg(QDir::toNativeSeparators(m_folder));
    } else {
        if (!QFileInfo::exists(m_url))
            return;
        // With the spare capacity the planning reader parses in.
        const RegularFileRead read = readRegularFile(m_url, noByteCap, jsonReadingPadding);
        if (!read.bytes) {
            failure = readFailureText(read, noByteCap, m_url);
        } else {
            if (auto archive = Archive::fromJson(*read.bytes, &failure)) {
                m_people = std::move(archive->people);
                m_missions = std::move(archive->missions);
                if (archive->clients)
                    m_clients = std::move(*archive->clients);
                else
                    m_seededClients = true;
                if (archive->revenueHistory)
                    m_revenueHistory = std::move(*archive->revenueHistory);
                else
                    m_seededClients = true;
                if (archive->expenses)
                    m_expenses = std::move(*archive->expenses);
                else
                    m_seededClients = true;
                if (archive->invoices)
                    m_invoices = std::move(*archive->invoices);
                failure.clear();
            }
        }
    }

    if (!failure.isEmpty()) {
        QString message = u"Impossible de lire la sauvegarde : "_s + failure;
        const QString recoveryName =
            freeRecoveryName(QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd'T'HH-mm-ss'Z'"_s));
        if (QFileInfo::exists(m_url) && moveFile(m_url, QDir(m_folder).filePath(recoveryName))) {
            message += u" Le fichier a été conservé sous "_s + recoveryName + u"."_s;
        } else if (QFileInfo::exists(m_url)) {
            // Never let a later save overwrite what could not be read.
            m_unreadableLeftInPlace = true;
        }
        m_error = message;
        return;
    }

    if (m_seededClients && !m_error)
        save();
}

// Tries the plain name, then the suffixes -2, -3 and so on until one is free, so two failures
// within the same second get different names.
QString Store::freeRecoveryName(const QString& stamp) const
{
    const QDir dir(m_folder);
    const QString base = u"planning-illisible-"_s + stamp;
    QString name = base + u".json"_s;
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + u"-%1.json"_s.arg(n);
    return name;
}

bool Store::preserveUnreadableFile()
{
    if (!m_unreadableLeftInPlace)
        return true;
    if (!QFileInfo::exists(m_url)) {
        m_unreadableLeftInPlace = false;
        return true;
    }
    const QString name = freeRecoveryName(QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd'T'HH-mm-ss'Z'"_s));
    QString failure;
    const QString target = QDir(m_folder).filePath(name);
    if (moveFile(m_url, target) || copyToNewFile(m_url, target, &failure)) {
        m_unreadableLeftInPlace = false;
        return true;
    }
    setError(savePrefix + u"le fichier illisible n’a pas pu être mis de côté ("_s + failure + u")."_s);
    return false;
}

QString Store::backupPath() const
{
    return QDir(m_folder).filePath(backupFileName);
}

bool Store::save()
{
    if (!preserveUnreadableFile())
        return false;

    if (QFileInfo::exists(m_url)) {
        // A failed backup does not stop the save.
        QString ignored;
        keepAsBackup(m_url, backupPath(), &ignored);
    }

    Archive archive;
    archive.people = m_people;
    archive.missions = m_missions;
    archive.clients = m_clients;
    archive.revenueHistory = m_revenueHistory;
    archive.expenses = m_expenses;
    archive.invoices = m_invoices;
    QString failure;
    const auto bytes = archive.toJson(&failure);
    if (!bytes) {
        setError(savePrefix + failure);
        return false;
    }

    if (const std::optional<FileWriteFailure> written = writeFileAtomically(m_url, *bytes)) {
        setError(savePrefix + writeFailureText(written->systemError, written->path));
        return false;
    }
    return true;
}

// Like the other list setters, this replaces the list and emits its signal but does not save.
void Store::setPeople(const QList<Person>& people)
{
    m_people = people;
    emit peopleChanged();
}

void Store::setMissions(const QList<Mission>& missions)
{
    m_missions = missions;
    emit missionsChanged();
}

void Store::setClients(const QList<Client>& clients)
{
    m_clients = clients;
    emit clientsChanged();
}

void Store::setRevenueHistory(const QList<YearRevenue>& revenueHistory)
{
    m_revenueHistory = revenueHistory;
    emit revenueHistoryChanged();
}

void Store::setExpenses(const QList<Expense>& expenses)
{
    m_expenses = expenses;
    emit expensesChanged();
}

void Store::setInvoices(const QList<TiimeInvoice>& invoices)
{
    m_invoices = invoices;
    emit invoicesChanged();
}

void Store::setError(const std::optional<QString>& error)
{
    m_error = error;
    emit errorChanged();
}

// Applies the change in place and emits only after it is complete. An unknown id returns false
// without a signal, and saving is left to the caller.
bool Store::editPerson(const QUuid& id, const std::function<void(Person&)>& change)
{
    for (Person& person : m_people) {
        if (person.id == id) {
            change(person);
            emit peopleChanged();
            return true;
        }
    }
    return false;
}

// The pointer leads into m_people, so it must not be kept across a change to that list; an unknown
// id gives nullptr.
const Person* Store::person(const QUuid& id) const
{
    for (const Person& person : m_people) {
        if (person.id == id)
            return &person;
    }
    return nullptr;
}

bool Store::upsertPerson(const Person& person)
{
    if (!editPerson(person.id, [&person](Person& stored) { stored = person; })) {
        m_people.append(person);
        emit peopleChanged();
    }
    return save();
}

// A known id is replaced at its position, so the order of missions stays stable; a new one goes to
// the end.
bool Store::upsertMission(const Mission& mission)
{
    bool found = false;
    for (Mission& stored : m_missions) {
        if (stored.id == mission.id) {
            stored = mission;
            found = true;
            break;
        }
    }
    if (!found)
        m_missions.append(mission);
    emit missionsChanged();
    return save();
}

// Days refer to clients by name, not by id, so a renamed client has to be carried into them. No
// signal is emitted here: the caller emits peopleChanged.
void Store::renameProviders(const std::function<bool(const QString&)>& matchesOld, const QString& newName)
{
    for (Person& person : m_people) {
        if (!person.details)
            continue;
        for (DayDetails& details : *person.details) {
            if (matchesOld(details.provider))
                details.provider = newName;
        }
    }
}

bool Store::upsertClient(const Client& client)
{
    std::optional<QString> oldName;
    for (Client& stored : m_clients) {
        if (stored.id == client.id) {
            // The old name must be read before the record is overwritten; its presence also tells
            // that the client was already known.
            oldName = stored.name;
            stored = client;
            break;
        }
    }
    if (!oldName)
        m_clients.append(client);
    emit clientsChanged();
    // A new client or an unchanged name leaves the days alone, and peopleChanged is not emitted.
    if (oldName && !textEquals(*oldName, client.name)) {
        const QString old = *oldName;
        renameProviders([&old](const QString& provider) { return textEquals(provider, old); }, client.name);
        emit peopleChanged();
    }
    return save();
}

namespace {

// The records without those of one id, the others in their order.
template <typename Record>
QList<Record> withoutID(const QList<Record>& records, const QUuid& id)
{
    QList<Record> kept;
    for (const Record& record : records) {
        if (record.id != id)
            kept.append(record);
    }
    return kept;
}

} // namespace

bool Store::deletePerson(const QUuid& id)
{
    // The id is also removed from the crews, which would otherwise keep pointing to a person who
    // no longer exists. Both lists are published before the single save.
    QList<Mission> missions = m_missions;
    for (Mission& mission : missions)
        mission.crew.removeAll(id);
    setPeople(withoutID(m_people, id));
    setMissions(missions);
    return save();
}

// Days that name the deleted client as provider keep that name.
bool Store::deleteClient(const QUuid& id)
{
    setClients(withoutID(m_clients, id));
    return save();
}

bool Store::deleteMission(const QUuid& id)
{
    setMissions(withoutID(m_missions, id));
    return save();
}

void Store::applyClientMerge(const ClientMerge& merge)
{
    m_clients = merge.clients;
    emit clientsChanged();
    for (const ClientRename& rename : merge.renames) {
        const QString old = foldedTrimmed(rename.oldName);
        renameProviders([&old](const QString& provider) { return foldedTrimmed(provider) == old; }, rename.newName);
    }
    // Published once for all the renames, not once for each.
    if (!merge.renames.isEmpty())
        emit peopleChanged();
    save();
}

void Store::mergeInvoices(const QList<TiimeInvoice>& incoming)
{
    for (const TiimeInvoice& invoice : incoming) {
        bool replaced = false;
        if (!invoice.number.isEmpty()) {
            for (TiimeInvoice& stored : m_invoices) {
                if (textEquals(stored.number, invoice.number) && clientNamesMatch(stored.client, invoice.client)) {
                    stored = invoice;
                    replaced = true;
                    break;
                }
            }
        }
        if (replaced)
            continue;
        const bool known = std::any_of(m_invoices.cbegin(), m_invoices.cend(), [&invoice](const TiimeInvoice& stored) {
            return textEquals(stored.id, invoice.id);
        });
        if (!known)
            m_invoices.append(invoice);
    }
    emit invoicesChanged();
    save();
}

// Runs as one edit, so peopleChanged is emitted once for all matches, and the file is saved only
// if the person exists.
void Store::applyInvoiceMatches(const QList<InvoiceMatch>& matches, const QUuid& personID)
{
    const bool found = editPerson(personID, [&matches](Person& person) {
        if (!person.details)
            return;
        QMap<QString, DayDetails>& details = *person.details;
        for (const InvoiceMatch& match : matches) {
            const qsizetype n = match.dayKeys.size();
            if (match.fillAmounts && n >= 1) {
                // The last day takes the rounding remainder so that the amounts add up to the
                // total: 100 over 3 days gives 33.33, 33.33 and 100 - 66.66 = 33.34.
                const double ht = match.invoice.ht;
                const double share = roundedToCents(ht / double(n));
                const double last = roundedToCents(ht - share * double(n - 1));
                // A non-finite amount could never be saved again.
                for (qsizetype i = 0; std::isfinite(share) && std::isfinite(last) && i < n; ++i) {
                    const auto it = details.find(match.dayKeys.at(i));
                    if (it != details.end())
                        it->amount = i == n - 1 ? last : share;
                }
            }
            // A status only moves forward: a paid day stays paid when the match says invoiced. An
            // absent status ranks as 0, so a match of toInvoice leaves it absent.
            for (const QString& key : match.dayKeys) {
                const auto it = details.find(key);
                if (it != details.end() && payStatusRank(match.status) > payStatusRank(it->payStatus))
                    it->payStatus = match.status;
            }
        }
    });
    if (found)
        save();
}

// Both the first and the last day of a mission count as booked. `excluding` leaves one mission
// out, for example to test a mission's crew against the others.
bool Store::isBooked(const QUuid& personID, const QDate& day, const std::optional<QUuid>& excluding) const
{
    const QString key = dateKey(day);
    for (const Mission& mission : m_missions) {
        if (excluding && mission.id == *excluding)
            continue;
        // The keys are compared as text, which relies on their text order being the calendar
        // order.
        if (mission.crew.contains(personID) && dateKey(mission.start) <= key && key <= dateKey(mission.end))
            return true;
    }
    return false;
}

bool Store::isBooked(const QUuid& personID, const QDateTime& instant, const std::optional<QUuid>& excluding) const
{
    return isBooked(personID, instant.toLocalTime().date(), excluding);
}

QString Store::planningCSV(const QList<QDate>& days) const
{
    // Quotes inside a cell are doubled and the cell is wrapped in quotes, so a semicolon or line
    // break in a name does not split it: a"b becomes "a""b".
    auto quoted = [](const QString& cell) {
        QString escaped = cell;
        escaped.replace(u'"', u"\"\""_s);
        return u'"' + escaped + u'"';
    };
    QStringList keys;
    keys.reserve(days.size());
    for (const QDate& day : days)
        keys.append(dateKey(day));

    QStringList rows;
    QStringList header{quoted(u"Nom"_s), quoted(u"Métier"_s)};
    for (const QString& key : keys)
        header.append(quoted(key));
    rows.append(header.join(u';'));

    for (const Person& person : m_people) {
        QStringList cells{quoted(person.name), quoted(person.role)};
        for (qsizetype i = 0; i < days.size(); ++i) {
            QString state;
            // A mission takes precedence over the stored availability, which is consulted only for
            // days without one.
            if (isBooked(person.id, days.at(i))) {
                state = u"En mission"_s;
            } else {
                const auto it = person.days.constFind(keys.at(i));
                state = it == person.days.constEnd() ? u"Non renseigné"_s : availabilityText(it.value());
            }
            cells.append(quoted(state));
        }
        rows.append(cells.join(u';'));
    }
    // The leading U+FEFF becomes a byte order mark once encoded, letting spreadsheet programs
    // recognise Unicode text. Rows are separated by CRLF, with none after the last.
    return QChar(0xFEFF) + rows.join(u"\r\n"_s);
}

QString Store::planningCSV(const QList<QDateTime>& days) const
{
    QList<QDate> dates;
    dates.reserve(days.size());
    // Each instant counts for its local calendar day, as in isBooked; two instants of the same day
    // give two columns.
    for (const QDateTime& day : days)
        dates.append(day.toLocalTime().date());
    return planningCSV(dates);
}
