#pragma once

// Reading the calendar data of a vdir's .ics files with libical.

#include "platform/IcalEvents.h"

#include <QByteArray>
#include <QString>

namespace vdir {

using namespace ical;

constexpr qint64 maxEventFileSize = 16 * 1024 * 1024;

bool fail(QString* error, const QString& text);
QString quoted(const QString& name);

bool isItem(icalcomponent* c);
// Whether the calendar holds an event, a task or a journal entry.
bool hasItems(icalcomponent* root);

// Bytes that are no UTF-8 (older programs write Latin-1) are read as Windows-1252.
QString fromWindows1252(const QByteArray& bytes);
ComponentPtr parseCalendar(const QByteArray& bytes);
bool readFile(const QString& path, QByteArray& bytes, QString* error, const QString& shownName);

} // namespace vdir
