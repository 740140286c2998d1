#include "platform/VdirReading.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace vdir {

namespace {

// libical refuses a property without a value ("DESCRIPTION:", common in what Google
// sends) and leaves an error property in its place. Such a property is read as empty
// text; an error of any other kind still makes the file unreadable. False when an
// error property cannot be told apart.
bool restoreEmptyValues(icalcomponent* c)
{
    static const QByteArray opening = "No value for ";
    // The errors are collected before anything changes, because removing and adding properties
    // during the walk would disturb the iterator libical keeps inside the component.
    QList<icalproperty*> errors;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
        errors.append(p);
    for (icalproperty* error : std::as_const(errors)) {
        const QByteArray text(icalproperty_get_xlicerror(error) ? icalproperty_get_xlicerror(error) : "");
        // An error left in place is counted later by parseCalendar, which then refuses the file.
        if (!text.startsWith(opening))
            continue;
        // The kind is the first word after the opening: "No value for DESCRIPTION ..." gives
        // DESCRIPTION.
        const QByteArray name = text.mid(opening.size()).split(' ').value(0);
        const icalproperty_kind kind = icalproperty_string_to_kind(name.constData());
        if (kind == ICAL_NO_PROPERTY)
            continue;
        // Removing detaches the property without freeing it, so it must be freed here. The name
        // stays usable because text is a copy.
        icalcomponent_remove_property(c, error);
        icalproperty_free(error);
        // An empty X- property is not named in the error: it is dropped.
        if (kind == ICAL_X_PROPERTY)
            continue;
        const icalvalue_kind valueKind = icalproperty_kind_to_value_kind(kind);
        // Empty text or an empty URI has a plain meaning; an empty date or number has none, so the
        // whole file is given up.
        if (valueKind != ICAL_TEXT_VALUE && valueKind != ICAL_URI_VALUE)
            return false;
        icalproperty* empty = icalproperty_new(kind);
        icalproperty_set_value(empty, valueKind == ICAL_URI_VALUE ? icalvalue_new_uri("") : icalvalue_new_text(""));
        icalcomponent_add_property(c, empty);
    }
    for (icalcomponent* child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        if (!restoreEmptyValues(child))
            return false;
    }
    return true;
}

} // namespace

// Returning false lets callers set the message and leave in one statement; a null error pointer
// just drops the message.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString quoted(const QString& name)
{
    return QStringLiteral("« %1 »").arg(name);
}

bool isItem(icalcomponent* c)
{
    const icalcomponent_kind kind = icalcomponent_isa(c);
    return kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT;
}

// Tasks and journals count as well, so a file holding just those still parses, although seriesOf
// finds no series in it. A file with nothing but time zones is refused.
bool hasItems(icalcomponent* root)
{
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        if (isItem(c))
            return true;
    }
    return false;
}

QString fromWindows1252(const QByteArray& bytes)
{
    // 0x80–0x9F differ from Latin-1; the five unassigned codes stay as Latin-1 has them.
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes.at(i));
        text[i] = QChar(c >= 0x80 && c < 0xA0 ? high[c - 0x80] : char16_t(c));
    }
    return text;
}

ComponentPtr parseCalendar(const QByteArray& bytes)
{
    // Some programs start their files with a UTF-8 byte-order mark.
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    if (utf8.hasError())
        text = fromWindows1252(text).toUtf8();
    const QByteArray trimmed = text.trimmed();
    if (!trimmed.toUpper().startsWith("BEGIN:VCALENDAR") || !trimmed.toUpper().endsWith("END:VCALENDAR")
        || text.contains('\0'))
        return nullptr;
    ComponentPtr root(icalparser_parse_string(text.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT || !restoreEmptyValues(root.get())
        || icalcomponent_count_errors(root.get()) > 0 || !hasItems(root.get()))
        return nullptr;
    return root;
}

// On failure bytes may hold part of the file, so callers must check the result. shownName is used
// in messages only.
bool readFile(const QString& path, QByteArray& bytes, QString* error, const QString& shownName)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(error, QStringLiteral("Le fichier %1 n’est pas un fichier ordinaire.").arg(quoted(shownName)));
    if (info.size() > maxEventFileSize)
        return fail(error, QStringLiteral("Le fichier %1 est trop volumineux.").arg(quoted(shownName)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Le fichier %1 est illisible.").arg(quoted(shownName)));
    // Read in pieces: a buffer sized for the cap would cost more than the small file.
    bytes.clear();
    char chunk[65536];
    qint64 got = 0;
    // The cap is checked again while reading, since the file can grow after its size was taken.
    // The loop stops at most one chunk past the cap; a read of 0 means the end, a negative one an
    // error.
    while (bytes.size() <= maxEventFileSize && (got = file.read(chunk, sizeof chunk)) > 0)
        bytes.append(chunk, got);
    if (got < 0)
        return fail(error, QStringLiteral("Le fichier %1 est illisible.").arg(quoted(shownName)));
    if (bytes.size() > maxEventFileSize)
        return fail(error, QStringLiteral("Le fichier %1 est trop volumineux.").arg(quoted(shownName)));
    return true;
}

} // namespace vdir
