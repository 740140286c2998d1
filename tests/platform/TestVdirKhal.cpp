// The vdir store against khal, which reads and writes the same folders.

#include "VdirFixture.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Doubles as the folder path under the fixture's root; its last part, "planning", is also the
// calendar name in the khal configuration and after -a, so the three must change together.
const QString calId = QStringLiteral("google/planning");

// Local time, so it means Paris time only once useParisTime() has run; without hour and minute it
// gives midnight, as the all-day events need.
QDateTime local(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

// khal with a configuration of its own in the test folder, never the user's.
class Khal
{
public:
    // Writes the configuration at once but leaves the calendar folder to makeCalendar(). Only a
    // reference to the fixture is kept, so the fixture must outlive this object.
    explicit Khal(const VdirFixture &fx)
        : m_fx(fx)
    {
        // arg() replaces numbered markers only, so %H, %M, %Y and the like reach khal untouched
        // while %1 becomes the calendar folder and %2 a database inside the temporary folder. The
        // date formats fix the text that the expected lines below are compared with.
        const QString config = QStringLiteral(
                                   "[calendars]\n[[planning]]\npath = %1\ntype = calendar\n\n"
                                   "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                                   "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                                   "longdatetimeformat = %Y-%m-%d %H:%M\nlocal_timezone = Europe/Paris\n"
                                   "default_timezone = Europe/Paris\n\n[sqlite]\npath = %2\n")
                                   .arg(fx.root() + QLatin1Char('/') + calId, fx.path() + QStringLiteral("/khal.db"));
        VdirFixture::write(configPath(), config.toUtf8());
    }

    QString configPath() const { return m_fx.path() + QStringLiteral("/khal.conf"); }

    // Runs khal; its standard output, absent when it failed.
    std::optional<QString> run(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders all point into the fixture, so nothing from the user's own
        // setup can change a result.
        env.insert(QStringLiteral("HOME"), m_fx.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_fx.path() + QStringLiteral("/xdg-config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_fx.path() + QStringLiteral("/xdg-data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_fx.path() + QStringLiteral("/xdg-cache"));
        // The same zone as useParisTime() sets for the test process; otherwise the hours khal
        // prints would differ from those given to the store.
        env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
        // A UTF-8 locale keeps accents and the middle dot intact in the output, which is decoded
        // as UTF-8 below.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("khal"), QStringList{QStringLiteral("-c"), configPath()} + arguments);
        // waitForFinished() is also false when khal could not start or still runs after two
        // minutes, so these cases end like a crash or a non-zero exit code: a warning and no
        // value.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            qWarning("khal failed: %s", process.readAllStandardError().constData());
            return std::nullopt;
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QStringList list(const QString &from, const QString &to) const
    {
        // One line per event with a fixed separator; the empty day format keeps date headings out
        // of the result. A failed run becomes an empty list, which then fails the caller's checks.
        const QString out = run({QStringLiteral("list"), QStringLiteral("--format"),
                                 QStringLiteral("{start} | {end} | {title} | {location} | {description}"),
                                 QStringLiteral("--day-format"), QString(), from, to})
                                .value_or(QString());
        // Dropping empty parts also removes blank lines inside a description, and trimming removes
        // the space left after the last separator when there is no description. An event without
        // place or notes therefore ends in "|  |".
        QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        return lines;
    }

private:
    const VdirFixture &m_fx;
};

} // namespace

// Checks both directions: events saved by the store must be listed by khal, and events made by
// khal must be read, changed and partly removed by the store, then listed again. Each test builds
// its own fixture, so no folder or khal database is shared.
class TestVdirKhal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip here skips every test of the class, so a machine without khal reports no failure.
        if (QStandardPaths::findExecutable(QStringLiteral("khal")).isEmpty())
            QSKIP("khal is not installed");
        useParisTime();
    }

    void eventsWrittenHereAreListedByKhal()
    {
        VdirFixture fx;
        fx.makeCalendar(calId, QStringLiteral("Planning"));
        Khal khal(fx);
        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);

        const auto make = [](const QString &title, const QDateTime &start, const QDateTime &end, bool allDay) {
            return makeEvent(calId, title, start, end, allDay);
        };
        // One case each for a title with a comma, which iCalendar text must escape, a whole day,
        // the Sunday when Paris moves to summer time, and a night that crosses midnight into
        // another month.
        QList<CalendarEvent> events{
            make(QStringLiteral("Option · Zoé · Client, Paris"), local(3, 10, 10), local(3, 10, 12), false),
            make(QStringLiteral("Disponible · Zoé"), local(3, 11), local(3, 12), true),
            make(QStringLiteral("Dimanche du changement d’heure"), local(3, 30, 9), local(3, 30, 17), false),
            make(QStringLiteral("Nuit"), local(3, 31, 22), local(4, 1, 2), false),
        };
        events[0].location = QStringLiteral("Lyon");
        events[0].notes = QStringLiteral("Notes\n\n[KorvanelCalendar:ABC:2025-03-10]\nPayload: e30=");
        events[1].availability = EventAvailability::Free;
        QString error;
        for (CalendarEvent &e : events)
            QVERIFY2(store.saveEvent(e, &error), qPrintable(error));
        QVERIFY2(store.commit(&error), qPrintable(error));

        const QStringList listed = khal.list(QStringLiteral("2025-03-09"), QStringLiteral("2025-04-02"));
        // khal prints each line of the notes on a line of its own.
        const qsizetype first = listed.indexOf(
            QStringLiteral("2025-03-10 10:00 | 2025-03-10 12:00 | Option · Zoé · Client, Paris | Lyon | Notes"));
        QVERIFY2(first >= 0, qPrintable(listed.join('\n')));
        // The notes hold "Notes", a blank line and two more lines. list() drops the blank one, so
        // the two lines right after the matched one are the marker and its payload.
        QCOMPARE(listed.mid(first + 1, 2),
                 (QStringList{"[KorvanelCalendar:ABC:2025-03-10]", "Payload: e30="}));
        // The end of an all-day event is exclusive in the store but inclusive in khal's listing:
        // saved from 11 March to 12 March, it is shown as 2025-03-11 on both sides.
        QVERIFY2(listed.contains(QStringLiteral("2025-03-11 | 2025-03-11 | Disponible · Zoé |  |")),
                 qPrintable(listed.join('\n')));
        QVERIFY2(listed.contains(
                     QStringLiteral("2025-03-30 09:00 | 2025-03-30 17:00 | Dimanche du changement d’heure |  |")),
                 qPrintable(listed.join('\n')));
        QVERIFY2(listed.contains(QStringLiteral("2025-03-31 22:00 | 2025-04-01 02:00 | Nuit |  |")),
                 qPrintable(listed.join('\n')));
    }

    void eventsMadeByKhalAreReadHere()
    {
        VdirFixture fx;
        const QString folder = fx.makeCalendar(calId);
        Khal khal(fx);
        QVERIFY(khal.run({QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("planning"),
                           QStringLiteral("-l"), QStringLiteral("Salle 2"), QStringLiteral("2025-03-12"),
                           QStringLiteral("14:00"), QStringLiteral("16:30"), QStringLiteral("Atelier client"),
                           QStringLiteral("::"), QStringLiteral("Préparer la démo")})
                     .has_value());
        // No times are given, so khal makes an all-day event, read back below as 13 March 00:00 to
        // 14 March 00:00.
        QVERIFY(khal.run({QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("planning"),
                           QStringLiteral("2025-03-13"), QStringLiteral("Séminaire")})
                     .has_value());
        // Weekly from 20 March until 4 April gives 20 March, 27 March and 3 April; the next, 10
        // April, is past the limit. The last one falls after the clock change and must still start
        // at 09:00.
        QVERIFY(khal.run({QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("planning"),
                           QStringLiteral("-r"), QStringLiteral("weekly"), QStringLiteral("-u"),
                           QStringLiteral("2025-04-04"), QStringLiteral("2025-03-20"), QStringLiteral("09:00"),
                           QStringLiteral("10:00"), QStringLiteral("Point hebdo")})
                     .has_value());

        VdirCalendarStore store(fx.root());
        VdirFixture::grant(store);
        QString error;
        const auto events = store.events(local(3, 10), local(4, 10), {calId}, &error);
        QVERIFY2(events, qPrintable(error));
        // Each event is flattened to one string, so a single comparison covers order, times, title
        // and both flags, and a failure shows readable text.
        QStringList seen;
        for (const CalendarEvent &e : *events)
            seen.append(e.start.toString(QStringLiteral("MM-dd HH:mm")) + QLatin1Char('-')
                        + e.end.toString(QStringLiteral("MM-dd HH:mm")) + QLatin1Char(' ') + e.title.value_or(QString())
                        + (e.allDay ? QStringLiteral(" (day)") : QString())
                        + (e.recurring ? QStringLiteral(" (series)") : QString()));
        QCOMPARE(seen, (QStringList{"03-12 14:00-03-12 16:30 Atelier client", "03-13 00:00-03-14 00:00 Séminaire (day)",
                                    "03-20 09:00-03-20 10:00 Point hebdo (series)",
                                    "03-27 09:00-03-27 10:00 Point hebdo (series)",
                                    "04-03 09:00-04-03 10:00 Point hebdo (series)"}));
        // The comparison above returns on a mismatch, so from here the list has exactly five
        // entries in a known order; first() and index 3 below rely on that.
        const CalendarEvent &atelier = events->first();
        QCOMPARE(atelier.notes, QStringLiteral("Préparer la démo"));
        QCOMPARE(atelier.location, QStringLiteral("Salle 2"));
        QCOMPARE(atelier.availability, EventAvailability::Busy);
        QCOMPARE(atelier.status, EventStatus::None);

        // khal still reads its own event after it was changed here, foreign content and all.
        CalendarEvent renamed = atelier;
        renamed.title = QStringLiteral("Atelier client (confirmé)");
        // Moves the end from 16:30 to 17:00; place and notes are left alone and must come back
        // unchanged in khal's listing.
        renamed.end = local(3, 12, 17);
        QVERIFY2(store.saveEvent(renamed, &error), qPrintable(error));
        // Index 3 is the 27 March occurrence. Only that one may vanish: the listing below still
        // expects 20 March and 3 April.
        QVERIFY2(store.removeEvent((*events)[3], &error), qPrintable(error));
        QVERIFY2(store.commit(&error), qPrintable(error));
        const QStringList listed = khal.list(QStringLiteral("2025-03-10"), QStringLiteral("2025-04-10"));
        QCOMPARE(listed,
                 (QStringList{"2025-03-12 14:00 | 2025-03-12 17:00 | Atelier client (confirmé) | Salle 2 | "
                              "Préparer la démo",
                              "2025-03-13 | 2025-03-13 | Séminaire |  |",
                              "2025-03-20 09:00 | 2025-03-20 10:00 | Point hebdo |  |",
                              "2025-04-03 09:00 | 2025-04-03 10:00 | Point hebdo |  |"}));
        // One file per khal event, the series counting once: renaming must not leave a second
        // file, and removing one occurrence must not delete or split the series.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 3);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestVdirKhal)
#include "TestVdirKhal.moc"
