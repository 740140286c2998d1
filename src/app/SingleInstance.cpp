#include "app/SingleInstance.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const QByteArray raiseRequest = "raise\n"_ba;
const QByteArray raisedReply = "ok\n"_ba;

// How long a start waits for the running instance to answer, and how long it
// keeps trying when the lock shows an instance on this computer that may
// still be setting up its socket (two starts at the same moment; on a loaded
// machine building the first window takes seconds).
constexpr int replyTimeoutMs = 3000;
constexpr int startingInstanceWaitMs = 10000;

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent) : QObject(parent), m_dataFolder(dataFolder)
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    const QString canonical = info.canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    // Short enough for the length limit of socket addresses.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/korvanelcalendar-"_s
           + QString::fromLatin1(hash.toHex().left(24));
}

QString SingleInstance::lockPath() const
{
    return QDir(m_dataFolder).filePath(u"planning.lock"_s);
}

bool SingleInstance::handOver(int replyTimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(m_dataFolder));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(raiseRequest);
    if (!socket.waitForBytesWritten(1000))
        return false;
    const QDeadlineTimer deadline(replyTimeoutMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    return socket.readLine() == raisedReply;
}

SingleInstance::Claim SingleInstance::claim()
{
    if (handOver(replyTimeoutMs))
        return Claim::handedOver;

    QDir().mkpath(m_dataFolder);
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock is stale only when its process is known to be gone, never by age:
    // an instance on another computer may run for days.
    m_lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(startingInstanceWaitMs);
    for (;;) {
        if (m_lock->tryLock(0)) {
            listen();
            return Claim::first;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            // No lock can be made here (a read-only folder…): the planning still
            // opens, and its saves report what fails.
            m_lock.reset();
            listen(false);
            return Claim::first;
        }
        QString appName;
        // A lock that tells nothing yet is being written by an instance that is
        // starting at this moment (a double click): it is of this computer. One
        // that still tells nothing long after it was made was cut short (a power
        // cut as it was written) and holds nobody.
        const bool known = m_lock->getLockInfo(&m_holderPid, &m_holderHost, &appName);
        if (!known
            && QFileInfo(lockPath()).lastModified().msecsTo(QDateTime::currentDateTime()) > startingInstanceWaitMs
            && m_lock->removeStaleLockFile())
            continue;
        if (known && m_holderHost != QSysInfo::machineHostName())
            break;
        // An instance of this computer that is still starting answers shortly;
        // one that was killed meanwhile leaves a lock the next try takes over.
        if (handOver(replyTimeoutMs))
            return Claim::handedOver;
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    m_lock.reset();
    return Claim::lockedElsewhere;
}

void SingleInstance::listen(bool heldLock)
{
    const QString path = socketPath(m_dataFolder);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Left by an instance that was killed: the lock says no instance holds the
    // folder. Without the lock that is not known, and the socket may be that of
    // an instance that answered too slowly.
    if (heldLock)
        QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    m_server->listen(path);
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() != raiseRequest) {
                socket->disconnectFromServer();
                return;
            }
            if (m_window) {
                m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
                m_window->show();
                m_window->raise();
                m_window->activateWindow();
            }
            emit activationRequested();
            socket->write(raisedReply);
            socket->disconnectFromServer();
        });
    }
}

void SingleInstance::raiseOnRequest(QWidget* window)
{
    m_window = window;
}

QString SingleInstance::lockedMessage() const
{
    const QString folder = QDir::toNativeSeparators(m_dataFolder);
    if (m_holderHost.isEmpty() || m_holderHost == QSysInfo::machineHostName()) {
        return u"Le planning de « %1 » est déjà ouvert par KorvanelCalendar sur cet ordinateur (processus %2), "
               u"dans une autre session ou sans répondre. Fermez-le, puis ouvrez à nouveau KorvanelCalendar. "
               u"Rien n’a été lu ni enregistré ici."_s.arg(folder)
                   .arg(m_holderPid);
    }
    return u"Le planning de « %1 » est déjà ouvert par KorvanelCalendar sur l’ordinateur « %2 » "
           u"(processus %3). Fermez-le sur cet ordinateur, puis ouvrez à nouveau KorvanelCalendar. "
           u"Rien n’a été lu ni enregistré ici."_s.arg(folder, m_holderHost)
               .arg(m_holderPid);
}

std::optional<int> SingleInstance::handOverOrClaim()
{
    switch (claim()) {
    case Claim::first:
        return std::nullopt;
    case Claim::handedOver:
        return 0;
    case Claim::lockedElsewhere:
        break;
    }
    Dialogs::instance().inform(nullptr, u"Planning déjà ouvert"_s, lockedMessage());
    return 1;
}
