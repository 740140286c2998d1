#pragma once

#include "model/Person.h"
#include "planning/ExportDocument.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class Branding;
class CalendarMonth;
class QLabel;

// The picture of one collaborator's chosen months: the brand logo, the name
// and contact lines, then the months side by side in full size, light, on
// white. 620 points wide for one month, 440 more per month from two on; as
// tall as its content. No legend.
class CalendarExport : public QWidget
{
    Q_OBJECT

public:
    CalendarExport(const Person& person, const QList<QDate>& months, Branding& branding, QWidget* parent = nullptr);

    static int widthFor(qsizetype monthCount) { return qMax(620, 440 * int(monthCount) + 140); }

    const QList<CalendarMonth*>& monthViews() const { return m_months; }
    // The contact lines shown (none when blank).
    QLabel* emailLabel() const { return m_email; }
    QLabel* phoneLabel() const { return m_phone; }

    // Laid out off screen and drawn on white at `scale` pixels per point.
    QImage render(qreal scale);

private:
    QList<CalendarMonth*> m_months;
    QLabel* m_email = nullptr;
    QLabel* m_phone = nullptr;
};

// The picture at 0.75 pixel per point as PNG, or as JPEG of the best quality;
// nothing when it cannot be drawn or encoded.
std::optional<QByteArray> renderCalendarExport(const Person& person, const QList<QDate>& months, ExportType type,
                                               Branding& branding);
