#include "planning/MailHandOff.h"

#include "branding/Branding.h"
#include "model/Person.h"
#include "model/Store.h"
#include "planning/ExportDocument.h"
#include "planning/ExportFileName.h"
#include "platform/MailService.h"
#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <cerrno>
#include <cstdlib>

namespace {

// A new folder for each hand-off inside the private temporary folder.
std::optional<QString> newHandOffFolder(QString* error)
{
    // `error` must point to a string; it is written only when no folder is returned.
    const std::optional<QString> parent = privateTempFolder();
    if (!parent) {
        *error = QStringLiteral("Le dossier temporaire n’a pas pu être créé.");
        return std::nullopt;
    }
    // mkdtemp replaces the six X in place with characters that make the name unique, so it needs a
    // writable buffer in the file system's encoding. The same buffer then holds the path that is
    // returned.
    QByteArray pattern = QFile::encodeName(*parent + QStringLiteral("/envoi-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) {
        *error = qt_error_string(errno);
        return std::nullopt;
    }
    return QFile::decodeName(pattern);
}

} // namespace

MailMessage mailMessage(const QString& personName, const QString& mailTo)
{
    MailMessage message;
    const QString recipient = mailTo.trimmed();
    if (!recipient.isEmpty())
        message.recipients.append(recipient);
    message.subject = QStringLiteral("UPDATE - Disponibilité ") + personName;
    message.body =
        QStringLiteral("Bonjour,\n\nVoici mes prochaines disponibilités.\n\n") + QStringLiteral("\nà bientôt,\n");
    return message;
}

QString mailFailureReason(const MailOutcome& outcome)
{
    switch (outcome.kind) {
    case MailOutcome::Kind::notStarted:
        return QStringLiteral("xdg-email est introuvable (paquet xdg-utils)");
    // The exit code matters only for a refusal. Codes without a text of their own leave both
    // switches and end at the general reason, as does a crash.
    case MailOutcome::Kind::refused:
        switch (outcome.exitCode) {
        case 1:
            return QStringLiteral("arguments refusés");
        case 2:
        case 5:
            return QStringLiteral("image illisible");
        case 3:
            return QStringLiteral("aucune messagerie par défaut");
        case 4:
            return QStringLiteral("la messagerie n’a pas pu s’ouvrir");
        default:
            break;
        }
        break;
    case MailOutcome::Kind::accepted:
    case MailOutcome::Kind::crashed:
        break;
    }
    return QStringLiteral("erreur inconnue");
}

QString mailFailureText(const MailOutcome& outcome, const QString& path)
{
    return QStringLiteral("La messagerie n’a pas accepté le placement de l’image dans le message (")
           + mailFailureReason(outcome)
           + QStringLiteral("). Elle n’est pas jointe au message : joignez-y le fichier « ") + path
           + QStringLiteral(" ».");
}

std::optional<QString> sendMail(Store& store, MailService& mail, const Branding& branding, const Person& person,
                                const QByteArray& png, std::function<void()> finished)
{
    const MailMessage message = mailMessage(person.name, branding.mailTo());
    QString error;
    const std::optional<QString> folder = newHandOffFolder(&error);
    if (!folder)
        return error;
    const QString path = *folder + QLatin1Char('/') + mailAttachmentName(person.name, branding.name());
    if (const std::optional<QString> writeError = ExportDocument(png).write(path))
        return writeError;

    QPointer<Store> heldStore(&store);
    QPointer<MailService> service(&mail);
    mail.compose(message.recipients, message.subject, message.body, path,
                 [heldStore, service, message, path, finished = std::move(finished)](const MailOutcome& outcome) {
                     if (!outcome.succeeded()) {
                         if (service)
                             service->composeWithoutAttachment(message.recipients, message.subject, message.body);
                         if (heldStore)
                             heldStore->setError(mailFailureText(outcome, path));
                     }
                     if (finished)
                         finished();
                 });
    return std::nullopt;
}
