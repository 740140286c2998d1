/*
 * Exercises how Store loads, saves, backs up and recovers planning.json, using real temporary
 * folders and comparing bytes, names and inodes on disk. A typical test puts bytes in place with
 * writeFile, builds a Store, which loads during construction, then inspects both the object and
 * the folder. upsertPerson and upsertClient save at once, while setPeople and setClients change
 * memory and signal without writing. A second Store on the same folder shows what really reached
 * the disk. An error message outlives a later successful save, so the results of save() and
 * upsertPerson() are checked apart from error().
 */
#include "support/FileBytes.h"
#include "model/DayKeys.h"
#include "model/Store.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Valid but incomplete: clients, revenueHistory, expenses and invoices are absent. The day uses "À
// confirmer", which loads as tentative and is written back as "Option", so a rewrite shows in the
// bytes.
const QByteArray onlyPeopleAndMissions =
    "{\"people\":[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"name\":\"Léa\",\"role\":\"Cadreuse\","
    "\"email\":\"\",\"phone\":\"\",\"days\":{\"2025-03-07\":\"À confirmer\"}}],\"missions\":[]}";
// Well-formed JSON whose availability "Libre" is unknown to the loader. The failure therefore
// comes from decoding the values and not from the JSON parser.
const QByteArray unreadable =
    "{\"people\":[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"name\":\"Léa\",\"role\":\"\","
    "\"email\":\"\",\"phone\":\"\",\"days\":{\"2025-03-07\":\"Libre\"}}],\"missions\":[]}";

// The check macros return from this helper alone: a failure here marks the test as failed, but the
// calling test goes on. The file is flushed and closed when it leaves scope, before the caller
// builds its Store.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Reads the folder afresh on every call, so a list taken earlier does not follow later saves. The
// pattern accepts names with a number after the time stamp as well.
QStringList recoveryFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("planning-illisible-*.json")}, QDir::Files, QDir::Name);
}

// Gives the person one available day, so a save has an entry to encode under "days" as well as a
// name.
Person somebody(const QString& name)
{
    Person person;
    person.name = name;
    person.days.insert(QStringLiteral("2025-03-07"), Availability::available);
    return person;
}

// Stops renames inside a folder (root ignores permissions, not the append-only
// attribute); false when the system offers neither.
bool forbidRenames(const QString& folder, bool forbid)
{
    // Without the write bit, entries of the folder can be neither created, renamed nor removed.
    // Read and execute stay on so that the tests can still list the folder and open its files.
    if (geteuid() != 0)
        return QFile::setPermissions(folder, forbid ? QFile::ReadOwner | QFile::ExeOwner
                                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An append-only folder accepts new files but refuses to rename or remove existing ones, so a
    // save can get further here than in the branch above. execute() gives a negative value when
    // chattr cannot be started, which the comparison with 0 turns into false.
    return QProcess::execute(QStringLiteral("chattr"), {forbid ? "+a" : "-a", folder}) == 0;
}

// Follows symbolic links, as stat does, and reports on the file they name.
struct stat statusOf(const QString& path)
{
    // Zeroed first because the result of stat is not checked: for a missing path the link count
    // stays 0, and a comparison with 1 fails instead of reading leftover memory.
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

} // namespace

// Qt Test runs the private slots in declaration order and pairs a _data slot with its test by
// name, so the position of the _data slots has no effect.
class TestStorePersistence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartCreatesTheFolder();
    void defaultFolder();
    void incompleteFileIsRewrittenAtOnce();
    void fileWithoutInvoicesIsNotRewritten();
    void unreadableFileIsMovedAside_data();
    void unreadableFileReasonIsFrench_data();
    void unreadableFileReasonIsFrench();
    void unreadableFileIsMovedAside();
    void takenRecoveryNameGetsANumber();
    void unreadableFileThatCannotBeMovedSurvivesSaves();
    void folderThatCannotBeCreated();
    void saveKeepsThePreviousFile();
    void backupIsThePreviousFileItself();
    void backupIsACopyWhereNoMoreNamesAreAllowed();
    void symbolicallyLinkedPlanningKeepsItsBackup();
    void failedWriteKeepsThePreviousFile();
    void upsertPersonTellsHowItsSaveWent();
    void nonFiniteAmountFailsEverySave();
    void assignmentsSignalEvenWhenEqual();
};

