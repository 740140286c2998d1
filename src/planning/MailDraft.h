#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

// A prepared message with its attachment. The planning screen keeps room for
// one; the hand-off passes its values directly and builds none.
struct MailDraft
{
    MailDraft(QStringList recipients, QString subject, QString body, QByteArray attachment, QString fileName)
        : id(QUuid::createUuid()), recipients(std::move(recipients)), subject(std::move(subject)),
          body(std::move(body)), attachment(std::move(attachment)), fileName(std::move(fileName))
    {
    }

    QUuid id;
    QStringList recipients;
    QString subject;
    QString body;
    QByteArray attachment;
    QString fileName;
};
