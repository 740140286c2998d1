#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLockFile;
class QWidget;

// One running instance per data folder. A later start on the same folder hands
// its request to the running one through a local socket in the runtime folder
// (named after the data folder) and exits; the lock file in the data folder
// stops a start that the socket cannot reach (another session on a shared
// home) before it reads or writes the planning.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        // This process holds the folder: it may load and save the planning.
        first,
        // The running instance took the request; this process has nothing to do.
        handedOver,
        // A live process holds the lock and did not answer: this one must not write.
        lockedElsewhere,
    };

    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // What to tell the user after claim() answered lockedElsewhere.
    QString lockedMessage() const;

    // For main(): nothing when this process goes on to open the planning;
    // otherwise the exit status, after telling the user why when the planning
    // is locked.
    std::optional<int> handOverOrClaim();

    // Later starts raise and activate `window` (minimised or not).
    void raiseOnRequest(QWidget* window);

    // The socket that the instance of this data folder listens on.
    static QString socketPath(const QString& dataFolder);
    QString lockPath() const;

signals:
    // A later start asked this instance to come to the front.
    void activationRequested();

private:
    bool handOver(int replyTimeoutMs);
    // `heldLock`: this process holds the lock file, so a socket file left there is a dead one.
    void listen(bool heldLock = true);
    void answer();

    QString m_dataFolder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
    qint64 m_holderPid = 0;
    QString m_holderHost;
};