void TestStorePersistence::initTestCase()
{
    // Paris is one or two hours ahead of UTC, so a recovery name stamped with local time would
    // miss the names occupied by takenRecoveryNameGetsANumber. tzset makes the C library take up
    // the new value.
    qputenv("TZ", "Europe/Paris");
    tzset();
}

void TestStorePersistence::firstStartCreatesTheFolder()
{
    QTemporaryDir dir;
    // Neither "a" nor "b" exists, so the folder has to be created together with its parents.
    const QString folder = dir.filePath(QStringLiteral("a/b/KorvanelCalendar"));
    Store store(folder);
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!store.error());
    QVERIFY(store.people().isEmpty() && store.clients().isEmpty() && store.invoices().isEmpty());
    QVERIFY(!store.seededClients());
    QCOMPARE(store.url(), folder + QStringLiteral("/planning.json"));
    // Building the Store makes the folder but no file. The save below is then the first one, with
    // no previous file to keep, which is why no backup appears.
    QVERIFY(!QFile::exists(store.url()));
    QVERIFY(store.save());
    QVERIFY(QFile::exists(store.url()));
    QVERIFY(!QFile::exists(store.backupPath()));
}

void TestStorePersistence::defaultFolder()
{
    QTemporaryDir home;
    // Has to be set before the Store is built, since the default folder is settled during
    // construction. It is removed again at the end; the other tests pass their folder explicitly.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    Store store;
    QCOMPARE(store.url(), home.filePath(QStringLiteral("KorvanelCalendar/planning.json")));
    QVERIFY(QFileInfo(home.filePath(QStringLiteral("KorvanelCalendar"))).isDir());
    qunsetenv("XDG_DATA_HOME");
}

// No save() is called here: the rewrite and the backup both have to come from the constructor.
void TestStorePersistence::incompleteFileIsRewrittenAtOnce()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("planning.json"), onlyPeopleAndMissions);
    Store store(dir.path());
    QVERIFY(!store.error());
    // The file has no "clients" member at all, which is what counts as seeding. An empty array, as
    // in fileWithoutInvoicesIsNotRewritten, does not.
    QVERIFY(store.seededClients());
    QCOMPARE(store.people().size(), 1);
    QCOMPARE(store.people().first().days.value("2025-03-07"), Availability::tentative);
    // The original bytes must survive the automatic rewrite, because it changes the contents
    // without the user asking.
    QCOMPARE(fileBytes(store.backupPath()), onlyPeopleAndMissions);
    const QJsonObject root = QJsonDocument::fromJson(fileBytes(store.url())).object();
    // The four members absent from the input must now be there as arrays, even when they hold
    // nothing.
    for (const char* key : {"people", "missions", "clients", "revenueHistory", "expenses", "invoices"})
        QVERIFY2(root.value(QLatin1StringView(key)).isArray(), key);
    QCOMPARE(root.value("people").toArray().first().toObject().value("days").toObject().value("2025-03-07").toString(),
             QStringLiteral("Option"));
}

void TestStorePersistence::fileWithoutInvoicesIsNotRewritten()
{
    QTemporaryDir dir;
    QByteArray bytes = onlyPeopleAndMissions;
    // Adds three of the four absent members and leaves out invoices, the one whose absence must
    // not trigger a rewrite. The old spelling "À confirmer" stays in the file too, so this
    // spelling alone is no reason to rewrite either.
    bytes.replace("\"missions\":[]", "\"missions\":[],\"clients\":[],\"revenueHistory\":[],\"expenses\":[]");
    writeFile(dir.filePath("planning.json"), bytes);
    Store store(dir.path());
    QVERIFY(!store.error());
    QVERIFY(!store.seededClients());
    QVERIFY(store.invoices().isEmpty());
    // Compares raw bytes, since a file that was loaded and written again could hold equal data in
    // another form.
    QCOMPARE(fileBytes(store.url()), bytes);
    QVERIFY(!QFile::exists(store.backupPath()));
}

void TestStorePersistence::unreadableFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("description");
    QTest::newRow("unknown availability") << unreadable << QStringLiteral("Disponibilité inconnue : Libre");
    QTest::newRow("not json") << QByteArray("{\"people\":") << QString();
    QTest::newRow("missing required member") << QByteArray("{\"people\":[]}") << QStringLiteral("missions");
    // The length is given because the literal contains zero bytes; without it the array would end
    // at the first one and lose the last two bytes.
    QTest::newRow("binary") << QByteArray("\x89PNG\0\0", 6) << QString();
}

