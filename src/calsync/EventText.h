#pragma once

#include "calsync/CalendarSyncValue.h"
#include "platform/CalendarEvent.h"

#include <QDate>
#include <QString>
#include <QUuid>

#include <optional>

struct Person;

// The texts the synchronisation puts into a calendar event, and their reading back.
//
// Notes of an event written for a day: the day's own notes, then
//   "\n\n[KorvanelCalendar:<PERSON-ID>:<yyyy-MM-dd>]\nPayload: <Base64 of the value's JSON>"
// and nothing after the Base64 text.

// The opening of the marker, two line feeds included.
QString eventMarker();
// The person's id as events and preferences spell it: upper-case, hyphens, no braces.
QString uuidString(const QUuid& id);

// marker + id + ":" + day key + "]": the app's event of that person and day.
QString dayMarker(const QUuid& personID, const QDate& day);
// marker + id + ":": the app's events of that person, whatever their day.
QString collaboratorMarker(const QUuid& personID);

// Whether the notes carry the marker of some collaborator: the opening, an id, ":".
bool carriesMarker(const QString& notes);
// Texts equal once the spaces and tabs at both ends are left out, which calendar files
// do not keep.
bool sameBarOuterBlanks(const QString& a, const QString& b);
// How the app marks a status in an event.
EventAvailability writtenAvailability(Availability status);

// "Non renseigné" for an absent status.
QString statusLabel(const std::optional<Availability>& status);
// Status label · name, then · provider unless the provider is "".
QString eventTitle(const CalendarSyncValue& value, const Person& person);

// The notes written into the event of that person and day.
QString eventNotes(const CalendarSyncValue& value, const QUuid& personID, const QDate& day);
// The notes without the marker line and the payload line: the text before the first
// marker, then the lines typed between the marker line and the payload line, then those
// after the payload line, joined with "\n" (the whole notes when there is no marker).
QString userNotes(const QString& notes);
// The longest payload line read back; the synchronisation writes none longer.
constexpr qsizetype maxPayloadSize = 4 * 1024 * 1024;
// The value carried by the last "Payload: " line, read strictly up to the end of that
// line (trailing white space ignored, at most maxPayloadSize); nothing when it does
// not read.
std::optional<CalendarSyncValue> notesPayload(const QString& notes);
// Whether the value's payload stays within what is read back.
bool fitsInPayload(const CalendarSyncValue& value);

// Whether an event title is still one the app wrote for the payload: a status label
// ("Option" also written "À confirmer"), " · ", a name, then " · " and the payload's
// provider when it has one. The name is the person's current one or any other without
// " · ", so renaming a collaborator does not make the old titles look retitled.
bool isWrittenTitle(const QString& title, const CalendarSyncValue& payload, const Person& person);

// Whether a title reads "<status label> · <the person's name>", alone or followed by
// " · " and more: how the app titles the person's days.
bool looksWrittenFor(const QString& title, const Person& person);
// The provider of an own event the user retitled: what follows the app's own
// "<status label> · <name> · " when the title still starts so (the name being the
// person's or any former one without " · "; "" when nothing follows it), else the whole
// title.
QString providerOfTitle(const QString& title, const Person& person);
