#pragma once

#include <QLocale>
#include <QString>

// Amounts of money as every screen shows them: euros with two decimals in the
// locale's notation, a minus sign for negatives (never parentheses) and
// "0,00 €" for whatever rounds to zero.
QString moneyText(double euros, const QLocale& locale = QLocale());

// A growth ratio as a signed percent with two decimals: -0.125 → "-12,50 %",
// 0 → "+0,00 %" (never "-0,00 %").
QString growthPercentText(double ratio, const QLocale& locale = QLocale());
