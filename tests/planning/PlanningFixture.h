#pragma once

#include "support/FileBytes.h"
#include "support/TimeZones.h"

#include "model/DayKeys.h"
#include "model/Person.h"
#include "model/Store.h"
#include "branding/Branding.h"
#include "planning/CalendarCells.h"
#include "planning/CalendarMonth.h"
#include "planning/PlanningView.h"
#include "platform/MailService.h"
#include "ui/KorTheme.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <ctime>
#include <memory>

// The planning tests run in French, in Paris time, on the application's look.
inline void usePlanningSettings()
{
    qputenv("TZ", "Europe/Paris");
    tzset();
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    loadRoundedFont();
    QApplication::setFont(textStyleFont(TextStyle::body));
    QApplication::setPalette(KorTheme::darkPalette(KorTheme::blue()));
}

// A real Store in a fresh temporary folder, the branding on preferences of
// its own, and a mail service (the real one unless a test installs another).
struct PlanningFixture
{
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Store> store;
    std::unique_ptr<Branding> branding;

    void setUp()
    {
        dir = std::make_unique<QTemporaryDir>();
        store = std::make_unique<Store>(dir->path());
        branding = std::make_unique<Branding>(
            new QSettings(dir->filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat));
    }

    void tearDown()
    {
        branding.reset();
        store.reset();
        dir.reset();
    }

    MailService& mail() const { return MailService::instance(); }

    QByteArray planningBytes() const { return fileBytes(store->url()); }
    QByteArray backupBytes() const { return fileBytes(store->backupPath()); }
    bool hasBackup() const { return QFile::exists(store->backupPath()); }
};

inline Person makePerson(const QString& name, const QString& role = QStringLiteral("Cadreuse"))
{
    Person person;
    person.name = name;
    person.role = role;
    return person;
}

// The widget drawn into an image at a device pixel ratio, on the window background.
inline QImage renderWidget(QWidget* widget, qreal ratio = 1, const QColor& background = KorTheme::windowBackground())
{
    QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Saved under $KORVANEL_SHOTS (when set) as <name>.png, for a look by eye.
inline void keepShot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("KORVANEL_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The largest difference of one channel between two colours.
inline int colourDistance(const QColor& a, const QColor& b)
{
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// Whether some pixel of the area (device-independent coordinates) is within
// `tolerance` of the colour.
inline bool areaHasColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 10)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)), area.size() * ratio);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (image.rect().contains(x, y) && colourDistance(image.pixelColor(x, y), colour) <= tolerance)
                return true;
        }
    }
    return false;
}

// A click at a point of a widget, delivered to the child that is under it, as
// the window would deliver it.
inline void clickAt(QWidget* widget, const QPoint& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = widget->childAt(point);
    if (!target)
        target = widget;
    QTest::mouseClick(target, Qt::LeftButton, modifiers, target->mapFrom(widget, point));
}

// A click on the centre of a day's cell in the planning screen's months; false
// when the day is not displayed.
inline bool clickDayOn(PlanningView& view, const QDate& day, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (CalendarMonth* month : view.months()) {
        if (month->month().year() == day.year() && month->month().month() == day.month()) {
            clickAt(month, month->cellRect(int(monthCells(month->month()).indexOf(day))).center(), modifiers);
            return true;
        }
    }
    return false;
}
