#pragma once

#include "model/Person.h"
#include "planning/ExportDocument.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class Branding;

// Whether a person is taken on a day; such a day shows the booked symbol
// whatever its availability.
using BookedTest = std::function<bool(const QUuid& personID, const QDate& day)>;

// The whole team's availability over some days, for a picture: the brand
// header with the month, one row per person and one column per day, and the
// legend. Drawn dark, 356 + 54 points per day wide, as tall as its content.
class PlanningImage : public QWidget
{
    Q_OBJECT

public:
    // `days` should hold at least one day: the month title is its first day's.
    PlanningImage(const QList<Person>& people, const QList<QDate>& days, BookedTest booked, Branding& branding,
                  QWidget* parent = nullptr);

    static int widthFor(qsizetype dayCount) { return 356 + 54 * int(dayCount); }

    // Laid out off screen and drawn at `scale` pixels per point.
    QImage render(qreal scale);
};

// The picture at two pixels per point as PNG, or as JPEG of quality 95; nothing
// when there is no day or the encoding fails.
std::optional<QByteArray> renderPlanningImage(const QList<Person>& people, const QList<QDate>& days, ExportType type,
                                              const BookedTest& booked, Branding& branding);
