#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include <optional>

class Branding;
class MailService;
class Store;
struct MailOutcome;
struct Person;

// What the mail client is given besides the image.
struct MailMessage
{
    QStringList recipients; // the default recipient trimmed, or none
    QString subject;
    QString body;
};

MailMessage mailMessage(const QString& personName, const QString& mailTo);

// Why the mail client did not take the image, in the user's words.
QString mailFailureReason(const MailOutcome& outcome);
// The message of a failed hand-off, naming the file the user can attach.
QString mailFailureText(const MailOutcome& outcome, const QString& path);

// Writes the PNG into a folder of its own (a message still open in the client
// keeps reading its file) and hands it to the mail client. A refusal later
// opens a message without attachment and sets the store's error. Returns the
// description of the failure when the file could not be written; nothing is
// handed over then. The completion holds the store, never a screen; once the
// mail client's answer is known, whatever it is, `finished` runs.
std::optional<QString> sendMail(Store& store, MailService& mail, const Branding& branding, const Person& person,
                                const QByteArray& png, std::function<void()> finished = {});
