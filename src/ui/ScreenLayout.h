#pragma once

#include <QLayout>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>

#include <utility>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The body of a screen: a vertical scroll area filling `screen`, holding a
// column with 24 points of padding and 22 between its children. A screen whose
// children draw beyond their frame (`bleed`) gets that much less padding and
// pads its other rows back in itself.
QVBoxLayout* scrollingColumn(QWidget* screen, const QMargins& bleed = {});

// The header row of a screen: the large title over `subtitle` (a secondary
// label), a flexible space, then the buttons.
QHBoxLayout* screenHeader(const QString& title, QLabel* subtitle, const QList<QWidget*>& buttons,
                          Qt::Alignment buttonAlignment = Qt::AlignVCenter);

// Takes a screen's cards out of its layout before it shows others. They are
// deleted later: the card whose signal led here may still be on the stack.
template <typename Card>
void discardCards(QLayout* layout, QList<Card*>& cards)
{
    for (Card* card : std::as_const(cards)) {
        layout->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    cards.clear();
}

// Opens the sheet `make` builds as the screen's one editor, deleted when it
// closes; does nothing while an editor is open already.
template <typename Sheet, typename Make>
void openSheet(QPointer<Sheet>& sheet, Make&& make)
{
    if (sheet)
        return;
    sheet = std::forward<Make>(make)();
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
