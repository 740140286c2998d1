/*
 * Gives a test its own calendar tree and settings under one temporary folder, which disappears
 * with the fixture. The constructor redirects QSettings for the whole process, so build the
 * fixture before the store that works on root(). Tests then add folders with makeCalendar(), fill
 * them with write() and ics(), and call grant() before using the store.
 */
#pragma once

// A vdir folder tree and private preferences in a temporary folder.

#include "support/Events.h"
#include "support/FileBytes.h"
#include "platform/VdirCalendarStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

// tzset() makes the C library take up the new TZ. Zone and default locale hold for the whole
// process and are not put back.
inline void useParisTime()
{
    qputenv("TZ", "Europe/Paris");
    tzset();
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
}

class VdirFixture
{
public:
    VdirFixture()
    {
        // A default QSettings finds its file from these names and paths, so they must be set
        // before clear() runs, or it would empty another file.
        QCoreApplication::setOrganizationName(QStringLiteral("KorvanelCalendarTest"));
        QCoreApplication::setApplicationName(QStringLiteral("KorvanelCalendarTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/config"));
        QSettings().clear();
        QDir().mkpath(root());
    }

    QString path() const { return m_dir.path(); }
    QString root() const { return m_dir.path() + QStringLiteral("/calendars"); }

    QString makeCalendar(const QString &id, const QString &displayName = QString()) const
    {
        const QString folder = root() + QLatin1Char('/') + id;
        QDir().mkpath(folder);
        // A null name writes no displayname file, whereas an empty but non-null one writes an
        // empty file.
        if (!displayName.isNull())
            write(folder + QStringLiteral("/displayname"), displayName.toUtf8());
        return folder;
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        file.write(bytes);
    }

    // A calendar file holding one VEVENT made of the given lines (and whatever else
    // comes before it).
    static QByteArray ics(const QByteArrayList &eventLines, const QByteArray &before = QByteArray())
    {
        // iCalendar lines end in CRLF. Event lines are passed without it, but `before` must bring
        // its own.
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Autre programme//FR\r\n" + before
            + "BEGIN:VEVENT\r\n";
        for (const QByteArray &line : eventLines)
            text += line + "\r\n";
        return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }

    // Allows access through the in-app question, as the user would.
    static void grant(CalendarStore &store)
    {
        // The question must be in place before access is requested; the answer may arrive later
        // through the event loop, hence the wait.
        store.setAccessQuestion([](const QString &) { return true; });
        bool done = false;
        store.requestAccess([&](bool, const QString &) { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(store.accessStatus(), CalendarAccessStatus::FullAccess);
    }

private:
    QTemporaryDir m_dir;
};
