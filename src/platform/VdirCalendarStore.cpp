#include "platform/VdirCalendarStore.h"

#include "platform/VdirFolders.h"
#include "platform/VdirReading.h"
#include "platform/VdirWriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <map>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

using namespace vdir;

namespace {

// Both name entries in the user's saved settings, so renaming one forgets the folder or the answer
// stored under it.
const QString rootKey = QStringLiteral("calendar.root");
const QString accessKey = QStringLiteral("calendar.access");

// A new hidden file in the target's folder, which other programs' *.ics globs skip.
bool openBeside(QFile& file, const QFileInfo& target)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The same folder means the same file system, which the later rename needs. A target a.ics
        // gives a name such as .a.ics.k3f9.tmp.
        file.setFileName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
                         + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp"));
        // NewOnly refuses an existing file, so nothing is overwritten.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        // If the name is taken, another is tried; if no such file exists, the failure has another
        // cause, such as missing rights, and a new name would not help.
        if (!file.exists())
            return false;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------

struct VdirCalendarStore::Private
{
    // What an identifier handed out points at.
    struct Known
    {
        QString path;
        QString calendarId;
        // The event's series inside its file: its UID, and which of the series with that
        // UID (a file should hold only one).
        QByteArray uid;
        int ordinal = 0;
        QString key;              // occurrence key; empty for a single event
        CalendarEvent occurrence; // as fetched, to build a changed occurrence from
    };
    // A file with staged changes: the state it was read in, and what it will become.
    struct Pending
    {
        QString calendarId;
        // A new file must not exist yet at commit, and if its event is removed before then the
        // entry is simply dropped.
        bool isNew = false;
        // Compared with the file's content at commit; empty for a new file.
        QByteArray readBytes;
        ComponentPtr tree; // null = the file goes
    };

    QString root;
    QList<Folder> folders; // as last scanned
    // A file as last read; read again only when its size, time or inode changes. Its
    // text and what was read from it are kept only while it has events in the period last
    // fetched: for the others, the span of time its events cover is enough to pass them by.
    struct ReadFile
    {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        qint64 firstMs = std::numeric_limits<qint64>::min(); // the whole of time for a series
        qint64 lastMs = std::numeric_limits<qint64>::max();
        QByteArray bytes;
        std::shared_ptr<icalcomponent> tree;
        // A file without repeating series keeps, in place of its tree, its events as read
        // under the calendar identifier `eventsFor`, and where each of them is.
        std::optional<QList<std::pair<CalendarEvent, Known>>> events;
        QString eventsFor;
        bool overlaps(qint64 fromMs, qint64 toMs) const { return firstMs < toMs && lastMs > fromMs; }
    };
    QHash<QString, ReadFile> readFiles; // path → as last read
    QHash<QString, Known> known;        // identifier → where
    // A std::map can hold the move-only tree, and its entries do not move when others are added,
    // so pointers from pendingFor stay good until their own entry is erased.
    std::map<QString, Pending> pending; // path → staged state

