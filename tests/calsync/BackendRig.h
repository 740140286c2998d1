#pragma once

// The planning with one collaborator linked to a calendar of either backend of the
// application's store, vdir folder or desktop store (EDS on the test's private bus),
// and another program that edits that calendar the backend's own way: the .ics files
// as text, or EDS through its own bindings.

#include "support/EdsSession.h"
#include "VdirRig.h"

#include "platform/CompositeCalendarStore.h"
#include "platform/EdsCalendarStore.h"

namespace {

class BackendRig : public LinkedRig<CompositeCalendarStore>
{
public:
    // An EDS calendar of the given uid, or a new local one.
    explicit BackendRig(const QString& backend, const QString& uid = QString()) : eds(backend == u"eds"_s), edsUid(uid)
    {
        if (eds && edsUid.isEmpty()) {
            const auto uid = EdsSession::peer({u"add-local"_s, u"Planning"_s});
            QVERIFY(uid);
            edsUid = *uid;
        }
        link(std::make_unique<CompositeCalendarStore>(std::make_unique<VdirCalendarStore>(root()),
                                                      std::make_unique<EdsCalendarStore>()),
             calendar());
    }

    QString calendar() const { return eds ? EdsCalendarStore::prefix + edsUid : calId; }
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
    QString edsUid;

private:
    QString fileOf(const QDate& day) const
    {
        for (const QString& f : QDir(folder()).entryList({u"*.ics"_s}, QDir::Files)) {
            if (QString::fromUtf8(fileBytes(folder() + u'/' + f)).remove(u"\r\n "_s).contains(marker(day)))
                return folder() + u'/' + f;
        }
        return QString();
    }
};

} // namespace
