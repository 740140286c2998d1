#include "ui/ScreenLayout.h"

#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int columnPadding = 24;

} // namespace

QVBoxLayout* scrollingColumn(QWidget* screen, const QMargins& bleed)
{
    const auto pad = [bleed](int right) {
        return QMargins(columnPadding - bleed.left(), columnPadding - bleed.top(), qMax(0, right - bleed.right()),
                        qMax(0, columnPadding - bleed.bottom()));
    };
    auto* scroll = new QScrollArea(screen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the sidebar to the screen's own controls; the area follows
    // the focused one.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(pad(columnPadding));
    column->setSpacing(22);
    scroll->setWidget(content);
    // The vertical scroll bar takes its width from the column's right padding
    // while it shows (it shows when there is a range to scroll), so that the
    // header's buttons stay where they are when a search makes it come or go.
    QScrollBar* bar = scroll->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::rangeChanged, column, [bar, column, pad](int minimum, int maximum) {
        const int right = maximum > minimum ? qMax(0, columnPadding - bar->sizeHint().width()) : columnPadding;
        column->setContentsMargins(pad(right));
    });

    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return column;
}

QHBoxLayout* screenHeader(const QString& title, QLabel* subtitle, const QList<QWidget*>& buttons,
                          Qt::Alignment buttonAlignment)
{
    auto* titleLabel = new QLabel(title);
    titleLabel->setFont(textStyleFont(TextStyle::largeTitle));
    subtitle->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitle);

    auto* row = new QHBoxLayout;
    row->addLayout(texts, 1);
    for (QWidget* button : buttons)
        row->addWidget(button, 0, buttonAlignment);
    return row;
}
