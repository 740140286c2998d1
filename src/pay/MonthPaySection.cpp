/*
 * Shows the working days of one month with their sums. Data enters through showMonth, which
 * narrows the entries to the month, fills the tiles and refreshes one row per day, rebuilding the
 * rows only when the person or the day keys differ from those last shown. User actions go the
 * other way: the navigation buttons and the rows end in signals of this section, which changes
 * neither the month nor the entries itself. The display follows when showMonth is called again.
 */
#include "pay/MonthPaySection.h"

#include "pay/CardStyle.h"
#include "pay/PayDayRow.h"
#include "platform/SymbolIcon.h"
#include "ui/CardPanel.h"
#include "ui/DateTexts.h"
#include "ui/EmptyPanel.h"
#include "ui/Labels.h"
#include "ui/MoneyText.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CardPanel* metricTile(const QString& label, const QString& value, QLabel** valueLabel)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    QLabel* caption = secondaryLabel(label);
    caption->setFont(textStyleFont(TextStyle::caption));
    auto* shown = new QLabel(value);
    QFont font = textStyleFont(TextStyle::title2);
    font.setBold(true);
    shown->setFont(font);
    column->addWidget(caption);
    column->addWidget(shown);
    if (valueLabel != nullptr) {
        *valueLabel = shown;
    }
    // Both labels were created without a parent; they become children of the card when it takes
    // the column as its layout.
    return cardStyle(column);
}

QList<PayEntry> monthEntries(const QList<PayEntry>& entries, const QDate& month)
{
    QList<PayEntry> kept;
    for (const PayEntry& entry : entries) {
        // The year is compared too: 15 March 2024 selects all of March 2024 but nothing of March
        // 2023. The input order is kept, so the result is in day order only if the entries were.
        if (entry.day.year() == month.year() && entry.day.month() == month.month()) {
            kept.append(entry);
        }
    }
    return kept;
}

MonthTotals monthTotals(const QList<PayEntry>& monthEntries)
{
    MonthTotals totals;
    double all = 0;
    for (const PayEntry& entry : monthEntries) {
        (entry.intermittent ? totals.intermittent : totals.invoiced) += entry.amount;
        all += entry.amount;
    }
    totals.days = monthEntries.size();
    // A month without entries averages 0; the division would otherwise be 0 / 0 and show a NaN.
    totals.average = totals.days > 0 ? all / double(totals.days) : 0;
    return totals;
}

