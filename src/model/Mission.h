#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// A production over a span of days with a crew of person ids. No equality.
struct Mission
{
    QUuid id = QUuid::createUuid();
    QString title;
    QString location;
    QDateTime start;
    QDateTime end;
    QList<QUuid> crew;
    QString notes;

    void writeJson(JsonWriter& writer) const;
};
