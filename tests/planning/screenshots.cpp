// Not a test: takes pictures of the planning screen at twice the resolution.
//   planning_screenshots <output folder>
// Run it with QT_QPA_PLATFORM=offscreen.

#include "PlanningFixture.h"

#include "planning/CalendarLegend.h"
#include "planning/CalendarMonth.h"
#include "planning/PlanningView.h"
#include "planning/ResizableDetailPane.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QAbstractButton>

namespace {

QString out;

void shoot(QWidget* widget, const QString& name)
{
    widget->show();
    QTest::qWait(30);
    QImage image = renderWidget(widget, 2);
    image.save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
}

Person mixedPerson(const QString& name, int seed)
{
    Person person = makePerson(name);
    const QDate first(2025, 3, 1);
    for (int d = 0; d < 92; ++d) {
        const int pick = (d * 7 + seed * 3) % 11;
        if (pick < 5)
            person.days.insert(dateKey(first.addDays(d)), Availability::available);
        else if (pick < 7)
            person.days.insert(dateKey(first.addDays(d)), Availability::tentative);
        else if (pick < 9)
            person.days.insert(dateKey(first.addDays(d)), Availability::unavailable);
    }
    return person;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    usePlanningSettings();
    out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/planning-shots");
    QDir().mkpath(out);

    {
        const Person person = mixedPerson(QStringLiteral("Alice Martin"), 1);
        QWidget box;
        auto* column = new QVBoxLayout(&box);
        auto* months = new QHBoxLayout;
        months->setSpacing(32);
        for (int i = 0; i < 3; ++i)
            months->addWidget(new CalendarMonth(QDate(2025, 3 + i, 1), person, {QDate(2025, 3, 12)}, true, {},
                                                flexibleCalendarColumns()),
                              1, Qt::AlignTop);
        column->addLayout(months);
        column->addWidget(new CalendarLegend);
        box.resize(1020, 480);
        shoot(&box, QStringLiteral("months"));
    }
    {
        PlanningFixture fx;
        fx.setUp();
        QList<Person> team;
        const QStringList names{QStringLiteral("Alice Martin"), QStringLiteral("Bruno Lefèvre"), QStringLiteral("Chloé Dubois"),
                                QStringLiteral("David Moreau"), QStringLiteral("Émilie Roux")};
        for (int i = 0; i < names.size(); ++i)
            team.append(mixedPerson(names.at(i), i));
        fx.store->setPeople(team);
        PlanningView view(*fx.store, *fx.branding, fx.mail());
        view.resize(1040, 720);
        view.stepMonth(-12 * (QDate::currentDate().year() - 2025) - (QDate::currentDate().month() - 3));
        shoot(&view, QStringLiteral("planning"));
        view.selectDay(QDate(2025, 3, 12), Qt::NoModifier);
        shoot(&view, QStringLiteral("planning-pane"));
        view.resize(1040, 680);
        view.pane()->resetToDefault();
        for (int i = 0; i < 20; ++i)
            view.pane()->increment();
        shoot(&view, QStringLiteral("pane-maximum"));
        fx.store->setPeople({});
        shoot(&view, QStringLiteral("empty-team"));
    }
    return 0;
}