void TestStorePersistence::unreadableFileIsMovedAside()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, description);
    QTemporaryDir dir;
    writeFile(dir.filePath("planning.json"), contents);
    Store store(dir.path());
    QVERIFY(store.people().isEmpty());
    QVERIFY(!QFile::exists(store.url()));
    const QStringList recovered = recoveryFiles(dir.path());
    QCOMPARE(recovered.size(), 1);
    // The time uses dashes where ISO 8601 has colons, and the final Z marks UTC. The anchors also
    // rule out a number after the stamp, which belongs to names already taken.
    QVERIFY(QRegularExpression(QStringLiteral("^planning-illisible-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\dZ\\.json$"))
                .match(recovered.first())
                .hasMatch());
    QCOMPARE(fileBytes(dir.filePath(recovered.first())), contents);
    QVERIFY(store.error());
    const QString message = *store.error();
    QVERIFY2(message.startsWith(QStringLiteral("Impossible de lire la sauvegarde : ")), qPrintable(message));
    QVERIFY2(message.contains(description), qPrintable(message));
    // The alert has to name the file actually created, so that the user can find it.
    QVERIFY(message.endsWith(QStringLiteral(" Le fichier a été conservé sous ") + recovered.first() + QStringLiteral(".")));
    // Nothing of it is applied, and nothing is written at start.
    QVERIFY(!QFile::exists(store.backupPath()));
}

void TestStorePersistence::unreadableFileReasonIsFrench_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    // The truncated rows differ in where the input stops: inside an object or after a name the
    // structure is at fault, inside a string the text is.
    QTest::newRow("cut in an object") << QByteArray("{\"people\": [ {\"name\": \"x\"") << QStringLiteral("structure mal formée");
    QTest::newRow("cut after a name") << QByteArray("{\"people\":") << QStringLiteral("structure mal formée");
    QTest::newRow("cut in a text") << QByteArray("{\"people\": [ {\"name\": \"x") << QStringLiteral("texte mal formé");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("il est vide");
    QTest::newRow("spaces only") << QByteArray("  \n ") << QStringLiteral("il est vide");
    // 0x89 is a UTF-8 continuation byte and cannot start a character, so the very first byte is
    // refused. The length keeps the two trailing zero bytes.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n\0\0", 10) << QStringLiteral("texte UTF-8 invalide");
    QTest::newRow("misspelt true") << QByteArray("{\"people\": tru}") << QStringLiteral("structure mal formée");
    // The syntax is correct, but 1e999 is beyond the largest double, about 1.8e308.
    QTest::newRow("number out of range") << QByteArray("{\"people\": 1e999}") << QStringLiteral("nombre mal formé ou hors limites");
    // JSON requires control characters inside a string to be escaped; here the byte 0x01 stands
    // there raw.
    QTest::newRow("control in a text") << QByteArray("{\"people\": \"a\x01\"}") << QStringLiteral("texte mal formé");
    QTest::newRow("text after the document") << QByteArray("{\"people\": [], \"missions\": []} }") << QStringLiteral("structure mal formée");
    QTest::newRow("missing comma") << QByteArray("{\"people\": [] \"missions\": []}") << QStringLiteral("structure mal formée");
    // Builds 5000 opening brackets with none closed. The parser has to come back with an error
    // instead of exhausting the stack through recursion.
    QTest::newRow("deep nesting") << QByteArray(5000, '[') << QStringLiteral("structure mal formée");
}

// The start-up alert gives the reason in French, never the parser's own words.
void TestStorePersistence::unreadableFileReasonIsFrench()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    writeFile(dir.filePath("planning.json"), contents);
    const Store store(dir.path());
    QVERIFY(store.error());
    QFETCH(QString, reason);
    const QString message = *store.error();
    // Compares the beginning, since the message goes on to say where the file was kept.
    QVERIFY2(message.startsWith(QStringLiteral("Impossible de lire la sauvegarde : le fichier n’est pas un document "
                                               "JSON valide (")
                                + reason + QStringLiteral(").")),
             qPrintable(message));
}