    QString shownName(const QString& path) const { return QDir(root).relativeFilePath(path); }
    const QList<Folder>& scan()
    {
        folders = scanFolders(root);
        return folders;
    }
    std::optional<Folder> folder(const QString& calendarId);
    static std::optional<Folder> named(const QList<Folder>& all, const QString& calendarId);
    // The file at path, from the cache when it has not changed; null with *error set when
    // it does not read.
    // A file outside [fromMs, toMs) may come without its text and tree.
    // `status` is the file's status as just read, or null when not read yet.
    ReadFile* fileAt(const QString& path, qint64 fromMs, qint64 toMs, ZoneCache& zones, QString* error,
                     const struct stat* status = nullptr);
    bool readCalendar(const Folder& folder, const QDateTime& start, const QDateTime& end, QList<CalendarEvent>& out,
                      QString* error);
    bool readSeries(const Series& series, icalcomponent* root, const QString& baseId, const Known& where,
                    const QDateTime& start, const QDateTime& end, ZoneCache& zones, QList<CalendarEvent>& out,
                    QString* error);
    Pending* pendingFor(const Known& where, QString* error);
    // The staged file of the event and, in *series, its series there.
    Pending* stagedSeries(const Known& where, Series& series, QString* error);
    bool writeAll(QString* error);
    // Keeps a file just written as read, so that staging on it needs no fetch first.
    void remember(const QString& path, const QByteArray& bytes);
};

namespace {

// The instants the file's events lie between; the whole of time when one repeats or has
// no readable dates (its error then shows at each fetch).
std::pair<qint64, qint64> spanOf(icalcomponent* tree, ZoneCache& zones)
{
    constexpr std::pair<qint64, qint64> always{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    for (icalcomponent* c = icalcomponent_get_first_component(tree, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(tree, ICAL_VEVENT_COMPONENT)) {
        CalendarEvent event;
        if (isRecurringMaster(c) || !readSpan(c, tree, zones, event))
            return always;
        first = std::min(first, event.start.toMSecsSinceEpoch());
        last = std::max(last, event.end.toMSecsSinceEpoch());
    }
    return first <= last ? std::pair{first, last} : always;
}

// How old our own temporary file must be before a run takes it for a leftover.
constexpr time_t leftoverAgeSeconds = 60;

// Our own file being written, left behind by a run that was stopped: ".<name>.ics.<n>.tmp".
bool isOwnTemporary(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.ics\\.[0-9a-z]+\\.tmp$"));
    return pattern.match(name).hasMatch();
}

} // namespace

void VdirCalendarStore::Private::remember(const QString& path, const QByteArray& bytes)
{
    struct stat info
    {};
    ComponentPtr tree = parseCalendar(bytes);
    if (!tree || ::stat(QFile::encodeName(path).constData(), &info) != 0) {
        readFiles.remove(path);
        return;
    }
    ZoneCache zones;
    const auto [first, last] = spanOf(tree.get(), zones);
    ReadFile file;
    file.size = qint64(info.st_size);
    file.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    file.inode = quint64(info.st_ino);
    file.firstMs = first;
    file.lastMs = last;
    file.bytes = bytes;
    file.tree = std::shared_ptr<icalcomponent>(tree.release(), ComponentDeleter());
    readFiles.insert(path, std::move(file));
}

// Staging many events looks their calendar up many times: the last scan serves unless
// the calendar is not in it.
std::optional<Folder> VdirCalendarStore::Private::folder(const QString& calendarId)
{
    for (int pass = 0; pass < 2; ++pass) {
        if (auto found = named(pass == 0 ? folders : scan(), calendarId))
            return found;
    }
    return std::nullopt;
}

// The folder under that identifier or one of its aliases, named as asked.
std::optional<Folder> VdirCalendarStore::Private::named(const QList<Folder>& all, const QString& calendarId)
{
    for (const Folder& f : all) {
        if (f.info.identifier == calendarId || f.aliases.contains(calendarId)) {
            Folder copy = f;
            copy.info.identifier = calendarId;
            return copy;
        }
    }
    return std::nullopt;
}

bool VdirCalendarStore::Private::readSeries(const Series& series, icalcomponent* tree, const QString& baseId,
                                            const Known& where, const QDateTime& start, const QDateTime& end,
                                            ZoneCache& zones, QList<CalendarEvent>& out, QString* error)
{
    const auto keep = [&](CalendarEvent event, const QString& key) {
        event.identifier = key.isEmpty() ? baseId : baseId + QLatin1Char('#') + key;
        event.calendarId = where.calendarId;
        event.recurring = !key.isEmpty();
        Known k = where;
        k.key = key;
        k.occurrence = event;
        known.insert(event.identifier, k);
        out.append(event);
    };
    const QString name = shownName(where.path);
    switch (expandSeries(series, tree, start, end, recurrenceLimit, zones, keep)) {
    case SeriesFault::None:
        return true;
    case SeriesFault::NoValidDate:
        return fail(error, QStringLiteral("Le fichier %1 contient un événement sans date valide.").arg(quoted(name)));
    case SeriesFault::UnreadableRule:
        return fail(error, QStringLiteral("La règle de répétition du fichier %1 est illisible.").arg(quoted(name)));
    case SeriesFault::TooManyOccurrences:
        return fail(error, QStringLiteral("L’événement répété du fichier %1 a trop d’occurrences "
                                          "(plus de %2).")
                               .arg(quoted(name))
                               .arg(recurrenceLimit));
    }
    return false;
}

VdirCalendarStore::Private::ReadFile* VdirCalendarStore::Private::fileAt(const QString& path, qint64 fromMs,
                                                                         qint64 toMs, ZoneCache& zones, QString* error,
                                                                         const struct stat* status)
{
    struct stat info
    {};
    if (status)
        info = *status;
    const bool known = status || ::stat(QFile::encodeName(path).constData(), &info) == 0;
    const qint64 modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    const auto cached = readFiles.find(path);
    if (known && S_ISREG(info.st_mode) && cached != readFiles.end() && cached->size == qint64(info.st_size)
        && cached->modifiedNs == modifiedNs && cached->inode == quint64(info.st_ino)
        && (cached->tree || cached->events || !cached->overlaps(fromMs, toMs))) {
        if (!cached->overlaps(fromMs, toMs)) {
            cached->tree.reset();
            cached->events.reset();
            cached->bytes = QByteArray();
        }
        return &*cached;
    }
    if (cached != readFiles.end())
        readFiles.erase(cached);
    ReadFile file;
    file.size = qint64(info.st_size);
    file.modifiedNs = modifiedNs;
    file.inode = quint64(info.st_ino);
    if (!readFile(path, file.bytes, error, shownName(path)))
        return nullptr;
    file.tree = std::shared_ptr<icalcomponent>(parseCalendar(file.bytes).release(), ComponentDeleter());
    if (!file.tree) {
        fail(error, QStringLiteral("Le fichier %1 est incomplet ou mal formé.").arg(quoted(shownName(path))));
        return nullptr;
    }
    std::tie(file.firstMs, file.lastMs) = spanOf(file.tree.get(), zones);
    // A file changed while it was read is read again at the next fetch.
    if (file.bytes.size() != file.size)
        file.size = -1;
    if (!file.overlaps(fromMs, toMs)) {
        file.tree.reset();
        file.bytes = QByteArray();
    }
    return &*readFiles.insert(path, std::move(file));
}

bool VdirCalendarStore::Private::readCalendar(const Folder& folder, const QDateTime& start, const QDateTime& end,
                                              QList<CalendarEvent>& out, QString* error)
{
    const QFileInfo dir(folder.path);
    if (!dir.isDir() || !dir.isReadable() || !dir.isExecutable())
        return fail(error, QStringLiteral("Le dossier de l’agenda %1 est illisible.").arg(quoted(folder.info.title)));
    ZoneCache zones;
    // Names as the file system holds them: one that is no UTF-8 cannot be named back.
    const QByteArray encodedFolder = QFile::encodeName(folder.path);
    DIR* listing = ::opendir(encodedFolder.constData());
    if (!listing)
        return fail(error, QStringLiteral("Le dossier de l’agenda %1 est illisible.").arg(quoted(folder.info.title)));
    const auto closeListing = qScopeGuard([&] { ::closedir(listing); });
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray raw(entry->d_name);
        if (raw.startsWith('.')) {
            // Our own (or another program's) file being written; ours are left only by a
            // run that was stopped. A recent one may be another computer's commit under
            // way in a shared folder, which a commit's few seconds would not outlast.
            struct stat temporary
            {};
            if (folder.info.writable && isOwnTemporary(QString::fromLatin1(raw))
                && ::fstatat(::dirfd(listing), raw.constData(), &temporary, AT_SYMLINK_NOFOLLOW) == 0
                && ::time(nullptr) - temporary.st_mtime > leftoverAgeSeconds)
                ::unlinkat(::dirfd(listing), raw.constData(), 0);
            continue;
        }
        if (raw.endsWith(".ics") && entry->d_type != DT_DIR)
            names.append(raw);
    }
    std::sort(names.begin(), names.end());
    const qint64 fromMs = start.toMSecsSinceEpoch();
    const qint64 toMs = end.toMSecsSinceEpoch();
    for (const QByteArray& raw : std::as_const(names)) {
        // A name that is no UTF-8 cannot be named back: the run says so rather than
        // going without the file.
        const QString fileName = QFile::decodeName(raw);
        if (QFile::encodeName(fileName) != raw)
            return fail(error, QStringLiteral("Le nom du fichier %1 de l’agenda %2 n’est pas écrit en UTF-8 : "
                                              "renommez ce fichier pour que l’agenda soit lu en entier.")
                                   .arg(quoted(fromWindows1252(raw)), quoted(folder.info.title)));
        const QString path = folder.path + QLatin1Char('/') + fileName;
        struct stat info
        {};
        const bool statted = ::fstatat(::dirfd(listing), raw.constData(), &info, 0) == 0;
        if (statted && S_ISDIR(info.st_mode))
            continue;
        ReadFile* file = fileAt(path, fromMs, toMs, zones, error, statted ? &info : nullptr);
        if (!file)
            return false;
        if (!file->overlaps(fromMs, toMs))
            continue;
        if (file->events && file->eventsFor == folder.info.identifier) {
            for (const auto& [event, where] : std::as_const(*file->events)) {
                if (event.start < end && event.end > start) {
                    known.insert(event.identifier, where);
                    out.append(event);
                }
            }
            continue;
        }
        if (!file->tree)
            file->tree = std::shared_ptr<icalcomponent>(parseCalendar(file->bytes).release(), ComponentDeleter());
        if (!file->tree)
            return fail(error,
                        QStringLiteral("Le fichier %1 est incomplet ou mal formé.").arg(quoted(shownName(path))));
        icalcomponent* tree = file->tree.get();
        // Without a repeating series, the events do not depend on the period: read once,
        // whole, they serve every later fetch.
        const bool single = file->firstMs != std::numeric_limits<qint64>::min();
        const QDateTime readFrom = single ? QDateTime::fromMSecsSinceEpoch(file->firstMs - 1) : start;
        const QDateTime readTo = single ? QDateTime::fromMSecsSinceEpoch(file->lastMs + 1) : end;
        const qsizetype firstRead = out.size();
        const QString fileId = folder.info.identifier + QLatin1Char('/') + fileName;
        const QList<Series> all = seriesOf(tree);
        for (int i = 0; i < all.size(); ++i) {
            // Events of a file are told apart by UID, never by their place in the file, which
            // changes when one of them goes.
            const QByteArray& uid = all[i].uid;
            const int ordinal = int(
                std::count_if(all.cbegin(), all.cbegin() + i, [&](const Series& other) { return other.uid == uid; }));
            QString baseId = fileId;
            if (all.size() > 1) {
                baseId += QLatin1Char('%') + QString::fromLatin1(uid.toPercentEncoding());
                if (ordinal > 0)
                    baseId += QLatin1Char('~') + QString::number(ordinal);
            }
            Known where{path, folder.info.identifier, uid, ordinal, {}, {}};
            if (!readSeries(all[i], tree, baseId, where, readFrom, readTo, zones, out, error))
                return false;
        }
        if (!single)
            continue;
        QList<std::pair<CalendarEvent, Known>> read;
        for (qsizetype i = firstRead; i < out.size(); ++i)
            read.append({out.at(i), known.value(out.at(i).identifier)});
        // Only what lies in the period goes out.
        out.erase(std::remove_if(out.begin() + firstRead, out.end(),
                                 [&](const CalendarEvent& e) { return !(e.start < end && e.end > start); }),
                  out.end());
        file->events = std::move(read);
        file->eventsFor = folder.info.identifier;
        file->tree.reset();
    }
    return true;
}

VdirCalendarStore::Private::Pending* VdirCalendarStore::Private::pendingFor(const Known& where, QString* error)
{
    auto it = pending.find(where.path);
    if (it != pending.end()) {
        if (!it->second.tree) {
            fail(error, QStringLiteral("L’événement a déjà été supprimé."));
            return nullptr;
        }
        return &it->second;
    }
    const auto read = readFiles.constFind(where.path);
    // Parsed afresh from the bytes: libical's copy of a tree does not keep every value as written.
    ComponentPtr tree = read == readFiles.cend() || read->bytes.isEmpty() ? nullptr : parseCalendar(read->bytes);
    if (!tree) {
        fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
        return nullptr;
    }
    Pending p{where.calendarId, false, read->bytes, std::move(tree)};
    return &pending.emplace(where.path, std::move(p)).first->second;
}

VdirCalendarStore::Private::Pending* VdirCalendarStore::Private::stagedSeries(const Known& where, Series& series,
                                                                              QString* error)
{
    Pending* p = pendingFor(where, error);
    if (!p)
        return nullptr;
    int ordinal = 0;
    // The series are listed again because their component pointers belong to one tree, and the
    // change must be made in the staged one.
    for (const Series& s : seriesOf(p->tree.get())) {
        // The ordinal advances only on a matching UID, so ordinal 1 selects the second series with
        // that UID.
        if (s.uid == where.uid && ordinal++ == where.ordinal) {
            series = s;
            return p;
        }
    }
    fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
    return nullptr;
}

// ---------------------------------------------------------------------------------------

VdirCalendarStore::VdirCalendarStore(const QString& root) : d(std::make_unique<Private>())
{
    icalerror_set_errors_are_fatal(0);
    d->root = root;
    if (d->root.isEmpty())
        d->root = QSettings().value(rootKey).toString();
    if (d->root.isEmpty())
        d->root = defaultRoot();
    d->root = QDir::cleanPath(d->root);
}

VdirCalendarStore::~VdirCalendarStore() = default;

QString VdirCalendarStore::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/calendars");
}

QString VdirCalendarStore::root() const
{
    return d->root;
}

CalendarAccessStatus VdirCalendarStore::accessStatus() const
{
    const QVariant answer = QSettings().value(accessKey);
    if (!answer.isValid())
        return CalendarAccessStatus::NotDetermined;
    if (!answer.toBool())
        return CalendarAccessStatus::Denied;
    // A stored yes counts only while the folder can be listed. This is tested at every call, so
    // access can come and go with the folder while the program runs.
    const QFileInfo root(d->root);
    if (!root.isDir() || !root.isReadable() || !root.isExecutable())
        return CalendarAccessStatus::Denied;
    return CalendarAccessStatus::FullAccess;
}

void VdirCalendarStore::requestAccess(AccessCompletion completion)
{
    QString error;
    QSettings settings;
    if (!settings.value(accessKey).toBool() && hasAccessQuestion()) {
        const bool allowed =
            askUser(QStringLiteral("KorvanelCalendar souhaite accéder à vos agendas, dans le dossier « %1 », "
                                   "pour y lire et y écrire les journées des collaborateurs.")
                        .arg(QDir::toNativeSeparators(d->root)));
        settings.setValue(accessKey, allowed);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            error = QStringLiteral("La réponse n’a pas pu être enregistrée dans les préférences.");
    }
    const bool granted = error.isEmpty() && accessStatus() == CalendarAccessStatus::FullAccess;
    QTimer::singleShot(0, [completion = std::move(completion), granted, error] {
        if (completion)
            completion(granted, error);
    });
}

QString VdirCalendarStore::accessDeniedMessage() const
{
    return QStringLiteral("Accès refusé. Ajoutez votre compte Google au dossier des agendas de cet ordinateur "
                          "(« %1 », par exemple avec vdirsyncer), puis autorisez KorvanelCalendar à l’utiliser.")
        .arg(QDir::toNativeSeparators(d->root));
}

QList<CalendarInfo> VdirCalendarStore::calendars() const
{
    QList<CalendarInfo> result;
    if (accessStatus() != CalendarAccessStatus::FullAccess)
        return result;
    for (const Folder& f : d->scan())
        result.append(f.info);
    return result;
}

QString VdirCalendarStore::calendarIdentity(const QString& calendarId) const
{
    for (int pass = 0; pass < 2; ++pass) {
        for (const Folder& f : pass == 0 ? d->folders : d->scan()) {
            if (f.info.identifier == calendarId || f.aliases.contains(calendarId))
                return f.info.identifier;
        }
    }
    return calendarId;
}

std::optional<QList<CalendarEvent>> VdirCalendarStore::events(const QDateTime& start, const QDateTime& end,
                                                              const QStringList& calendarIds, QString* error)
{
    if (accessStatus() != CalendarAccessStatus::FullAccess) {
        fail(error, QStringLiteral("L’accès aux agendas n’est pas autorisé."));
        return std::nullopt;
    }
    if (!start.isValid() || !end.isValid()) {
        fail(error, QStringLiteral("La période demandée n’est pas valide."));
        return std::nullopt;
    }
    const QList<Folder>& folders = d->scan();
    QStringList ids = calendarIds;
    ids.removeDuplicates();
    QList<CalendarEvent> result;
    for (const QString& id : std::as_const(ids)) {
        const std::optional<Folder> folder = Private::named(folders, id);
        if (!folder) {
            fail(error, QStringLiteral("Le dossier de l’agenda %1 est introuvable.").arg(quoted(id)));
            return std::nullopt;
        }
        if (!d->readCalendar(*folder, start, end, result, error))
            return std::nullopt;
    }
    std::sort(result.begin(), result.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end < b.end;
        return a.identifier < b.identifier;
    });
    return result;
}

