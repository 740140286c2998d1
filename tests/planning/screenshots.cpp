// Not a test: takes pictures of the planning screen at twice the resolution.
//   planning_screenshots <output folder>
// Run it with QT_QPA_PLATFORM=offscreen.

#include "PlanningFixture.h"

#include "planning/CalendarLegend.h"
#include "planning/CalendarMonth.h"
#include "planning/DayDetailPanel.h"
#include "planning/ExportMonthPicker.h"
#include "planning/PlanningImage.h"
#include "planning/MultipleDatePanel.h"
#include "planning/PlanningView.h"
#include "planning/ResizableDetailPane.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Folder that receives the pictures. main() sets it before the first shoot() call, and shoot()
// adds the slash itself.
QString out;

void shoot(QWidget* widget, const QString& name)
{
    widget->show();
    // Runs the event loop for 30 ms so that the show event, the layout and deferred updates are
    // handled before the widget is drawn.
    QTest::qWait(30);
    QImage image = renderWidget(widget, 2);
    image.save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Builds a person whose calendar depends only on the name and the seed, so repeated runs give the
// same pattern of days.
Person mixedPerson(const QString& name, int seed)
{
    Person person = makePerson(name);
    const QDate first(2025, 3, 1);
    // 92 days cover March, April and May 2025 (31 + 30 + 31).
    for (int d = 0; d < 92; ++d) {
        // 7 and 11 share no factor, so 11 days in a row meet each remainder once: five available,
        // two tentative, two unavailable and two (9 and 10) without an entry. With seed 1, 1 March
        // gives 3 (available) and 2 March gives 10 (no entry).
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
        const QStringList names{QStringLiteral("Alice Martin"), QStringLiteral("Bruno Lefèvre"),
                                QStringLiteral("Chloé Dubois"), QStringLiteral("David Moreau"),
                                QStringLiteral("Émilie Roux")};
        for (int i = 0; i < names.size(); ++i)
            team.append(mixedPerson(names.at(i), i));
        // Alice's 12 March has everything filled in.
        DayDetails details = defaultDayDetails(QDate(2025, 3, 12));
        details.provider = QStringLiteral("Canal Prod");
        details.location = QStringLiteral("Studio 4, La Plaine Saint-Denis");
        details.amount = 450.5;
        details.payStatus = PayStatus::invoiced;
        details.hasHours = true;
        details.start = atTimeOfDay(QDate(2025, 3, 12), QTime(8, 30));
        details.end = atTimeOfDay(QDate(2025, 3, 12), QTime(19, 0));
        details.notes = QStringLiteral("Badge à l’accueil, prévoir la valise lumière.");
        team[0].role = QStringLiteral("Cheffe opératrice");
        team[0].details = QMap<QString, DayDetails>{{dateKey(QDate(2025, 3, 12)), details}};
        fx.store->setPeople(team);

        PlanningView view(*fx.store, *fx.branding, fx.mail());
        view.resize(1400, 900);
        const QDate today = QDate::currentDate();
        view.stepMonth((2025 - today.year()) * 12 + (3 - today.month()));
        shoot(&view, QStringLiteral("planning"));
        view.selectDay(QDate(2025, 3, 12), Qt::NoModifier);
        shoot(&view, QStringLiteral("single-panel"));

        view.selectDay(QDate(2025, 3, 17), Qt::NoModifier);
        view.selectDay(QDate(2025, 3, 18), Qt::ControlModifier);
        view.selectDay(QDate(2025, 3, 19), Qt::ControlModifier);
        if (auto* several = qobject_cast<MultipleDatePanel*>(view.panel())) {
            several->locationField()->setText(QStringLiteral("Lyon"));
            emit several->locationField()->textEdited(QStringLiteral("Lyon"));
            several->applyButton()->click();
        }
        shoot(&view, QStringLiteral("three-days-saved"));

        view.selectDay(QDate(2025, 3, 12), Qt::NoModifier);
        if (auto* single = qobject_cast<DayDetailPanel*>(view.panel()))
            single->periodButton()->click();
        if (QDialog* editor = view.periodEditor()) {
            QTest::qWait(30);
            editor->grab().save(out + QStringLiteral("/period-editor.png"));
            editor->reject();
        }

        // The screen beside the 240-point sidebar and its rule, in a window of
        // 1280 × 680 and of 1920 × 1080.
        for (const QSize size : {QSize(1039, 680), QSize(1679, 1080)}) {
            const QString tag = QString::number(size.width() + 241) + QLatin1Char('x') + QString::number(size.height());
            view.resize(size);
            view.selectDay(QDate(2025, 3, 27), Qt::NoModifier);
            shoot(&view, QStringLiteral("day-week5-") + tag);
            view.selectDay(QDate(2025, 4, 28), Qt::NoModifier);
            view.selectDay(QDate(2025, 4, 29), Qt::ControlModifier);
            view.selectDay(QDate(2025, 4, 30), Qt::ControlModifier);
            shoot(&view, QStringLiteral("days-week5-") + tag);
            for (int i = 0; i < 20; ++i)
                view.pane()->decrement();
            shoot(&view, QStringLiteral("days-pane-minimum-") + tag);
            view.pane()->resetToDefault();
        }
        view.resize(1039, 680);
        shoot(&view, QStringLiteral("narrow-window"));
        for (int i = 0; i < 20; ++i)
            view.pane()->increment();
        shoot(&view, QStringLiteral("pane-maximum"));
        view.clearSelection();
        fx.store->setPeople({});
        shoot(&view, QStringLiteral("empty-team"));
    }
    {
        const QList<QDate> months{QDate(2025, 3, 1), QDate(2025, 4, 1), QDate(2025, 5, 1)};
        for (const auto& [csv, mail, name] :
             {std::tuple{false, false, "picker-image"}, std::tuple{true, false, "picker-csv"},
              std::tuple{false, true, "picker-mail"}}) {
            ExportMonthPicker picker(months, csv, mail, {});
            shoot(&picker, QString::fromLatin1(name));
        }
    }
    {
        PlanningFixture fx;
        fx.setUp();
        fx.branding->setName(QStringLiteral("Atelier Korvanel"));
        QList<Person> team{mixedPerson(QStringLiteral("Alice Martin"), 1), mixedPerson(QStringLiteral("Bruno"), 2)};
        team[0].role = QStringLiteral("Cheffe opératrice");
        for (const int count : {1, 2, 3, 7, 31}) {
            QList<QDate> days;
            for (int i = 0; i < count; ++i)
                days.append(QDate(2025, 3, 1).addDays(i));
            const std::optional<QByteArray> png = renderPlanningImage(
                team, days, ExportType::png, [](const QUuid&, const QDate&) { return false; }, *fx.branding);
            if (png)
                QImage::fromData(*png).save(out + QStringLiteral("/team-%1-days.png").arg(count));
        }
    }
    return 0;
}