void TestStorePersistence::takenRecoveryNameGetsANumber()
{
    QTemporaryDir dir;
    // Occupy the names of the next few seconds.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList taken;
    // Takes the names for now, one and two seconds later, so the Store built below meets an
    // occupied name even if the clock ticks over in between.
    for (int s = 0; s < 3; ++s) {
        taken.append(QStringLiteral("planning-illisible-%1.json")
                         .arg(now.addSecs(s).toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss'Z'"))));
        writeFile(dir.filePath(taken.last()), "older");
    }
    writeFile(dir.filePath("planning.json"), unreadable);
    Store store(dir.path());
    const QStringList recovered = recoveryFiles(dir.path());
    // Three older files plus the newly moved one. With any older file overwritten, the count would
    // stay at three.
    QCOMPARE(recovered.size(), 4);
    for (const QString& name : taken)
        QCOMPARE(fileBytes(dir.filePath(name)), QByteArray("older"));
    // The number goes between the stamp and the extension and starts at 2, as in "...Z-2.json".
    const QStringList added = QStringList(recovered).filter(QRegularExpression(QStringLiteral("Z-2\\.json$")));
    QCOMPARE(added.size(), 1);
    QCOMPARE(fileBytes(dir.filePath(added.first())), unreadable);
    QVERIFY(store.error()->endsWith(QStringLiteral(" Le fichier a été conservé sous ") + added.first() + QStringLiteral(".")));
}

void TestStorePersistence::unreadableFileThatCannotBeMovedSurvivesSaves()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("planning.json"), unreadable);
    // Comes after writeFile, which needs a writable folder, and before the Store, whose
    // constructor tries the move.
    if (!forbidRenames(dir.path(), true))
        QSKIP("renames cannot be forbidden on this system");
    // Declared after dir, so it runs first on the way out and QTemporaryDir can then delete the
    // folder, even when a check fails halfway.
    auto cleanup = qScopeGuard([&] { forbidRenames(dir.path(), false); });

    Store store(dir.path());
    QVERIFY(store.error());
    // An exact comparison: as nothing was moved, the sentence naming a recovery file must be
    // absent.
    QCOMPARE(*store.error(), QStringLiteral("Impossible de lire la sauvegarde : Disponibilité inconnue : Libre"));
    QCOMPARE(fileBytes(store.url()), unreadable);

    store.upsertPerson(somebody(QStringLiteral("Ana")));
    // Whatever this save managed, the unreadable contents are still somewhere.
    QStringList holders;
    // The contents may still be under the original name or already under a recovery name, so both
    // places are searched.
    const QStringList candidates = recoveryFiles(dir.path()) << QStringLiteral("planning.json");
    for (const QString& name : candidates) {
        if (fileBytes(dir.filePath(name)) == unreadable)
            holders.append(name);
    }
    QVERIFY(!holders.isEmpty());

    QVERIFY(forbidRenames(dir.path(), false));
    // One save has to put the unreadable file aside. The second shows that it does not depend on
    // the backup, which is replaced by the previous planning on each successful save, and that no
    // second recovery file is made.
    QVERIFY(store.save());
    QVERIFY(store.save());
    const QStringList recovered = recoveryFiles(dir.path());
    QCOMPARE(recovered.size(), 1);
    QCOMPARE(fileBytes(dir.filePath(recovered.first())), unreadable);
    // The person was added while the folder was locked; reopening shows that memory kept the
    // change until a save could write it.
    Store reopened(dir.path());
    QVERIFY(!reopened.error());
    QCOMPARE(reopened.people().size(), 1);
    QCOMPARE(reopened.people().first().name, QStringLiteral("Ana"));
}

void TestStorePersistence::folderThatCannotBeCreated()
{
    QTemporaryDir dir;
    // A plain file stands where a parent folder is needed, so creation fails for root too, which
    // permissions would not achieve.
    writeFile(dir.filePath("file"), "x");
    Store store(dir.filePath("file/KorvanelCalendar"));
    QVERIFY(store.error());
    QVERIFY(store.error()->startsWith(QStringLiteral("Impossible de lire la sauvegarde : ")));
    // No file was there to move, so the message must not claim that one was kept.
    QVERIFY(!store.error()->contains(QStringLiteral("conservé")));
    QVERIFY(store.people().isEmpty());
    QVERIFY(!store.save());
    // A failed save replaces the load message; a successful one, as
    // failedWriteKeepsThePreviousFile shows, leaves the older message in place.
    QVERIFY(store.error()->startsWith(QStringLiteral("La sauvegarde a échoué : ")));
}

