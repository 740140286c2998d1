#pragma once

#include "ui/KorTheme.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStyleFactory>
#include <QWidget>

// The application's look (as the application installs it): Fusion, the rounded
// font and the dark palette with the blue accent.
inline void applyTeamLook()
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    loadRoundedFont();
    QApplication::setFont(textStyleFont(TextStyle::body));
    QApplication::setPalette(KorTheme::darkPalette(KorTheme::blue()));
}

// A grab of the widget on the window background at twice the resolution; saved
// under $KORVANEL_SHOTS (when set) as <name>.png.
inline QImage grabShot(QWidget* widget, const QString& name)
{
    QImage image(widget->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(KorTheme::windowBackground());
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString folder = qEnvironmentVariable("KORVANEL_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return image;
}

#include <QTest>

// Types a text into the focused-or-given widget as key presses; unlike
// QTest::keyClicks it takes any characters (accents, combining marks).
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}
