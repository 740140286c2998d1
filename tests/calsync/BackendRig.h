#pragma once

// The planning with one collaborator linked to a calendar of either backend of the
// application's store, vdir folder or desktop store (EDS on the test's private bus),
// and another program that edits that calendar the backend's own way: the .ics files
// as text, or EDS through its own bindings.

#include "support/EdsSession.h"
#include "VdirRig.h"

#include "platform/CompositeCalendarStore.h"
#include "platform/EdsCalendarStore.h"

class BackendRig
{
public:
    // An EDS calendar of the given uid, or a new local one.
    explicit BackendRig(const QString& backend, const QString& uid = QString())
        : eds(backend == u"eds"_s), store(dir.path() + u"/data"_s), edsUid(uid)
    {
        QVERIFY(QDir().mkpath(root() + u'/' + calId));
        writeBytes(root() + u'/' + calId + u"/displayname"_s, "Planning\n");
        if (eds && edsUid.isEmpty()) {
            const auto uid = EdsSession::peer({u"add-local"_s, u"Planning"_s});
            QVERIFY(uid);
            edsUid = *uid;
        }
        calendars = std::make_unique<CompositeCalendarStore>(std::make_unique<VdirCalendarStore>(root()),
                                                             std::make_unique<EdsCalendarStore>());
        calendars->setAccessQuestion([](const QString&) { return true; });
        connection = std::make_unique<GoogleCalendarConnection>(*calendars);
        connection->requestAccess();
        QTRY_VERIFY(!connection->working());
        QVERIFY(connection->authorized());
        Person p = person(u"Lou Marin"_s);
        id = p.id;
        store.upsertPerson(p);
        connection->setLink(calendar(), id);
    }

    QString root() const { return dir.path() + u"/calendars"_s; }
    QString calendar() const { return eds ? EdsCalendarStore::prefix + edsUid : calId; }
    const Person& lou() const { return *store.person(id); }
    void plan(const QDate& day, const CalendarSyncValue& value)
    {
        store.editPerson(id, [&](Person& p) { value.apply(p, day); });
        QVERIFY(store.save());
    }
    void edit(const std::function<void(Person&)>& change)
    {
        store.editPerson(id, change);
        QVERIFY(store.save());
    }
    QString run(const QDate& from = monday, const QDate& to = sunday, bool preferGoogle = false)
    {
        connection->sync(id, store, from, to, preferGoogle);
        return connection->message().value_or(u"(aucun message)"_s);
    }
    std::optional<QList<CalendarEvent>> events(const QDate& from, const QDate& to)
    {
        return calendars->events(from.startOfDay(), to.addDays(1).startOfDay(), {calendar()});
    }

    // The other program: one series (or single event) given as the lines of its VEVENTs,
    // the master first.
    void othersWrite(const QList<QStringList>& vevents)
    {
        if (!eds) {
            QStringList lines;
            for (const QStringList& v : vevents)
                lines += QStringList{u"BEGIN:VEVENT"_s} + v + QStringList{u"END:VEVENT"_s};
            lines = lines.mid(1, lines.size() - 2); // calendarText wraps one VEVENT itself
            writeBytes(folder() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".ics"_s,
                       calendarText(lines, parisZone));
            return;
        }
        for (const QStringList& v : vevents) {
            const QString text = (QStringList{u"BEGIN:VEVENT"_s} + v + QStringList{u"END:VEVENT"_s}).join(u"\r\n"_s);
            QVERIFY(EdsSession::peer({u"create"_s, edsUid, text}));
        }
    }
    // Sets one property of the collaborator's event of that day.
    void othersEdit(const QDate& day, const QString& name, const QString& value)
    {
        if (eds) {
            QVERIFY(EdsSession::peer({u"edit"_s, edsUid, marker(day), name, value}));
            return;
        }
        const QString file = fileOf(day);
        QVERIFY(!file.isEmpty());
        writeBytes(file, withLine(fileBytes(file), name, name + u':' + value));
    }
    void othersDelete(const QDate& day)
    {
        if (eds)
            QVERIFY(EdsSession::peer({u"delete"_s, edsUid, marker(day)}));
        else
            QVERIFY(QFile::remove(fileOf(day)));
    }
    // The collaborator's event of that day as the other program reads it.
    QString othersRead(const QDate& day) const
    {
        if (eds)
            return unfolded(EdsSession::peer({u"show"_s, edsUid, marker(day)}).value_or(QString()).toUtf8())
                .join(u'\n');
        const QString file = fileOf(day);
        return file.isEmpty() ? QString() : unfolded(fileBytes(file)).join(u'\n');
    }

    const bool eds;
    PrivatePreferences preferences;
    QTemporaryDir dir;
    Store store;
    QString edsUid;
    std::unique_ptr<CompositeCalendarStore> calendars;
    std::unique_ptr<GoogleCalendarConnection> connection;
    QUuid id;

private:
    QString folder() const { return root() + u'/' + calId; }
    QString marker(const QDate& day) const
    {
        return u"[KorvanelCalendar:"_s + uuidString(id) + u':' + dateKey(day) + u']';
    }
    QString fileOf(const QDate& day) const
    {
        for (const QString& f : QDir(folder()).entryList({u"*.ics"_s}, QDir::Files)) {
            if (QString::fromUtf8(fileBytes(folder() + u'/' + f)).remove(u"\r\n "_s).contains(marker(day)))
                return folder() + u'/' + f;
        }
        return QString();
    }
};
