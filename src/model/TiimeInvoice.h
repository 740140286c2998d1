#pragma once

#include <QDateTime>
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

    void writeJson(JsonWriter& writer) const;
};
