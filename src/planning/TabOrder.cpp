#include "planning/TabOrder.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLayout>

#include <algorithm>

void tabThroughButtonsInRowOrder(QWidget* previous, QDialogButtonBox* box)
{
    QList<QAbstractButton*> buttons = box->buttons();
    // The box's own layout holds them in the order they show.
    QLayout* row = box->layout();
    const auto position = [row](QAbstractButton* button) { return row ? row->indexOf(button) : 0; };
    std::stable_sort(buttons.begin(), buttons.end(),
                     [&](QAbstractButton* a, QAbstractButton* b) { return position(a) < position(b); });
    // Tab onto the box itself would lead to its proxy, the first button, and
    // the buttons after the box's place in the chain would never be reached.
    box->setFocusProxy(nullptr);
    for (QAbstractButton* button : std::as_const(buttons)) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
}