void TestStorePersistence::saveKeepsThePreviousFile()
{
    QTemporaryDir dir;
    Store store(dir.path());
    store.upsertPerson(somebody(QStringLiteral("Ana")));
    // Taken between the two upserts, because the second one turns this version into the backup.
    const QByteArray first = fileBytes(store.url());
    QVERIFY(!QFile::exists(store.backupPath()));
    store.upsertPerson(somebody(QStringLiteral("Bea")));
    QCOMPARE(fileBytes(store.backupPath()), first);
    const QByteArray second = fileBytes(store.url());
    QVERIFY(second != first);
    Store reopened(dir.path());
    QVERIFY(!reopened.error());
    QCOMPARE(reopened.people().size(), 2);
    QCOMPARE(reopened.people().at(1).name, QStringLiteral("Bea"));
    // Stray temporary files do not pile up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestStorePersistence::backupIsThePreviousFileItself()
{
    QTemporaryDir dir;
    Store store(dir.path());
    store.upsertPerson(somebody(QStringLiteral("Ana")));
    const QByteArray first = fileBytes(store.url());
    // The inode identifies the file whatever its name, which tells a backup that is the old file
    // from a copy with equal bytes.
    const ino_t firstFile = statusOf(store.url()).st_ino;
    // Saves that fail to encode still refresh the backup, and leave no extra name.
    Client broken;
    // JSON has no notation for NaN, so the save fails while encoding, before a new planning file
    // can exist.
    broken.dailyRate = std::nan("");
    store.setClients({broken});
    QVERIFY(!store.save());
    QVERIFY(!store.save());
    // Takes the unencodable client away; otherwise the upsert below would fail in the same way.
    store.setClients({});
    QVERIFY(store.upsertPerson(somebody(QStringLiteral("Bea"))));
    QCOMPARE(fileBytes(store.backupPath()), first);
    QCOMPARE(statusOf(store.backupPath()).st_ino, firstFile);
    // A new inode under the planning name means that the file was replaced as a whole and not
    // overwritten in place, which would have changed the backup with it.
    QVERIFY(statusOf(store.url()).st_ino != firstFile);
    // A count of 1 on both files proves that no further hard link was left behind, under a hidden
    // name or elsewhere.
    QCOMPARE(statusOf(store.backupPath()).st_nlink, nlink_t(1));
    QCOMPARE(statusOf(store.url()).st_nlink, nlink_t(1));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestStorePersistence::backupIsACopyWhereNoMoreNamesAreAllowed()
{
    QTemporaryDir dir;
    Store store(dir.path());
    store.upsertPerson(somebody(QStringLiteral("Ana")));
    const QByteArray first = fileBytes(store.url());
    // Give the planning file as many names as the file system allows.
    QVERIFY(QDir(dir.path()).mkdir("names"));
    const QByteArray planning = QFile::encodeName(store.url());
    // Hard links must stay on one file system, hence a subfolder of the same directory, which also
    // keeps them out of the file count below. EMLINK is the expected way out; ext4, for example,
    // stops at 65000 names, well under the cut-off.
    for (int i = 0;; ++i) {
        if (::link(planning.constData(), QFile::encodeName(dir.filePath("names/%1").arg(i)).constData()) != 0) {
            if (errno == EMLINK)
                break;
            QSKIP("this file system refuses hard links for another reason");
        }
        if (i > 200000)
            QSKIP("this file system has no small limit on names");
    }
    // The planning file can take no further name, so the backup cannot be made by linking to it,
    // and the save still has to succeed.
    QVERIFY(store.upsertPerson(somebody(QStringLiteral("Bea"))));
    QVERIFY(!store.error());
    QCOMPARE(fileBytes(store.backupPath()), first);
    // The old file has thousands of names, so a count of 1 shows the backup to be a separate copy.
    QCOMPARE(statusOf(store.backupPath()).st_nlink, nlink_t(1));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    Store reopened(dir.path());
    QCOMPARE(reopened.people().size(), 2);
}

void TestStorePersistence::symbolicallyLinkedPlanningKeepsItsBackup()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("elsewhere") && QDir(dir.path()).mkpath("data"));
    // Creates a symbolic link at the second path. Its target does not exist yet, which such a link
    // allows; writeFile supplies it next.
    QVERIFY(QFile::link(dir.filePath("elsewhere/planning.json"), dir.filePath("data/planning.json")));
    writeFile(dir.filePath("elsewhere/planning.json"), onlyPeopleAndMissions);
    // The file is incomplete, so it is already rewritten here, through the link. The upsert below
    // is the second write.
    Store store(dir.filePath("data"));
    QVERIFY(!store.error());
    QVERIFY(store.upsertPerson(somebody(QStringLiteral("Ana"))));
    // The link is kept and the file it names holds the planning.
    QVERIFY(QFileInfo(store.url()).isSymLink());
    QVERIFY(fileBytes(dir.filePath("elsewhere/planning.json")).contains("Ana"));
    const QByteArray backup = fileBytes(store.backupPath());
    // The backup is the version rewritten at load: it has the empty clients array the original
    // lacked, but not yet the person added afterwards.
    QVERIFY(backup.contains("\"clients\":[]") && !backup.contains("Ana"));
}

