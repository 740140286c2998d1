#include "calsync/EventText.h"

#include "model/DayKeys.h"
#include "model/Person.h"
#include "text/Unicode.h"

#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString separator = u" · "_s;
const QString payloadSeparator = u"\nPayload: "_s;

// Every status label the app writes or once wrote ("À confirmer" for tentative).
QStringList writtenLabels()
{
    QStringList labels{statusLabel(std::nullopt), u"À confirmer"_s};
    for (Availability a : allAvailabilities())
        labels.append(statusLabel(a));
    return labels;
}

// The rest of a title after "<label> · <name>" ("" when nothing follows), or nothing
// when the title does not start so or goes on otherwise than with " · ".
std::optional<QString> afterWrittenPrefix(const QString& title, const Person& person)
{
    // Most titles have no middle dot (U+00B7, or U+0387, which normalises to it): no
    // normalising for them.
    if (!title.contains(u'\u00B7') && !title.contains(u'\u0387'))
        return std::nullopt;
    // Title and prefix are both normalised, so an accented name matches whether its accents are
    // composed or separate.
    const QString text = nfc(title);
    for (const QString& label : writtenLabels()) {
        const QString prefix = nfc(label + separator + person.name);
        if (!text.startsWith(prefix))
            continue;
        if (text.size() == prefix.size())
            return QString();
        // The separator test keeps a name from matching a longer one: for "Ann", the title "Option
        // · Anna" starts with the prefix but goes on with "a" and is refused.
        if (QStringView(text).mid(prefix.size()).startsWith(separator))
            return text.mid(prefix.size() + separator.size());
    }
    return std::nullopt;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView withoutTrailingBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QStringView withoutOuterBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    return withoutTrailingBlanks(text);
}

} // namespace

bool carriesMarker(const QString& notes)
{
    const QString marker = eventMarker();
    for (qsizetype at = notes.indexOf(marker); at >= 0; at = notes.indexOf(marker, at + 1)) {
        const QStringView id = QStringView(notes).mid(at + marker.size(), 37);
        if (id.size() == 37 && id.back() == u':' && !QUuid::fromString(id.chopped(1)).isNull())
            return true;
    }
    return false;
}

bool sameBarOuterBlanks(const QString& a, const QString& b)
{
    return textEquals(withoutOuterBlanks(a).toString(), withoutOuterBlanks(b).toString());
}

EventAvailability writtenAvailability(Availability status)
{
    switch (status) {
    case Availability::available:
        return EventAvailability::Free;
    case Availability::tentative:
        return EventAvailability::Tentative;
    case Availability::unavailable:
        break;
    }
    return EventAvailability::Busy;
}

QString eventMarker()
{
    return u"\n\n[KorvanelCalendar:"_s;
}

