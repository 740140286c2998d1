#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// One invoice imported from the accounting service's export, identified by `id`.
struct TiimeInvoice
{
    QString id;
    QString number;
    QDateTime date;
    QString title;
    QString client;
    double ht = 0;
    double ttc = 0;
    bool paid = false;

    // All eight fields.
    bool operator==(const TiimeInvoice& other) const;

    static std::optional<TiimeInvoice> fromJson(const QJsonValue& value, QString* error = nullptr);
    void writeJson(JsonWriter& writer) const;
};
