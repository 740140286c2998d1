#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRectF>

class QPainter;

// The application's own logo, the "AppLogo" resource.

// False when the resource is missing from the executable.
bool hasAppLogo();
// Draws the logo scaled to fit `box`, centred, aspect kept; the rectangle it
// took (empty when there is no logo).
QRectF paintAppLogo(QPainter& painter, const QRectF& box);
QPixmap appLogoPixmap(int side, qreal devicePixelRatio = 1.0);
QIcon appLogoIcon();
