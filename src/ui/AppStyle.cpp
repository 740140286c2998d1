#include "ui/AppStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace {

// Between a button's symbol and its text. Fusion leaves 4 pixels, which glyphs
// that fill their box (the book of "Notice d’utilisation") touch.
constexpr int iconTextGap = 8;

} // namespace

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
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_PushButton) {
        // Room between the symbol and the text, and a taller button.
        result.rwidth() += 6;
        result.setHeight(qMax(result.height(), 30));
    }
    return result;
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButtonLabel || !button || button->icon.isNull() || button->text.isEmpty()
        || button->direction != Qt::LeftToRight || (button->features & QStyleOptionButton::HasMenu)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect area = button->rect;
    const QSize iconSize = button->iconSize;
    const int textWidth = button->fontMetrics.size(Qt::TextShowMnemonic, button->text).width();
    const int total = iconSize.width() + iconTextGap + textWidth;
    if (total > area.width()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The symbol and the text as one block, centred.
    const int left = area.left() + (area.width() - total) / 2;
    const QRect iconRect(QPoint(left, area.top() + (area.height() - iconSize.height()) / 2), iconSize);
    const bool enabled = button->state & State_Enabled;
    const QIcon::Mode mode = !enabled ? QIcon::Disabled
                             : (button->state & State_HasFocus) ? QIcon::Active
                                                                 : QIcon::Normal;
    const QIcon::State state = (button->state & State_On) ? QIcon::On : QIcon::Off;
    button->icon.paint(painter, iconRect, Qt::AlignCenter, mode, state);

    QStyleOptionButton textOnly(*button);
    textOnly.icon = QIcon();
    textOnly.rect = QRect(iconRect.right() + 1 + iconTextGap, area.top(), textWidth, area.height());
    QProxyStyle::drawControl(element, &textOnly, painter, widget);
}
