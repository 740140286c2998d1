/*
 * Adjusts Qt's Fusion style: wider button margins, 16-pixel icons, centred tabs and larger push
 * buttons. Each override answers for the few values it changes and hands the rest to the proxied
 * style.
 */
#include "app/AppStyle.h"

#include <QStyleFactory>

// The proxy style takes ownership of the Fusion style it is given.
AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ButtonMargin:
        return 14;
    case PM_ButtonIconSize:
    case PM_SmallIconSize:
        return 16;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const
{
    if (hint == SH_TabBar_Alignment) {
        return Qt::AlignCenter;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const
{
    // Fusion's size is the starting point: 80 × 24 becomes 86 × 30, while a height of 36 is kept.
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_PushButton) {
        // Room between the symbol and the text, and a taller button.
        result.rwidth() += 6;
        result.setHeight(qMax(result.height(), 30));
    }
    return result;
}
