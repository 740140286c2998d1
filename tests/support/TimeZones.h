#pragma once

// The date tests run under two time zones: UTC, and São Paulo, whose clocks
// jumped at midnight in some years (4 November 2018 had no 00:00).

#include <QByteArray>
#include <QList>
#include <QTimeZone>

#include <ctime>

inline const QList<QByteArray>& testTimeZones()
{
    static const QList<QByteArray> zones{"UTC", "America/Sao_Paulo"};
    return zones;
}

inline bool useTimeZone(const QByteArray& zone)
{
    if (!QTimeZone::isTimeZoneIdAvailable(zone))
        return false;
    qputenv("TZ", zone);
    tzset();
    return true;
}
