/*
 * Hands a message to the mail client by running a helper program, and reports one outcome per
 * call. compose() starts the process together with a timer: whichever comes first of exit, failed
 * start and timeout decides the outcome, and later events only clean up. Outcomes arrive through
 * the event loop, which must be running, and each process is a child of the service, so destroying
 * the service ends the pending calls. The variant without attachment opens a mailto: link through
 * the desktop instead.
 */
#include "platform/MailService.h"

#include <QDesktopServices>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace {

MailService* installed = nullptr;

QByteArray encodedAddress(const QString& address)
{
    // Only "@" is spared besides the unreserved characters: "a b@c" becomes "a%20b@c", and a comma
    // becomes "%2C", so it cannot split one recipient into two. The result is plain ASCII, which
    // makes the later fromLatin1() lossless.
    return QUrl::toPercentEncoding(address, "@");
}

QStringList usableRecipients(const QStringList& recipients)
{
    QStringList kept;
    for (const QString& recipient : recipients) {
        if (!recipient.isEmpty())
            kept.append(recipient);
    }
    return kept;
}

} // namespace

MailService::MailService(QString program, int window, QObject* parent)
    : QObject(parent), m_program(std::move(program)), m_window(window)
{}

MailService::~MailService() = default;

MailService& MailService::instance()
{
    static MailService system;
    return installed ? *installed : system;
}

void MailService::setInstance(MailService* service)
{
    installed = service;
}

QStringList MailService::composeArguments(const QStringList& recipients, const QString& subject, const QString& body,
                                          const QString& file)
{
    QStringList arguments{QStringLiteral("--utf8"),
                          QStringLiteral("--subject"),
                          subject,
                          QStringLiteral("--body"),
                          body,
                          QStringLiteral("--attach"),
                          file};
    for (const QString& recipient : usableRecipients(recipients))
        arguments.append(QStringLiteral("mailto:") + QString::fromLatin1(encodedAddress(recipient)));
    return arguments;
}

QUrl MailService::mailtoUrl(const QStringList& recipients, const QString& subject, const QString& body)
{
    QByteArray to;
    for (const QString& recipient : usableRecipients(recipients)) {
        if (!to.isEmpty())
            to += ',';
        to += encodedAddress(recipient);
    }
    // Line breaks of a mailto: body are CRLF.
    QString crlfBody = body;
    // Existing CRLF pairs are first reduced to LF, otherwise their LF would be expanded again and
    // leave a doubled CR.
    crlfBody.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray text =
        "mailto:" + to + "?subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(crlfBody);
    // The fields are already percent-encoded, so the text is parsed as an encoded URL; otherwise
    // their percent signs could be encoded a second time.
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

void MailService::compose(const QStringList& recipients, const QString& subject, const QString& body,
                          const QString& file, std::function<void(const MailOutcome&)> done)
{
    auto* process = new QProcess(this);
    // A client that xdg-email starts inherits these: nothing of ours to fill or block on.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    // Shared because the handlers below each hold a copy of `finish`, and all must see that the
    // callback has been used.
    auto pending = std::make_shared<std::function<void(const MailOutcome&)>>(std::move(done));
    auto finish = [pending](const MailOutcome& outcome) {
        // Empty once an outcome has been reported, or from the start when the caller passed no
        // callback.
        if (!*pending)
            return;
        // Taken out before the call: a callback that opens a dialog runs the event loop, where
        // another outcome may arrive and must find nothing left to call.
        const auto callback = std::move(*pending);
        *pending = nullptr;
        callback(outcome);
    };

    // A child of the process, so it disappears with it and cannot fire afterwards.
    auto* window = new QTimer(process);
    window->setSingleShot(true);
    // Still running: xdg-email waits for a client it started and would report
    // that client's exit, which says nothing about the message.
    connect(window, &QTimer::timeout, process, [finish] { finish(MailOutcome{}); });
    connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError error) {
        // A crash is also followed by finished(), which handles it. A failed start is not, so this
        // branch must report the outcome and delete the process itself.
        if (error != QProcess::FailedToStart)
            return;
        // Reported from inside start(): the caller hears of it after compose() returns.
        QTimer::singleShot(0, process, [process, finish] {
            finish(MailOutcome{MailOutcome::Kind::notStarted, 0});
            process->deleteLater();
        });
    });
    // Also reached by a program that exits after the timeout: `finish` then does nothing, but the
    // process still has to be deleted.
    connect(process, &QProcess::finished, process, [process, finish](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit)
            finish(MailOutcome{MailOutcome::Kind::crashed, exitCode});
        else if (exitCode != 0)
            finish(MailOutcome{MailOutcome::Kind::refused, exitCode});
        else
            finish(MailOutcome{});
        process->deleteLater();
    });
    window->start(m_window);
    process->start(m_program, composeArguments(recipients, subject, body, file));
}

void MailService::composeWithoutAttachment(const QStringList& recipients, const QString& subject, const QString& body)
{
    QDesktopServices::openUrl(mailtoUrl(recipients, subject, body));
}
