#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

struct Client
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString email;
    QString phone;
    QString notes;
    std::optional<double> dailyRate;
    std::optional<QByteArray> logo;
    std::optional<QString> tiimeName; // the name in the accounting service's exports

    bool operator==(const Client& other) const;

    void writeJson(JsonWriter& writer) const;
};

// The names a new store starts from (none), and the clients made of them.
QStringList seedClientNames();
QList<Client> seedClients();
