/*
 * Hands out the current moment through one replaceable function, so the dates derived from
 * payNow() move together when another clock is installed.
 */
#include "pay/PayClock.h"

namespace {

std::function<QDateTime()>& installedClock()
{
    static std::function<QDateTime()> current;
    return current;
}

} // namespace

QDateTime payNow()
{
    return installedClock() ? installedClock()() : QDateTime::currentDateTime();
}

void setPayClock(std::function<QDateTime()> clockFunction)
{
    installedClock() = std::move(clockFunction);
}

QDate startOfCurrentMonth()
{
    const QDate today = payNow().date();
    return QDate(today.year(), today.month(), 1);
}