MonthPaySection::MonthPaySection(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Jours travaillés"), this);
    QFont titleFont = textStyleFont(TextStyle::title2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch(1);
    m_previous = new QPushButton(SymbolIcon::icon(QStringLiteral("chevron.left")), QString(), this);
    m_previous->setAccessibleName(QStringLiteral("Mois précédent"));
    m_monthLabel = new QLabel(this);
    QFont monthFont = textStyleFont(TextStyle::subheadline);
    monthFont.setBold(true);
    m_monthLabel->setFont(monthFont);
    m_monthLabel->setMinimumWidth(130);
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_next = new QPushButton(SymbolIcon::icon(QStringLiteral("chevron.right")), QString(), this);
    m_next->setAccessibleName(QStringLiteral("Mois suivant"));
    m_today = new QPushButton(QStringLiteral("Aujourd’hui"), this);
    header->addWidget(m_previous);
    header->addWidget(m_monthLabel);
    header->addWidget(m_next);
    header->addWidget(m_today);
    column->addLayout(header);
    // The buttons only ask for another month, by an offset of -1 or 1; the label and rows stay as
    // they are until showMonth brings the new one.
    connect(m_previous, &QPushButton::clicked, this, [this] { emit monthShiftRequested(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { emit monthShiftRequested(1); });
    connect(m_today, &QPushButton::clicked, this, &MonthPaySection::currentMonthRequested);

    // The tiles are appended to m_tileValues row by row, so this reading order must match the
    // order of the values in showMonth, which fills them by index.
    const QList<QList<QString>> tileRows{
        {QStringLiteral("Total sur facture (HT)"), QStringLiteral("Total intermittent"),
         QStringLiteral("Total (facture + intermittent)")},
        {QStringLiteral("Jours travaillés"), QStringLiteral("Moyenne par jour")}};
    for (const QList<QString>& labels : tileRows) {
        auto* tiles = new QHBoxLayout;
        tiles->setSpacing(12);
        for (const QString& label : labels) {
            QLabel* value = nullptr;
            // Equal stretch shares each line evenly, so the two tiles of the second line are wider
            // than the three of the first. The values stay empty until showMonth.
            tiles->addWidget(metricTile(label, QString(), &value), 1);
            m_tileValues.append(value);
        }
        column->addLayout(tiles);
    }

    m_empty = new EmptyPanel(QStringLiteral("Aucun jour travaillé ce mois-ci"),
                             QStringLiteral("Renseignez un client ou un montant dans le détail d’une date du planning."),
                             QStringLiteral("eurosign.circle"), this);
    column->addWidget(m_empty);
    m_listColumn = new QVBoxLayout;
    m_listColumn->setSpacing(0);
    // The card owns this column from here on; rebuildRows later creates the rows and dividers as
    // children of the card and places them in it.
    m_list = cardStyle(m_listColumn);
    m_list->setParent(this);
    column->addWidget(m_list);
    m_caption = secondaryLabel(
        QStringLiteral("Un jour travaillé est une date avec un client ou un montant. Sans montant saisi, le tarif par "
                       "jour de la fiche client s’applique. Un jour reste « À facturer » tant que vous ne changez pas "
                       "son paiement. Ces montants restent sur cet appareil : ils ne sont ni exportés, ni envoyés par "
                       "mail ou à Google Agenda."),
        this, TextWrap::words);
    m_caption->setFont(textStyleFont(TextStyle::caption));
    column->addWidget(m_caption);
}

void MonthPaySection::showMonth(const QUuid& personID, const QList<PayEntry>& entries,
                                const QMap<QString, DayDetails>& details, const QDate& month)
{
    const QString title = monthTitle(month);
    if (m_monthLabel->text() != title) {
        m_monthLabel->setText(title);
    }
    const QList<PayEntry> shown = monthEntries(entries, month);
    const MonthTotals totals = monthTotals(shown);
    const QStringList values{moneyText(totals.invoiced), moneyText(totals.intermittent),
                             moneyText(totals.invoiced + totals.intermittent),
                             QString::asprintf("%lld", static_cast<long long>(totals.days)),
                             moneyText(totals.average)};
    for (qsizetype i = 0; i < values.size(); ++i) {
        // A label is only set when its text differs, which spares a needless update of the layout
        // when a refresh changes nothing.
        if (m_tileValues[i]->text() != values[i]) {
            m_tileValues[i]->setText(values[i]);
        }
    }

    QStringList keys;
    for (const PayEntry& entry : shown) {
        keys.append(entry.key);
    }
    // The keys are compared in order. A new amount or status alone keeps the rows, so a field in
    // use stays. The person counts even when the days agree, because each row is created for one
    // person and would otherwise still belong to the previous one.
    if (personID != m_shownPerson || keys != m_shownKeys) {
        rebuildRows(personID, shown);
    }
    // This has to follow the rebuild: only then does m_rows hold one row per shown entry, in the
    // same order. A day without stored details gets default ones from value().
    for (qsizetype i = 0; i < shown.size(); ++i) {
        m_rows[i]->refresh(shown[i], details.value(shown[i].key));
    }
    m_empty->setVisible(shown.isEmpty());
    m_list->setVisible(!shown.isEmpty());
    m_caption->setVisible(!shown.isEmpty());
}

void MonthPaySection::rebuildRows(const QUuid& personID, const QList<PayEntry>& entries)
{
    // The row whose picker or field led here may still be on the stack.
    for (QWidget* old : std::as_const(m_rows)) {
        m_listColumn->removeWidget(old);
        // Deletion waits for the event loop, and a row outside the layout would stay visible until
        // then.
        old->hide();
        old->deleteLater();
    }
    for (QWidget* old : std::as_const(m_dividers)) {
        m_listColumn->removeWidget(old);
        old->deleteLater();
    }
    m_rows.clear();
    m_dividers.clear();
    for (const PayEntry& entry : entries) {
        auto* row = new PayDayRow(personID, entry.key, m_list);
        // A row's choices are passed on unchanged as signals of this section, with the person and
        // the day key they carry.
        connect(row, &PayDayRow::intermittentChosen, this, &MonthPaySection::intermittentChosen);
        connect(row, &PayDayRow::payStatusChosen, this, &MonthPaySection::payStatusChosen);
        connect(row, &PayDayRow::amountCommitted, this, &MonthPaySection::amountCommitted);
        m_listColumn->addWidget(row);
        // Each row is followed by its own rule, the last one included. The rules are kept in a
        // list of their own so that the next rebuild can remove them too.
        QWidget* divider = cardRule(m_list);
        m_listColumn->addWidget(divider);
        m_rows.append(row);
        m_dividers.append(divider);
    }
    // Remembering what the rows stand for lets the next showMonth keep them. Without this every
    // call would rebuild the list and interrupt an edit.
    m_shownPerson = personID;
    m_shownKeys.clear();
    for (const PayEntry& entry : entries) {
        m_shownKeys.append(entry.key);
    }
}
