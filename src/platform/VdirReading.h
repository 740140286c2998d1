#pragma once

// Reading the calendar data of a vdir's .ics files with libical.

#include "platform/CalendarEvent.h"

#include <libical/ical.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <memory>

namespace vdir {

constexpr qint64 maxEventFileSize = 16 * 1024 * 1024;
inline const char* const busyStatusName = "X-MICROSOFT-CDO-BUSYSTATUS";

struct ComponentDeleter {
    void operator()(icalcomponent* c) const
    {
        if (c)
            icalcomponent_free(c);
    }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

bool fail(QString* error, const QString& text);
QString quoted(const QString& name);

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
bool isItem(icalcomponent* c);
// Whether the calendar holds an event, a task or a journal entry.
bool hasItems(icalcomponent* root);

// The VEVENTs of one UID: the master and the components that change single occurrences.
struct Series {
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

// Bytes that are no UTF-8 (older programs write Latin-1) are read as Windows-1252.
QString fromWindows1252(const QByteArray& bytes);
ComponentPtr parseCalendar(const QByteArray& bytes);
bool readFile(const QString& path, QByteArray& bytes, QString* error, const QString& shownName);

} // namespace vdir
