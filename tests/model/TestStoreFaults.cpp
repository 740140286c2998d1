#include "support/FileBytes.h"
#include "model/Store.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray complete = "{\"people\":[],\"missions\":[],\"clients\":[],\"revenueHistory\":[],\"expenses\":[],"
                            "\"invoices\":[]}"_ba;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A small tmpfs on `path` for the life of the object, when this process may mount.
class SmallDisk
{
public:
    SmallDisk(const QString& path, const char* options) : m_path(QFile::encodeName(path))
    {
        QDir().mkpath(path);
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    bool makeReadOnly() { return ::mount("tmpfs", m_path.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

enum class Fault { diskFull, readOnlyDisk, noPermission, folderInTheWay, fileInTheWay, tooLarge, otherCause };

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestStoreFaults : public QObject
{
    Q_OBJECT

private slots:
    void specialPlanningFileIsSetAside_data();
    void specialPlanningFileIsSetAside();
    void specialFileLeftInPlaceIsNeverWaitedOn();
    void saveFailureSaysWhatHappened_data();
    void saveFailureSaysWhatHappened();
    void settingAsideSaysWhatHappened_data();
    void settingAsideSaysWhatHappened();
};

void TestStoreFaults::specialPlanningFileIsSetAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("described");
    QTest::newRow("FIFO without writer") << u"fifo"_s << u"un tube nommé (FIFO)"_s;
    QTest::newRow("character device") << u"device"_s << u"un périphérique"_s;
    QTest::newRow("socket") << u"socket"_s << u"une socket"_s;
    QTest::newRow("folder") << u"folder"_s << u"un dossier"_s;
}

// Start-up never blocks on what is not a file: it is unreadable, set aside
// like any unreadable planning, and the next save writes a real file.
void TestStoreFaults::specialPlanningFileIsSetAside()
{
    QFETCH(QString, kind);
    QFETCH(QString, described);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"planning.json"_s);
    const QByteArray native = QFile::encodeName(path);
    int listening = -1;
    if (kind == u"fifo"_s) {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == u"device"_s) {
        if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no device nodes can be made here");
    } else if (kind == u"socket"_s) {
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        QCOMPARE(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::listen(listening, 1), 0);
    } else {
        QVERIFY(QDir().mkdir(path));
    }
    struct stat before = {};
    QCOMPARE(::stat(native.constData(), &before), 0);

    Store store(dir.path());
    QVERIFY(store.people().isEmpty());
    QVERIFY(store.error());
    const QStringList recovered =
        QDir(dir.path()).entryList({u"planning-illisible-*.json"_s}, QDir::AllEntries | QDir::System);
    QCOMPARE(recovered.size(), 1);
    QCOMPARE(*store.error(), u"Impossible de lire la sauvegarde : « %1 » n’est pas un fichier ordinaire mais %2. "
                             u"Le fichier a été conservé sous %3."_s.arg(path, described, recovered.first()));
    struct stat aside = {};
    QCOMPARE(::stat(QFile::encodeName(dir.filePath(recovered.first())).constData(), &aside), 0);
    QCOMPARE(aside.st_ino, before.st_ino);

    QVERIFY(store.save());
    QVERIFY(QFileInfo(path).isFile());
    if (listening >= 0)
        ::close(listening);
}

// Where the FIFO cannot be moved aside, saves still never open it.
void TestStoreFaults::specialFileLeftInPlaceIsNeverWaitedOn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"planning.json"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Root ignores permissions, not the append-only attribute.
    if (QProcess::execute(u"chattr"_s, {u"+a"_s, dir.path()}) != 0)
        QSKIP("renames cannot be forbidden on this system");
    auto cleanup = qScopeGuard([&] { QProcess::execute(u"chattr"_s, {u"-a"_s, dir.path()}); });

    Store store(dir.path());
    const QString described = u"«\u00A0%1\u00A0» n’est pas un fichier ordinaire mais un tube nommé (FIFO)."_s.arg(path);
    QCOMPARE(*store.error(), u"Impossible de lire la sauvegarde : "_s + described);
    QVERIFY(!store.save());
    QCOMPARE(*store.error(),
             u"La sauvegarde a échoué : le fichier illisible n’a pas pu être mis de côté ("_s + described + u")."_s);
    QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

void TestStoreFaults::saveFailureSaysWhatHappened_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("roleBytes");
    // {file} is the planning file, {folder} its folder.
    QTest::addColumn<QString>("expected");
    QTest::newRow("disk full") << Fault::diskFull << 400'000
                               << u"le disque est plein, « {file} » n’a pas pu être écrit."_s;
    QTest::newRow("read-only file system")
        << Fault::readOnlyDisk << 10 << u"« {file} » se trouve sur un disque en lecture seule."_s;
    QTest::newRow("read-only folder, another user")
        << Fault::noPermission << 10 << u"vous n’avez pas l’autorisation d’écrire dans « {folder} »."_s;
    QTest::newRow("folder in the way of the file")
        << Fault::folderInTheWay << 10 << u"un dossier porte déjà le nom du fichier « {file} »."_s;
    QTest::newRow("file in the way of the folder")
        << Fault::fileInTheWay << 10 << u"« {folder} » est un fichier, là où il faudrait un dossier."_s;
    QTest::newRow("file size limit") << Fault::tooLarge << 200'000
                                     << u"« {file} » dépasse la taille de fichier permise."_s;
    QTest::newRow("another cause keeps the system's text")
        << Fault::otherCause << 10 << QString::fromLocal8Bit(std::strerror(ENOENT)) + u" (« /absent-folder »)."_s;
}

// Each cause is made real on disk while the writer runs, the writer being
// another user or under a file size limit where the cause needs it.
void TestStoreFaults::saveFailureSaysWhatHappened()
{
    QFETCH(Fault, fault);
    QFETCH(int, roleBytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // Reachable by the other user of the permission case.
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString folder = dir.filePath(u"disk/KorvanelCalendar"_s);
    const QString planning = folder + u"/planning.json"_s;
    std::unique_ptr<SmallDisk> disk;
    if (fault == Fault::diskFull || fault == Fault::readOnlyDisk) {
        disk = std::make_unique<SmallDisk>(dir.filePath(u"disk"_s), "size=256k,mode=0755");
        if (!disk->mounted())
            QSKIP("no file system can be mounted here");
    }
    QVERIFY(QDir().mkpath(folder));
    if (fault == Fault::otherCause)
        QVERIFY(QFile::link(u"/absent-folder/planning.json"_s, planning));
    else
        writeFile(planning, complete);

    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (fault == Fault::noPermission) {
        // The file is the writer's own; only the folder refuses it. As root the
        // writer is nobody, for whom root's folder is not writable; as a user,
        // the writer is that user and the folder is made read-only.
        if (::geteuid() == 0) {
            QCOMPARE(::chown(QFile::encodeName(planning).constData(), 65534, 65534), 0);
            writer.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(3);
            });
        } else {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
    } else if (fault == Fault::tooLarge) {
        writer.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
        });
    }
    writer.start(QStringLiteral(STORE_SAVE_CHILD), {folder, QString::number(roleBytes)});
    QVERIFY(writer.waitForReadyRead(10000));
    QCOMPARE(writer.readLine(), "loaded\n"_ba);

    QString keptPlanning = planning;
    if (fault == Fault::readOnlyDisk) {
        QVERIFY(disk->makeReadOnly());
    } else if (fault == Fault::folderInTheWay) {
        keptPlanning = dir.filePath(u"kept.json"_s);
        QVERIFY(QFile::rename(planning, keptPlanning));
        QVERIFY(QDir().mkdir(planning));
    } else if (fault == Fault::fileInTheWay) {
        keptPlanning = dir.filePath(u"moved/planning.json"_s);
        QVERIFY(QDir().rename(folder, dir.filePath(u"moved"_s)));
        writeFile(folder, "not a folder");
    }
    writer.write("go\n");
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitCode(), 1);
    const QString message = QString::fromUtf8(writer.readAllStandardOutput()).trimmed();
    QCOMPARE(message,
             u"La sauvegarde a échoué : "_s + expected.replace(u"{file}"_s, planning).replace(u"{folder}"_s, folder));
    // The previous planning is whole, and nothing half-written is left beside it.
    if (fault != Fault::otherCause)
        QCOMPARE(fileBytes(keptPlanning), complete);
    if (fault != Fault::fileInTheWay)
        QCOMPARE(QDir(folder).entryList({u".planning.json.*"_s}, QDir::Files | QDir::Hidden), QStringList());
    // So that the temporary folder can be removed.
    if (fault == Fault::noPermission)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestStoreFaults::settingAsideSaysWhatHappened_data()
{
    QTest::addColumn<Fault>("fault");
    // {aside} is the name the unreadable planning was to be copied to.
    QTest::addColumn<QString>("expected");
    QTest::newRow("disk full") << Fault::diskFull << u"le disque est plein, « {aside} » n’a pas pu être écrit."_s;
    QTest::newRow("file size limit") << Fault::tooLarge << u"« {aside} » dépasse la taille de fichier permise."_s;
}

