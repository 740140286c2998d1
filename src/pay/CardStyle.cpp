/*
 * Installs a layout in a new card, which then owns it; the card has no parent yet.
 */
#include "pay/CardStyle.h"

#include "ui/CardPanel.h"

#include <QLayout>
#include <QSizePolicy>

CardPanel* cardStyle(QLayout* content)
{
    auto* card = new CardPanel(16);
    content->setContentsMargins(18, 18, 18, 18);
    card->setLayout(content);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return card;
}