void TestStorePersistence::failedWriteKeepsThePreviousFile()
{
    QTemporaryDir dir;
    Store store(dir.path());
    store.upsertPerson(somebody(QStringLiteral("Ana")));
    const QByteArray saved = fileBytes(store.url());
    // A folder in the way of the planning file makes the atomic replace fail.
    QVERIFY(QFile::rename(store.url(), dir.filePath("kept.json")));
    QVERIFY(QDir(dir.path()).mkdir("planning.json"));
    // Created after the first upsert, so it counts signals from the failing save alone.
    QSignalSpy errors(&store, &Store::errorChanged);
    QVERIFY(!store.save());
    QCOMPARE(errors.size(), 1);
    QVERIFY(store.error()->startsWith(QStringLiteral("La sauvegarde a échoué : ")));
    const QString firstFailure = *store.error();
    QVERIFY(QDir(dir.path()).rmdir("planning.json"));
    QVERIFY(QFile::rename(dir.filePath("kept.json"), store.url()));
    QVERIFY(store.save());
    // A success does not clear the earlier message; that takes clearError().
    QCOMPARE(*store.error(), firstFailure);
    QCOMPARE(fileBytes(store.backupPath()), saved);
}

void TestStorePersistence::upsertPersonTellsHowItsSaveWent()
{
    QTemporaryDir dir;
    Store store(dir.path());
    // Made after the Store has loaded, so the load is not affected and the folder blocks just the
    // save.
    QVERIFY(QDir(dir.path()).mkdir("planning.json"));
    QVERIFY(!store.upsertPerson(somebody(QStringLiteral("Ana"))));
    // The person stays in memory although the save failed, which lets the next successful save
    // write both people.
    QCOMPARE(store.people().size(), 1);
    QVERIFY(store.error()->startsWith(QStringLiteral("La sauvegarde a échoué : ")));
    QVERIFY(QDir(dir.path()).rmdir("planning.json"));
    // The older message stays, but this save's own outcome is known.
    QVERIFY(store.upsertPerson(somebody(QStringLiteral("Bea"))));
    QVERIFY(store.error());
    Store reopened(dir.path());
    QCOMPARE(reopened.people().size(), 2);
}

void TestStorePersistence::nonFiniteAmountFailsEverySave()
{
    QTemporaryDir dir;
    Store store(dir.path());
    Client client;
    client.name = QStringLiteral("Studio");
    store.upsertClient(client);
    const QByteArray saved = fileBytes(store.url());
    client.dailyRate = std::nan("");
    // The same client with a new rate replaces the stored one, and the save this triggers fails on
    // the NaN.
    store.upsertClient(client);
    QVERIFY(store.error()->startsWith(QStringLiteral("La sauvegarde a échoué : ")));
    // Clears the message so that the check after save() proves a new report and not the leftover
    // of the upsert.
    store.clearError();
    QVERIFY(!store.save());
    QVERIFY(store.error());
    QCOMPARE(fileBytes(store.url()), saved);
    // The failed saves still made the current file the backup, so both hold the last good
    // contents.
    QCOMPARE(fileBytes(store.backupPath()), saved);
    client.dailyRate = 400;
    store.upsertClient(client);
    QVERIFY(store.save());
}

void TestStorePersistence::assignmentsSignalEvenWhenEqual()
{
    QTemporaryDir dir;
    Store store(dir.path());
    QSignalSpy people(&store, &Store::peopleChanged);
    QSignalSpy clients(&store, &Store::clientsChanged);
    // Assigns the value already held; each call must signal all the same, hence two signals for
    // two calls.
    store.setPeople(store.people());
    store.setPeople(store.people());
    store.setClients({});
    QCOMPARE(people.size(), 2);
    QCOMPARE(clients.size(), 1);
    // The setters leave the disk alone: no planning file exists after three assignments.
    QVERIFY(!QFile::exists(store.url()));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestStorePersistence)
#include "TestStorePersistence.moc"
