#pragma once

#include "pay/PayEntries.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// One card of the pay blocks: the pay groups of the days in one payment state.
struct PayBlock
{
    QString title;
    QColor tint;
    QList<PayGroup> groups;
    bool showsVAT = false;
};

// "En facturation", "Paiement à venir" and "Intermittent", over every entry.
QList<PayBlock> payBlocks(const QList<PayEntry>& entries);

// The card of one block: a tinted title band, a line per group, the totals.
class PayBlockCard : public QWidget
{
    Q_OBJECT

public:
    explicit PayBlockCard(const PayBlock& block, QWidget* parent = nullptr);

    // The texts of the card from top to bottom, for tests and accessibility.
    QStringList lineTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
