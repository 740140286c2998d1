#pragma once

#include <QCollator>
#include <QList>
#include <QLocale>
#include <QString>

#include <algorithm>

// Plain text order: Unicode scalar values of the NFC texts, no locale, no folding.
// Negative, zero or positive like strcmp.
int compareByScalarValues(const QString& a, const QString& b);

// People (anything with a `name`) in plain text order; stable, the list given is
// not changed.
template <typename T>
QList<T> sortPeopleByName(QList<T> people)
{
    std::stable_sort(people.begin(), people.end(), [](const T& a, const T& b) {
        return compareByScalarValues(a.name, b.name) < 0;
    });
    return people;
}

// Clients (anything with a `name`) in the current locale's case-insensitive order
// (accents still count); stable, the list given is not changed.
template <typename T>
QList<T> sortClientsByName(QList<T> clients)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(clients.begin(), clients.end(), [&collator](const T& a, const T& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return clients;
}
