/*
 * Adapts Qt's Fusion style with its own metrics, centred tabs, roomier push buttons, painted check
 * boxes and focus rings in the accent colour. Each override handles the cases it changes and
 * leaves the rest to QProxyStyle. The button layout is shared between two of them:
 * sizeFromContents reserves extra width, and drawControl spends it on the wider gap between symbol
 * and text, so a change to iconTextGap concerns both.
 */
#include "ui/AppStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace {

// Between a button's symbol and its text. Fusion leaves 4 pixels, which glyphs
// that fill their box (the book of "Notice d’utilisation") touch.
constexpr int iconTextGap = 8;

// Whether the control has the focus and the user moves it with the keyboard:
// only then is the focus ring drawn, as on the desktops that show one.
bool showsKeyboardFocus(const QStyleOption* option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

// Leaves its pen and brush set on the painter, so callers save and restore around it.
void paintFocusRing(QPainter* painter, const QRectF& rect, qreal radius, const QColor& accent)
{
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(accent, 2));
    // Half of the 2-pixel pen falls outside the path, so the inset of 1 keeps the whole ring
    // within the rectangle.
    painter->drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
}

// A box with a light outline, filled with the accent and a white tick when on.
void paintCheckBox(QPainter* painter, const QStyleOption* option)
{
    const QPalette& palette = option->palette;
    const bool enabled = option->state & QStyle::State_Enabled;
    // The partly checked state counts as on for the fill, then gets a dash in place of the tick.
    const bool on = option->state & (QStyle::State_On | QStyle::State_NoChange);
    // The Active group keeps the accent the same in a window without focus and in a disabled box,
    // which is told apart by its opacity.
    const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!enabled) {
        painter->setOpacity(0.45);
    }
    painter->setPen(on ? QPen(accent, 1) : QPen(QColor(255, 255, 255, 150), 1.2));
    painter->setBrush(on ? accent : palette.color(QPalette::Base));
    painter->drawRoundedRect(box, 3, 3);
    if (option->state & QStyle::State_NoChange) {
        painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(QPointF(box.left() + 3, box.center().y()), QPointF(box.right() - 3, box.center().y()));
    } else if (on) {
        // The points are fractions of the box, so the tick scales with it: a 16-pixel indicator
        // leaves a box of 13, where the tick starts 2.86 from the left and 6.76 from the top.
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.28);
        painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
    painter->restore();
}

} // namespace

// The proxy takes ownership of the Fusion style created here.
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
    // Applies to push buttons with or without an icon: a base size of 80 by 24 becomes 86 by 30,
    // while a height of 36 stays.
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
    // Only a left-to-right button with both icon and text, and no menu, is laid out here. The null
    // test comes before the first use of the button, as the cast fails for options of another
    // type.
    if (element != CE_PushButtonLabel || !button || button->icon.isNull() || button->text.isEmpty()
        || button->direction != Qt::LeftToRight || (button->features & QStyleOptionButton::HasMenu)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect area = button->rect;
    const QSize iconSize = button->iconSize;
    const int textWidth = button->fontMetrics.size(Qt::TextShowMnemonic, button->text).width();
    const int total = iconSize.width() + iconTextGap + textWidth;
    // A block wider than the button would start left of its area, so the base style arranges it
    // instead.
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

    // The text is drawn by the base style from a copy without the icon, which keeps its colours
    // and mnemonic handling and does not paint the symbol twice.
    QStyleOptionButton textOnly(*button);
    textOnly.icon = QIcon();
    // QRect::right() is the last column inside the rectangle, hence the + 1. In an area 100 wide
    // starting at 0, with an icon of 16 and a text of 60, the block takes 84: the icon starts at 8
    // and the text at 32.
    textOnly.rect = QRect(iconRect.right() + 1 + iconTextGap, area.top(), textWidth, area.height());
    QProxyStyle::drawControl(element, &textOnly, painter, widget);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        paintCheckBox(painter, option);
        return;
    case PE_PanelButtonCommand:
        // The panel comes first, since it would cover a ring drawn before it.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (showsKeyboardFocus(option)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            paintFocusRing(painter, option->rect, 4, option->palette.color(QPalette::Active, QPalette::Highlight));
            painter->restore();
        }
        return;
    case PE_FrameFocusRect:
        // Check boxes show their focus with a ring around the box.
        if (qobject_cast<const QAbstractButton*>(widget) && !qobject_cast<const QPushButton*>(widget)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            paintFocusRing(painter, option->rect, 3, option->palette.color(QPalette::Active, QPalette::Highlight));
            painter->restore();
            return;
        }
        // Push buttons, widgets that are no buttons and a null widget go on to the base drawing.
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
