#pragma once

#include "support/WidgetLook.h"

#include "model/DayKeys.h"
#include "model/Person.h"
#include "model/Store.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <memory>

// The day panels are tested in French, in Paris time, with the application's look.
inline void useDayPanelSettings()
{
    qputenv("TZ", "Europe/Paris");
    tzset();
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    applyAppLook();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A real Store in a temporary folder holding one collaborator, Anna, saved once,
// so that the next save leaves the file as it was in the backup.
struct DayPanelFixture
{
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Store> store;
    QUuid annaID;

    void setUp(Person anna = Person{})
    {
        dir = std::make_unique<QTemporaryDir>();
        store = std::make_unique<Store>(dir->path());
        if (anna.name.isEmpty())
            anna.name = QStringLiteral("Anna Lefèvre");
        if (anna.role.isEmpty())
            anna.role = QStringLiteral("Régie");
        annaID = anna.id;
        store->upsertPerson(anna);
    }

    void tearDown()
    {
        store.reset();
        dir.reset();
    }

    QByteArray planning() const { return fileBytes(store->url()); }
    QByteArray backup() const { return fileBytes(store->backupPath()); }
    bool hasBackup() const { return QFile::exists(store->backupPath()); }
    // Exactly one save since the file held `before`: it is now the backup.
    bool savedOnceSince(const QByteArray& before) const
    {
        return hasBackup() && backup() == before && planning() != before;
    }

    // Anna as the planning file holds her now.
    Person savedAnna() const
    {
        Store reloaded(dir->path());
        const Person* anna = reloaded.person(annaID);
        return anna ? *anna : Person{};
    }
};

inline DayDetails detailsOn(const Person& person, const QDate& day)
{
    const QString key = dateKey(day);
    return person.details && person.details->contains(key) ? person.details->value(key) : DayDetails{};
}

inline bool hasDetailsOn(const Person& person, const QDate& day)
{
    return person.details && person.details->contains(dateKey(day));
}

// Chooses a picker's row by its text as a click in its pop-up list does: the
// row becomes current and `activated` is emitted, also for the current row.
inline bool choose(QComboBox* picker, const QString& text)
{
    const int row = picker->findText(text);
    if (row < 0)
        return false;
    picker->setCurrentIndex(row);
    emit picker->activated(row);
    return true;
}

inline QStringList pickerTexts(const QComboBox* picker)
{
    QStringList texts;
    for (int row = 0; row < picker->count(); ++row)
        texts << picker->itemText(row);
    return texts;
}