// An unreadable planning that cannot be moved aside is copied aside before a
// save; when the copy fails too, the cause is said like any failed write.
void TestStoreFaults::settingAsideSaysWhatHappened()
{
    QFETCH(Fault, fault);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"disk/KorvanelCalendar"_s);
    std::unique_ptr<SmallDisk> disk;
    if (fault == Fault::diskFull) {
        disk = std::make_unique<SmallDisk>(dir.filePath(u"disk"_s), "size=256k,mode=0755");
        if (!disk->mounted())
            QSKIP("no file system can be mounted here");
    }
    QVERIFY(QDir().mkpath(folder));
    // Larger than what is left on the small disk, and than the size limit.
    const QByteArray unreadable(160'000, 'x');
    const QString planning = folder + u"/planning.json"_s;
    writeFile(planning, unreadable);
    // Files can be made in the folder but not renamed or removed.
    if (QProcess::execute(u"chattr"_s, {u"+a"_s, folder}) != 0)
        QSKIP("renames cannot be forbidden on this system");
    auto cleanup = qScopeGuard([&] { QProcess::execute(u"chattr"_s, {u"-a"_s, folder}); });

    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (fault == Fault::tooLarge) {
        writer.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
        });
    }
    writer.start(QStringLiteral(STORE_SAVE_CHILD), {folder, u"10"_s});
    QVERIFY(writer.waitForReadyRead(10000));
    QCOMPARE(writer.readLine(), "loaded\n"_ba);
    writer.write("go\n");
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitCode(), 1);
    const QString message = QString::fromUtf8(writer.readAllStandardOutput()).trimmed();
    const QStringList around =
        (u"La sauvegarde a échoué : le fichier illisible n’a pas pu être mis de côté ("_s + expected + u")."_s)
            .split(u"{aside}"_s);
    QCOMPARE(around.size(), 2);
    const QRegularExpression shape(u"\\A"_s + QRegularExpression::escape(around[0] + folder + u"/planning-illisible-"_s)
                                   + u"[0-9T-]+Z\\.json"_s + QRegularExpression::escape(around[1]) + u"\\z"_s);
    QVERIFY2(shape.match(message).hasMatch(), qPrintable(message));
    QCOMPARE(fileBytes(planning), unreadable);
}

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "TestStoreFaults.moc"