bool VdirCalendarStore::saveEvent(CalendarEvent& event, QString* error)
{
    if (!event.start.isValid() || !event.end.isValid() || event.end < event.start)
        return fail(error, QStringLiteral("Les dates de l’événement ne sont pas valides."));
    if (accessStatus() != CalendarAccessStatus::FullAccess)
        return fail(error, QStringLiteral("L’accès aux agendas n’est pas autorisé."));
    const std::optional<Folder> folder = d->folder(event.calendarId);
    if (!folder)
        return fail(error, QStringLiteral("Le dossier de l’agenda %1 est introuvable.").arg(quoted(event.calendarId)));
    if (!folder->info.writable)
        return fail(error, QStringLiteral("L’agenda %1 n’est pas modifiable.").arg(quoted(folder->info.title)));
    ZoneCache zones;

    if (event.identifier.isEmpty()) {
        // The file is named after a fresh UUID, never after anything read from a file.
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString fileName = uid + QStringLiteral(".ics");
        const QString path = folder->path + QLatin1Char('/') + fileName;
        ComponentPtr tree(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(tree.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(tree.get(), icalproperty_new_prodid("-//KorvanelCalendar//KorvanelCalendar//FR"));
        icalcomponent* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(vevent, icalproperty_new_uid(uid.toUtf8().constData()));
        icalcomponent_add_property(
            vevent, icalproperty_new_created(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
        icalcomponent_add_component(tree.get(), vevent);
        applyEvent(tree.get(), vevent, event, zones, true);
        event.identifier = event.calendarId + QLatin1Char('/') + fileName;
        event.recurring = false;
        d->pending.emplace(path, Private::Pending{event.calendarId, true, {}, std::move(tree)});
        d->known.insert(event.identifier, Private::Known{path, event.calendarId, uid.toUtf8(), 0, {}, event});
        return true;
    }

    const auto* where = knownForChange(d->known, event, error);
    if (!where)
        return false;
    const bool wasPending = d->pending.count(where->path) > 0;
    Series series;
    Private::Pending* p = d->stagedSeries(*where, series, error);
    if (!p)
        return false;
    icalcomponent* tree = p->tree.get();

    icalcomponent* target = nullptr;
    if (where->key.isEmpty()) {
        target = series.master;
    } else {
        for (icalcomponent* c : series.overrides) {
            if (overrideKey(series, c, tree, zones) == where->key)
                target = c;
        }
        if (!target && series.master) {
            // This occurrence is changed on its own: a copy of the series' event for it.
            target = addOccurrence(tree, series.master, where->key, where->occurrence);
        }
    }
    if (!target)
        return fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
    if (!applyEvent(tree, target, event, zones, false) && !wasPending)
        d->pending.erase(where->path); // nothing to write: the file stays as it is
    return true;
}

// Stages a removal. For a single event the whole series leaves the file; for one occurrence its
// override goes and an EXDATE is added to the series. A file left without items is staged to go
// too.
bool VdirCalendarStore::removeEvent(const CalendarEvent& event, QString* error)
{
    if (accessStatus() != CalendarAccessStatus::FullAccess)
        return fail(error, QStringLiteral("L’accès aux agendas n’est pas autorisé."));
    const auto where = d->known.constFind(event.identifier);
    if (where == d->known.cend())
        return fail(error, QStringLiteral("L’événement n’est plus dans l’agenda."));
    const std::optional<Folder> folder = d->folder(where->calendarId);
    if (!folder || !folder->info.writable)
        return fail(error, QStringLiteral("L’agenda %1 n’est pas modifiable.").arg(quoted(where->calendarId)));
    Series series;
    Private::Pending* p = d->stagedSeries(*where, series, error);
    if (!p)
        return false;
    icalcomponent* tree = p->tree.get();
    ZoneCache zones;

    if (where->key.isEmpty()) {
        if (series.master)
            removeComponent(tree, series.master);
        for (icalcomponent* c : series.overrides)
            removeComponent(tree, c);
    } else {
        for (icalcomponent* c : series.overrides) {
            if (overrideKey(series, c, tree, zones) == where->key)
                removeComponent(tree, c);
        }
        if (series.master) {
            // Needed even when an override was just removed, since the rule would otherwise bring
            // the original slot back.
            icalcomponent_add_property(series.master, timeProperty(ICAL_EXDATE_PROPERTY, timeOfKey(where->key), {}));
            stamp(series.master);
        }
    }
    // Copied first, because erasing the entry ends the iterator and what it points at.
    const QString path = where->path;
    d->known.erase(where);
    if (!hasItems(tree)) {
        // A new file has never reached the disk, so forgetting it is enough; an existing one keeps
        // its entry with a null tree, which writeAll takes as a deletion.
        if (p->isNew)
            d->pending.erase(path);
        else
            p->tree.reset();
    }
    return true;
}

bool VdirCalendarStore::Private::writeAll(QString* error)
{
    // 1. Nothing is written when any file changed since it was read.
    for (const auto& [path, p] : pending) {
        const QFileInfo info(path);
        if (p.isNew) {
            if (info.exists())
                return fail(error, QStringLiteral("Le fichier %1 existe déjà.").arg(quoted(shownName(path))));
            continue;
        }
        QByteArray now;
        if (!info.exists())
            return fail(error, QStringLiteral("Le fichier %1 a été supprimé par un autre programme depuis sa "
                                              "lecture.")
                                   .arg(quoted(shownName(path))));
        if (!readFile(path, now, error, shownName(path)))
            return false;
        if (now != p.readBytes)
            return fail(error, QStringLiteral("Le fichier %1 a été modifié par un autre programme depuis sa "
                                              "lecture.")
                                   .arg(quoted(shownName(path))));
    }

    // 2. Every new content goes to a file beside its target.
    struct Written
    {
        QString path;
        QString temporary;
        QByteArray bytes;
    };
    QList<Written> written;
    const auto dropTemporaries = [&] {
        for (const Written& w : std::as_const(written))
            QFile::remove(w.temporary);
    };
    for (const auto& [path, p] : pending) {
        if (!p.tree)
            continue;
        QFile file;
        const QByteArray bytes = serialise(p.tree.get());
        bool ok = openBeside(file, QFileInfo(path));
        if (ok)
            written.append({path, file.fileName(), bytes});
        ok = ok && file.write(bytes) == bytes.size() && file.flush();
        if (ok) {
            // A replaced file keeps its own mode bits exactly.
            struct stat info
            {};
            mode_t mode = 0644;
            if (!p.isNew && ::stat(QFile::encodeName(path).constData(), &info) == 0)
                mode = info.st_mode & 07777;
            ok = ::fchmod(file.handle(), mode) == 0;
        }
        file.close();
        if (!ok) {
            dropTemporaries();
            return fail(error, QStringLiteral("Le fichier %1 n’a pas pu être écrit.").arg(quoted(shownName(path))));
        }
    }

    // Every new content reaches the disk before any file is replaced: one flush of the
    // file system rather than one per file.
    QSet<QString> folders;
    for (const Written& w : std::as_const(written))
        folders.insert(QFileInfo(w.path).absolutePath());
    for (const QString& folder : std::as_const(folders)) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced) {
            dropTemporaries();
            return fail(error, QStringLiteral("Les fichiers de l’agenda n’ont pas pu être écrits sur le disque."));
        }
    }

    // 3. Then renamed into place, and removals last.
    for (int i = 0; i < written.size(); ++i) {
        const Written& w = written[i];
        if (std::rename(QFile::encodeName(w.temporary).constData(), QFile::encodeName(w.path).constData()) != 0) {
            for (int j = i; j < written.size(); ++j)
                QFile::remove(written[j].temporary);
            return fail(error,
                        QStringLiteral("Le fichier %1 n’a pas pu être remplacé.").arg(quoted(shownName(w.path))));
        }
        remember(w.path, w.bytes);
    }
    for (const auto& [path, p] : pending) {
        if (p.tree)
            continue;
        if (!QFile::remove(path))
            return fail(error, QStringLiteral("Le fichier %1 n’a pas pu être supprimé.").arg(quoted(shownName(path))));
        readFiles.remove(path);
    }
    return true;
}

bool VdirCalendarStore::commit(QString* error)
{
    // After a failure the staged changes are kept until reset drops them or a later commit
    // succeeds.
    if (!d->writeAll(error))
        return false;
    d->pending.clear();
    return true;
}

void VdirCalendarStore::reset()
{
    // The cache and the known identifiers stay, so events already fetched can be staged again from
    // the content as it was read.
    d->pending.clear();
}
