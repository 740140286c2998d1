/*
 * Converts between calendar days, their text keys and instants in local time, and lists the days
 * of a month or a range. The QDateTime overloads first reduce an instant to its local calendar
 * day, then hand over to the QDate versions, so the day arithmetic is done in one place.
 * atTimeOfDay deals with the hours that clock changes skip or repeat, and defaultDayDetails builds
 * its two times on it.
 */
#include "model/DayKeys.h"

namespace {

bool isAsciiDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

} // namespace

QString dateKey(const QDate& day)
{
    if (!day.isValid())
        return QString();
    // Years before the common era are written by their number in that era.
    const int year = day.year() < 0 ? -day.year() : day.year();
    // The array below has room for four year digits only. For year 12345, year / 1000 is 12, and
    // u'0' + 12 is '<', not a digit.
    if (year > 9999)
        return QString::asprintf("%04d-%02d-%02d", year, day.month(), day.day());
    // Written by hand: a synchronisation makes a key for every day of a year, twice.
    const int month = day.month();
    const int dayOfMonth = day.day();
    // Each division isolates one digit and small numbers get leading zeros: year 987 gives 0, 9,
    // 8, 7.
    const char16_t text[10] = {char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10), u'-',
                               char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'-',
                               char16_t(u'0' + dayOfMonth / 10), char16_t(u'0' + dayOfMonth % 10)};
    // The array has no terminating zero, so the length must be passed.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString dateKey(const QDateTime& instant)
{
    if (!instant.isValid())
        return QString();
    return dateKey(instant.toLocalTime().date());
}

std::optional<QDate> dayFromKey(const QString& key)
{
    const qsizetype firstHyphen = key.indexOf(u'-');
    // For "2024-03-07" the first hyphen is at 4, the size is 4 + 6 = 10 and the second hyphen is
    // at 7. The size is tested before at(), which keeps that index in range; a key without a
    // hyphen gives -1 and stops at the first test.
    if (firstHyphen < 4 || key.size() != firstHyphen + 6 || key.at(firstHyphen + 3) != u'-')
        return std::nullopt;
    const QStringView text(key);
    const QStringView year = text.left(firstHyphen);
    const QStringView month = text.mid(firstHyphen + 1, 2);
    const QStringView day = text.mid(firstHyphen + 4, 2);
    // toInt alone would also take signs and spaces. Nine digits at most keep the year within an
    // int.
    if (!isAsciiDigits(year) || !isAsciiDigits(month) || !isAsciiDigits(day) || year.size() > 9)
        return std::nullopt;
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    if (!date.isValid() || date.year() == 0)
        return std::nullopt;
    return date;
}

std::optional<QDateTime> dateFromKey(const QString& key)
{
    const auto day = dayFromKey(key);
    if (!day)
        return std::nullopt;
    return startOfDay(*day);
}

QDateTime startOfDay(const QDate& day)
{
    return day.startOfDay();
}

QDateTime atTimeOfDay(const QDate& day, const QTime& time)
{
    // A time skipped by a clock change comes back invalid or moved to another reading, so the test
    // below checks both.
    const QDateTime naive(day, time);
    if (naive.isValid() && naive.date() == day && naive.time() == time) {
        // A repeated hour: the earlier instant with the same wall-clock time wins.
        for (int hours = 1; hours <= 2; ++hours) {
            // addSecs counts elapsed time. If 02:30 occurs twice, one hour before the second is
            // 02:30 again and matches; on an ordinary day 09:00 leads to 08:00 and does not.
            const QDateTime earlier = naive.addSecs(-3600 * hours);
            if (earlier.date() == day && earlier.time() == time)
                return earlier;
        }
        return naive;
    }
    // The time falls in a gap: the first instant of the day at or after it.
    const QDateTime wanted(day, time, Qt::UTC);
    // Clock changes fall on whole seconds.
    qint64 low = day.startOfDay().toSecsSinceEpoch();
    qint64 high = day.addDays(1).startOfDay().toSecsSinceEpoch();
    // Without a range to search, the caller gets the value as built, which may be invalid.
    if (low >= high)
        return naive;
    // Both readings are labelled UTC so that they compare as plain wall-clock values, free of the
    // offset that changes inside the gap.
    auto reached = [&](qint64 secs) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(secs);
        return QDateTime(local.date(), local.time(), Qt::UTC) >= wanted;
    };
    if (reached(low))
        return QDateTime::fromSecsSinceEpoch(low);
    // Halving keeps low before the wanted reading and high at or after it, so high ends as the
    // first second that reaches it. With 02:00 to 03:00 skipped, 02:30 gives 03:00.
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        if (reached(middle))
            high = middle;
        else
            low = middle;
    }
    return QDateTime::fromSecsSinceEpoch(high);
}

QList<QDate> daysOfMonth(const QDate& day)
{
    QList<QDate> days;
    if (!day.isValid())
        return days;
    const int count = day.daysInMonth();
    days.reserve(count);
    for (int n = 1; n <= count; ++n)
        days.append(QDate(day.year(), day.month(), n));
    return days;
}

QList<QDateTime> daysOfMonth(const QDateTime& instant)
{
    QList<QDateTime> result;
    if (!instant.isValid())
        return result;
    for (const QDate& day : daysOfMonth(instant.toLocalTime().date()))
        result.append(startOfDay(day));
    return result;
}

QList<QDate> daysBetween(const QDate& start, const QDate& end)
{
    QList<QDate> days;
    if (!start.isValid() || !end.isValid())
        return days;
    // The validity test ends the loop if addDays leaves the range of QDate: an invalid date sorts
    // before valid ones, so cursor <= end would stay true.
    for (QDate cursor = start; cursor.isValid() && cursor <= end; cursor = cursor.addDays(1))
        days.append(cursor);
    return days;
}

QList<QDateTime> daysBetween(const QDateTime& start, const QDateTime& end)
{
    QList<QDateTime> result;
    if (!start.isValid() || !end.isValid())
        return result;
    // Only the local days count, not the hours: Monday 23:00 to Tuesday 01:00 gives two days.
    for (const QDate& day : daysBetween(start.toLocalTime().date(), end.toLocalTime().date()))
        result.append(startOfDay(day));
    return result;
}

DayDetails defaultDayDetails(const QDate& day)
{
    DayDetails details;
    details.start = atTimeOfDay(day, QTime(9, 0));
    details.end = atTimeOfDay(day, QTime(18, 0));
    return details;
}

DayDetails defaultDayDetails(const QDateTime& instant)
{
    DayDetails details = defaultDayDetails(instant.toLocalTime().date());
    // The instant itself stands in for a time that could not be built, so a valid instant always
    // gives two valid times.
    if (!details.start.isValid())
        details.start = instant;
    if (!details.end.isValid())
        details.end = instant;
    return details;
}
