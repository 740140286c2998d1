#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// How a hand-off to the mail client ended.
struct MailOutcome
{
    enum class Kind {
        accepted,   // the client took the message (or is still busy with it)
        notStarted, // xdg-email could not be started
        refused,    // xdg-email exited with `exitCode` other than 0
        crashed,    // xdg-email died of a signal
    };
    Kind kind = Kind::accepted;
    int exitCode = 0;

    bool succeeded() const { return kind == Kind::accepted; }
};

// The user's default mail client, reached through xdg-email. One for the run;
// tests install their own with setInstance().
class MailService : public QObject
{
    Q_OBJECT

public:
    // `program` is looked up on PATH; an exit within `window` milliseconds
    // decides the outcome, a program still running then counts as accepted.
    explicit MailService(QString program = QStringLiteral("xdg-email"), int window = 5000, QObject* parent = nullptr);
    ~MailService() override;

    static MailService& instance();
    // Installs a service (not owned); nullptr goes back to the real one.
    static void setInstance(MailService* service);

    // Opens a new message with the file attached; empty recipients are left
    // out. `done` runs once, later, on this thread.
    virtual void compose(const QStringList& recipients, const QString& subject, const QString& body,
                         const QString& file, std::function<void(const MailOutcome&)> done);

    // A message without attachment through a mailto: link, for when compose()
    // failed: such a link cannot carry a file.
    virtual void composeWithoutAttachment(const QStringList& recipients, const QString& subject, const QString& body);

    // The arguments of xdg-email: each field its own argument, the recipient a
    // percent-encoded mailto: URL, so no text can become an option or an
    // attachment of its own.
    static QStringList composeArguments(const QStringList& recipients, const QString& subject, const QString& body,
                                        const QString& file);
    static QUrl mailtoUrl(const QStringList& recipients, const QString& subject, const QString& body);

private:
    QString m_program;
    int m_window;
};
