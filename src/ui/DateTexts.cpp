#include "ui/DateTexts.h"

#include <QLocale>
#include <QRegularExpression>

QString abbreviatedDate(const QDate& date)
{
    QString format = QLocale().dateFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("d{4}[,\\s]*")));
    format.replace(QRegularExpression(QStringLiteral("M{4}")), QStringLiteral("MMM"));
    return QLocale().toString(date, format.trimmed());
}

QString monthTitle(const QDate& date)
{
    QString text = QLocale().toString(date, QStringLiteral("MMMM yyyy"));
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLetter()) {
            if (wordStart) {
                text[i] = text.at(i).toUpper();
            }
            wordStart = false;
        } else {
            wordStart = text.at(i).isSpace();
        }
    }
    return text;
}