QString uuidString(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString dayMarker(const QUuid& personID, const QDate& day)
{
    // Built on the collaborator marker, so a search for a person's events also finds the marker of
    // a given day.
    return collaboratorMarker(personID) + dateKey(day) + u']';
}

QString collaboratorMarker(const QUuid& personID)
{
    return eventMarker() + uuidString(personID) + u':';
}

QString statusLabel(const std::optional<Availability>& status)
{
    return status ? availabilityText(*status) : u"Non renseigné"_s;
}

QString eventTitle(const CalendarSyncValue& value, const Person& person)
{
    QString title = statusLabel(value.status) + separator + person.name;
    if (!value.provider.isEmpty())
        title += separator + value.provider;
    return title;
}

QString eventNotes(const CalendarSyncValue& value, const QUuid& personID, const QDate& day)
{
    // Compact JSON in Base64 has no line feed, whatever the notes contain, so the payload stays on
    // the single line notesPayload() reads.
    const QByteArray json = QJsonDocument(value.toJson()).toJson(QJsonDocument::Compact);
    return value.notes + dayMarker(personID, day) + payloadSeparator + QString::fromLatin1(json.toBase64());
}

QString userNotes(const QString& notes)
{
    const QString marker = eventMarker();
    const qsizetype at = notes.indexOf(marker);
    if (at < 0)
        return notes;
    // A phone puts the cursor at the end of the notes: lines typed after the marker line,
    // before or after the payload line, are the user's too.
    QString user = notes.left(at);
    qsizetype markerEnd = notes.indexOf(u'\n', at + marker.size());
    if (markerEnd < 0)
        markerEnd = notes.size();
    // Typed on the marker line itself, after its closing bracket.
    const qsizetype bracket = notes.indexOf(u']', at + marker.size());
    const QStringView onMarkerLine = bracket >= 0 && bracket < markerEnd
                                         ? QStringView(notes).mid(bracket + 1, markerEnd - bracket - 1)
                                         : QStringView();
    const QStringView rest = QStringView(notes).mid(std::min(markerEnd + 1, notes.size()));
    QStringView between = rest;
    QStringView after;
    // The payload line is the last one, as notesPayload() reads it.
    const qsizetype last = rest.lastIndexOf(payloadSeparator);
    const qsizetype payloadAt = last >= 0 ? last + 1 : (rest.startsWith(payloadSeparator.mid(1)) ? 0 : -1);
    if (payloadAt >= 0) {
        between = rest.left(payloadAt);
        if (between.endsWith(u'\n'))
            between.chop(1);
        const qsizetype lineEnd = rest.indexOf(u'\n', payloadAt);
        if (lineEnd >= 0)
            after = rest.mid(lineEnd + 1);
    }
    for (const QStringView piece : {onMarkerLine, between, after}) {
        if (piece.isEmpty())
            continue;
        if (!user.isEmpty())
            user += u'\n';
        user += piece;
    }
    return user;
}

bool fitsInPayload(const CalendarSyncValue& value)
{
    const qsizetype json = QJsonDocument(value.toJson()).toJson(QJsonDocument::Compact).size();
    // Base64 turns every 3 bytes, the last group padded, into 4 characters: 100 bytes give 102 / 3
    // × 4 = 136. The length is known without encoding.
    return (json + 2) / 3 * 4 <= maxPayloadSize;
}

std::optional<CalendarSyncValue> notesPayload(const QString& notes)
{
    // The last occurrence is taken because the user's own notes come first and may contain the
    // same words. With no separator at all, the whole text is tried as a bare payload.
    const qsizetype at = notes.lastIndexOf(payloadSeparator);
    QStringView piece = at < 0 ? QStringView(notes) : QStringView(notes).mid(at + payloadSeparator.size());
    const qsizetype lineEnd = piece.indexOf(u'\n');
    if (lineEnd >= 0)
        piece = piece.left(lineEnd);
    while (!piece.isEmpty() && piece.back().isSpace())
        piece.chop(1);
    if (piece.isEmpty() || piece.size() > maxPayloadSize || piece.size() % 4 != 0)
        return std::nullopt;
    // Tested before toLatin1(), which cannot represent characters beyond Latin-1.
    for (QChar c : piece) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    // Qt's strict mode still accepts missing padding; the length test above refuses it.
    const auto decoded =
        QByteArray::fromBase64Encoding(piece.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return CalendarSyncValue::fromJson(document.object());
}

bool isWrittenTitle(const QString& title, const CalendarSyncValue& payload, const Person& person)
{
    // Blanks at the ends of a title do not survive a calendar file.
    const QString text = withoutOuterBlanks(nfc(title)).toString();
    const QString expected = withoutOuterBlanks(nfc(eventTitle(payload, person))).toString();
    if (text == expected)
        return true;
    const QString suffix =
        payload.provider.isEmpty() ? QString() : withoutTrailingBlanks(nfc(separator + payload.provider)).toString();
    for (const QString& label : writtenLabels()) {
        const QString prefix = nfc(label + separator);
        if (!text.startsWith(prefix) || !text.endsWith(suffix) || text.size() < prefix.size() + suffix.size())
            continue;
        const QString name = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
        if (name == nfc(person.name) || !name.contains(separator))
            return true;
    }
    return false;
}

bool looksWrittenFor(const QString& title, const Person& person)
{
    return afterWrittenPrefix(title, person).has_value();
}

QString providerOfTitle(const QString& title, const Person& person)
{
    if (const auto rest = afterWrittenPrefix(title, person))
        return *rest;
    // Written under a former name: that name goes with the status label.
    if (title.contains(u'\u00B7') || title.contains(u'\u0387')) {
        const QString text = nfc(title);
        for (const QString& label : writtenLabels()) {
            const QString prefix = nfc(label + separator);
            if (!text.startsWith(prefix))
                continue;
            const qsizetype next = text.indexOf(separator, prefix.size());
            return next < 0 ? QString() : text.mid(next + separator.size());
        }
    }
    return title;
}
