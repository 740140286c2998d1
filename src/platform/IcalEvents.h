#pragma once

// Reading events out of libical components: their fields, their times, and recurring
// series expanded into occurrences. Every calendar backend reads through these.

#include "platform/CalendarEvent.h"

#include <libical/ical.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>

namespace ical {

inline const char* const busyStatusName = "X-MICROSOFT-CDO-BUSYSTATUS";

struct ComponentDeleter
{
    void operator()(icalcomponent* c) const
    {
        if (c)
            icalcomponent_free(c);
    }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

icaltimetype icalDate(const QDate& date);
icaltimetype icalWallTime(const QDateTime& dt);
icaltimetype icalUtcTime(const QDateTime& dt);

QByteArray tzidOf(icalproperty* prop);
QDate dateOf(const icaltimetype& t);

// Time zones named in the files, looked up once per fetch.
class ZoneCache
{
public:
    const QTimeZone& zone(const QByteArray& tzid);

private:
    QHash<QByteArray, QTimeZone> m_zones;
};

// A DATE-TIME as a local instant: UTC, a named zone (system zone data first, then the
// file's VTIMEZONE), or floating wall-clock time.
QDateTime toLocal(icaltimetype t, const QByteArray& tzid, icalcomponent* root, ZoneCache& zones);
// How an occurrence is named: its day, or its UTC instant.
QString occurrenceKey(const QDateTime& start, bool allDay);

icalproperty* busyStatusProperty(icalcomponent* c);
// The fields of a VEVENT other than its times.
CalendarEvent describe(icalcomponent* c);
// Start, end and all-day of a VEVENT. An all-day event lasts at least one day; a timed
// event never ends before it starts.
bool readSpan(icalcomponent* c, icalcomponent* root, ZoneCache& zones, CalendarEvent& event);

bool isRecurringMaster(icalcomponent* c);

// The VEVENTs of one UID: the master and the components that change single occurrences.
struct Series
{
    QByteArray uid;
    icalcomponent* master = nullptr;
    QList<icalcomponent*> overrides;
};
QList<Series> seriesOf(icalcomponent* root);

// The key of a RECURRENCE-ID or EXDATE value; floating values take the series' zone.
QString keyOfTime(icalproperty* prop, icaltimetype t, const QByteArray& seriesTzid, bool allDaySeries,
                  icalcomponent* root, ZoneCache& zones);
// The key of the occurrence an overriding component replaces.
QString overrideKey(const Series& series, icalcomponent* c, icalcomponent* root, ZoneCache& zones);

enum class SeriesFault {
    None,
    NoValidDate,
    UnreadableRule,
    TooManyOccurrences, // more than the limit up to the end of the period
};
// Hands keep() every event of the series that overlaps [start, end): a single event
// with an empty key, or each occurrence (overrides included, exceptions left out) with
// its occurrence key. Nothing is handed on after a fault.
SeriesFault expandSeries(const Series& series, icalcomponent* root, const QDateTime& start, const QDateTime& end,
                         int limit, ZoneCache& zones, const std::function<void(CalendarEvent, const QString&)>& keep);

} // namespace ical
