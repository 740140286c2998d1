/*
 * Sorts pay entries into three blocks by kind and payment status, and draws a block as a card with
 * one line per group and its totals. payBlocks does the selection and leaves the grouping to
 * payGroups; PayBlockCard builds its labels once from the finished block and does not follow later
 * changes, so new figures need a new card. The band and label classes at the top do their own
 * painting.
 */
#include "pay/PayBlocks.h"

#include "ui/CardPanel.h"
#include "ui/KorTheme.h"
#include "ui/Labels.h"
#include "ui/MoneyText.h"
#include "ui/Typography.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <functional>

namespace {

QList<PayEntry> kept(const QList<PayEntry>& entries, const std::function<bool(const PayEntry&)>& keep)
{
    QList<PayEntry> selection;
    for (const PayEntry& entry : entries) {
        if (keep(entry)) {
            selection.append(entry);
        }
    }
    return selection;
}

// The title band: the tint at 25 % behind the title.
class TitleBand : public QLabel
{
public:
    TitleBand(const QString& title, const QColor& tint) : QLabel(title), m_tint(tint)
    {
        setAlignment(Qt::AlignCenter);
        setFont(textStyleFont(TextStyle::headline));
        setContentsMargins(8, 8, 8, 8);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The alpha is set on a copy, so the stored tint stays as given.
        QColor fill = m_tint;
        fill.setAlphaF(0.25);
        QPainterPath band;
        band.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(band, fill);
        // QLabel opens its own painter on this widget, and only one may be active at a time.
        // Painting the text afterwards also puts it above the band.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    QColor m_tint;
};

// A group's label on at most two lines; a longer one ends its second line with
// "…", so that a cut label shows that it is cut.
class TwoLineLabel : public QLabel
{
public:
    explicit TwoLineLabel(const QString& text) : QLabel(text)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        // The height is capped at two lines of the font in use at this moment; a larger font set
        // later would not raise the cap.
        setMaximumHeight(fontMetrics().lineSpacing() * 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect area = contentsRect();
        QTextLayout layout(text(), font());
        layout.beginLayout();
        qreal y = 0;
        for (int shown = 0; shown < 2; ++shown) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLineWidth(area.width());
            // Text left after the first line is normal, but after the second it has to be cut. If
            // line two starts at 20 and holds 18 of 50 characters, 38 < 50, so everything from 20
            // on is elided to the width.
            const bool more = line.textStart() + line.textLength() < text().size();
            if (shown == 1 && more) {
                // Line breaks in the remainder become single spaces, since it is drawn as one
                // line.
                const QString rest = text().mid(line.textStart()).simplified();
                // drawText takes the baseline, hence the added ascent, while QTextLine::draw below
                // works from the top of the line.
                painter.drawText(QPointF(area.left(), area.top() + y + fontMetrics().ascent()),
                                 fontMetrics().elidedText(rest, Qt::ElideRight, area.width()));
                break;
            }
            line.setPosition(QPointF(0, y));
            line.draw(&painter, area.topLeft());
            y += fontMetrics().lineSpacing();
        }
        layout.endLayout();
    }
};

QLabel* amountLabel(double euros, bool bold, bool secondary)
{
    QLabel* label = secondary ? secondaryLabel(moneyText(euros)) : new QLabel(moneyText(euros));
    // Starting from the label's own font keeps whatever size secondaryLabel gave it; only the
    // weight is set.
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

QList<PayBlock> payBlocks(const QList<PayEntry>& entries)
{
    // The three conditions exclude one another, so an entry lands in one block at most. A paid
    // entry lands in none, intermittent or not, while an intermittent one stays in the last block
    // until it is paid.
    const auto toInvoice =
        kept(entries, [](const PayEntry& e) { return !e.intermittent && e.status == PayStatus::toInvoice; });
    const auto invoiced =
        kept(entries, [](const PayEntry& e) { return !e.intermittent && e.status == PayStatus::invoiced; });
    const auto intermittent =
        kept(entries, [](const PayEntry& e) { return e.intermittent && e.status != PayStatus::paid; });
    return {{QStringLiteral("En facturation"), QColor(0x30, 0xD1, 0x58), payGroups(toInvoice), true},
            {QStringLiteral("Paiement à venir"), QColor(0x8E, 0x8E, 0x93), payGroups(invoiced), true},
            {QStringLiteral("Intermittent"), QColor(0xFF, 0x37, 0x5F), payGroups(intermittent), false}};
}

PayBlockCard::PayBlockCard(const PayBlock& block, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(new TitleBand(block.title, block.tint));
    // An empty block still gets its totals below, which then show zero amounts.
    if (block.groups.isEmpty()) {
        QLabel* nothing = secondaryLabel(QStringLiteral("Rien à afficher"));
        nothing->setContentsMargins(0, 4, 0, 4);
        column->addWidget(nothing);
    }
    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(8);
    lines->setVerticalSpacing(8);
    lines->setColumnStretch(0, 1);
    // Column 1 holds no widget; it only keeps a gap between the label and the amounts.
    lines->setColumnMinimumWidth(1, 8);
    double total = 0;
    int row = 0;
    for (const PayGroup& group : block.groups) {
        lines->addWidget(new TwoLineLabel(group.label), row, 0);
        lines->addWidget(amountLabel(group.ht, false, false), row, 2);
        if (block.showsVAT) {
            // The amount with VAT: 100 HT shows 120. The totals below use the same rate, so these
            // figures must change together.
            lines->addWidget(amountLabel(group.ht * 1.2, false, true), row, 3);
        }
        total += group.ht;
        ++row;
    }
    column->addLayout(lines);
    column->addWidget(cardRule());

    auto* totals = new QGridLayout;
    totals->setColumnStretch(1, 1);
    totals->addWidget(boldLabel(block.showsVAT ? QStringLiteral("TOTAL HT") : QStringLiteral("TOTAL")), 0, 0);
    totals->addWidget(amountLabel(total, true, false), 0, 2);
    if (block.showsVAT) {
        totals->addWidget(secondaryLabel(QStringLiteral("TVA")), 1, 0);
        // TVA and TTC are derived from the summed HT, not from the lines: groups of 100 and 50
        // give 150 HT, 30 TVA and 180 TTC.
        totals->addWidget(amountLabel(total * 0.2, false, true), 1, 2);
        totals->addWidget(boldLabel(QStringLiteral("TOTAL TTC")), 2, 0);
        totals->addWidget(amountLabel(total * 1.2, true, false), 2, 2);
    }
    column->addLayout(totals);
    column->addStretch(1);
}

QStringList PayBlockCard::lineTexts() const
{
    QStringList texts;
    // The search covers labels at any depth, including the title band and the group labels. A
    // group's text is returned in full even where painting cuts it with "…".
    for (const QLabel* label : findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

void PayBlockCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), 16);
}
