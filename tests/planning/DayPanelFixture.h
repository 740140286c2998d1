#pragma once

#include "PlanningFixture.h"
#include "team/TeamLook.h"

#include "model/DayKeys.h"
#include "model/Person.h"
#include "model/Store.h"

#include <QComboBox>
#include <QTest>

// The planning fixture holding one collaborator, Anna, saved once, so that the
// next save leaves the file as it was in the backup.
struct DayPanelFixture : PlanningFixture
{
    QUuid annaID;

    void setUp(Person anna = Person{})
    {
        PlanningFixture::setUp();
        if (anna.name.isEmpty())
            anna.name = QStringLiteral("Anna Lefèvre");
        if (anna.role.isEmpty())
            anna.role = QStringLiteral("Régie");
        annaID = anna.id;
        store->upsertPerson(anna);
    }

    QByteArray planning() const { return planningBytes(); }
    // Exactly one save since the file held `before`: it is now the backup.
    bool savedOnceSince(const QByteArray& before) const
    {
        return hasBackup() && backupBytes() == before && planningBytes() != before;
    }

    // Anna as the planning file holds her now.
    Person savedAnna() const
    {
        Store reloaded(dir->path());
        const Person* anna = reloaded.person(annaID);
        return anna ? *anna : Person{};
    }
};

// A grab at twice the resolution, kept under $KORVANEL_SHOTS for a look by eye.
inline QImage dayPanelShot(QWidget* widget, const QString& name)
{
    const QImage image = renderWidget(widget, 2);
    keepShot(image, name);
    return image;
}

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
