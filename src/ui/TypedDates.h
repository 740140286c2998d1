#pragma once

#include <QDate>
#include <QDateTimeEdit>
#include <QLocale>
#include <QString>
#include <QTime>

// What a whole typed date or time stands for: the value, or, when it can't
// be taken, why (a sentence for the user). Exactly one of the two is set.
struct TypedDate
{
    QDate date;
    QString refusal;
};

struct TypedTime
{
    QTime time;
    QString refusal;
};

// Reads a date typed in the order of the locale's short form, with any
// separators ("03/03/2027", "3.3.27") or none ("03032027", "030327"); a
// two-digit year is in this century. A lone number of one or two digits (four
// for a year) replaces only `section` of `current`, as a date field's own
// section typing does. Dates outside `minimum`…`maximum` are refused.
TypedDate readTypedDate(const QString& typed, const QDate& current, QDateTimeEdit::Section section,
                        const QDate& minimum, const QDate& maximum, const QLocale& locale = QLocale());

// Reads a time typed as "HH:MM", "H:MM", "H:M", "HHMM" or "HMM", with any
// separator; a lone number of one or two digits replaces only `section` of
// `current`. There is no 24:00: the hours of a day run from 00:00 to 23:59.
TypedTime readTypedTime(const QString& typed, const QTime& current, QDateTimeEdit::Section section);
