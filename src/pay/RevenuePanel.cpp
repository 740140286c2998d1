/*
 * Shows the revenue per year, the comparison with the same span a year earlier and a foldable
 * editor of the manual history. The first two are redrawn from what the caller passes to
 * showRevenue, while the history is read from the store and written back to it. An edit never
 * touches the rows directly: it sends a changed list to the store, whose revenueHistoryChanged
 * signal leads to refreshHistory. That method keeps the existing row widgets as long as the
 * records' ids match, so the ids tie a row to its record.
 */
#include "pay/RevenuePanel.h"

#include "model/Store.h"
#include "pay/PayClock.h"
#include "platform/SymbolIcon.h"
#include "ui/AmountField.h"
#include "ui/Buttons.h"
#include "ui/CardPanel.h"
#include "ui/Labels.h"
#include "ui/MoneyText.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A width of 0 leaves the cell free to stretch; a positive one fixes it, since each row has its
// own layout and shares no column widths with the others.
QLabel* cell(const QString& text, int width, Qt::Alignment alignment, bool secondary = false)
{
    QLabel* label = secondary ? secondaryLabel(text) : new QLabel(text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0) {
        label->setFixedWidth(width);
    }
    return label;
}

// Starts from the label's own font so that only the weight changes, and returns the same label so
// that the call can wrap cell().
QLabel* bold(QLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A row of the table: a first column, HT and TTC sharing the width, a last column.
QWidget* tableRow(QWidget* first, const QString& ht, const QString& ttc, QLabel* last)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(cell(ht, 0, Qt::AlignRight), 1);
    layout->addWidget(cell(ttc, 0, Qt::AlignRight), 1);
    layout->addWidget(last);
    return row;
}

// Stacks the source under the year in a column of fixed width. An empty source adds no label, so
// no blank line is left below the year.
QWidget* yearColumn(const QString& year, const QString& source)
{
    auto* column = new QWidget;
    column->setFixedWidth(110);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(boldLabel(year));
    if (!source.isEmpty()) {
        QLabel* sourceLabel = secondaryLabel(source);
        sourceLabel->setFont(textStyleFont(TextStyle::caption2));
        layout->addWidget(sourceLabel);
    }
    return column;
}

// Empties the layout and the list together, so that yearRowTexts can't read a row that is due for
// deletion. The widgets themselves live on until control returns to the event loop.
void clear(QVBoxLayout* layout, QList<QWidget*>& widgets)
{
    for (QWidget* widget : std::as_const(widgets)) {
        layout->removeWidget(widget);
        widget->deleteLater();
    }
    widgets.clear();
}

} // namespace

QString yearSourceLabel(const YearSource& source)
{
    // The invoices case leaves the switch because its text needs the count. The plural starts at
    // 2: 1 gives "1 facture Tiime" and 3 gives "3 factures Tiime".
    switch (source.kind) {
    case YearSource::Kind::manual: return QStringLiteral("saisi");
    case YearSource::Kind::planning: return QStringLiteral("planning");
    case YearSource::Kind::invoices: break;
    }
    return QStringLiteral("%1 facture%2 Tiime")
        .arg(QString::asprintf("%lld", static_cast<long long>(source.invoiceCount)),
             source.invoiceCount >= 2 ? QStringLiteral("s") : QString());
}

QString percentText(double ratio)
{
    return growthPercentText(ratio);
}

RevenuePanel::RevenuePanel(Store& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("CA par année"));
    title->setFont(textStyleFont(TextStyle::headline));
    column->addWidget(title);

    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    const QFont caption = textStyleFont(TextStyle::caption);
    for (QLabel* label : {cell(QString(), 70, Qt::AlignLeft, true), cell(QStringLiteral("HT"), 0, Qt::AlignRight, true),
                          cell(QStringLiteral("TTC"), 0, Qt::AlignRight, true),
                          cell(QStringLiteral("Évolution TTC"), 110, Qt::AlignRight, true)}) {
        label->setFont(caption);
        // A cell made with a fixed width has equal minimum and maximum widths and gets no stretch;
        // HT and TTC share the rest equally, as they do in tableRow.
        headerLayout->addWidget(label, label->minimumWidth() == label->maximumWidth() ? 0 : 1);
    }
    column->addWidget(header);

    m_years = new QVBoxLayout;
    m_years->setSpacing(10);
    column->addLayout(m_years);

    // The rule sits inside this block with the comparison rows, so hiding the block removes the
    // separator too.
    m_comparison = new QWidget;
    auto* comparisonOuter = new QVBoxLayout(m_comparison);
    comparisonOuter->setContentsMargins(0, 0, 0, 0);
    comparisonOuter->setSpacing(10);
    comparisonOuter->addWidget(cardRule());
    m_comparisonColumn = new QVBoxLayout;
    m_comparisonColumn->setSpacing(6);
    comparisonOuter->addLayout(m_comparisonColumn);
    column->addWidget(m_comparison);

    m_toggle = new QToolButton;
    m_toggle->setText(QStringLiteral("Historique des années précédentes"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setArrowType(Qt::RightArrow);
    m_toggle->setCheckable(true);
    m_toggle->setAutoRaise(true);
    column->addWidget(m_toggle);

    m_history = new QWidget;
    auto* historyColumn = new QVBoxLayout(m_history);
    historyColumn->setContentsMargins(0, 8, 0, 0);
    historyColumn->setSpacing(8);
    m_historyRows = new QVBoxLayout;
    m_historyRows->setSpacing(8);
    historyColumn->addLayout(m_historyRows);
    auto* add = new QPushButton(SymbolIcon::icon(QStringLiteral("plus")), QStringLiteral("Ajouter une année"));
    makeBordered(add);
    historyColumn->addWidget(add, 0, Qt::AlignLeft);
    QLabel* help = secondaryLabel(
        QStringLiteral("Les années précédentes utilisent les montants saisis ici ; sans montant saisi, elles viennent "
                       "des factures Tiime importées. L’année en cours vient des factures importées, sinon de vos jours "
                       "travaillés."),
        nullptr, TextWrap::words);
    help->setFont(textStyleFont(TextStyle::caption));
    historyColumn->addWidget(help);
    // Matches the toggle, which starts unchecked with its arrow to the right. From here on only
    // the toggled signal changes the arrow and the visibility, always together.
    m_history->hide();
    column->addWidget(m_history);

    connect(m_toggle, &QToolButton::toggled, this, [this](bool open) {
        m_toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_history->setVisible(open);
    });
    connect(add, &QPushButton::clicked, this, &RevenuePanel::addYear);
    connect(&m_store, &Store::revenueHistoryChanged, this, &RevenuePanel::refreshHistory);
    // The signal covers later changes only, so the records already in the store need this first
    // fill.
    refreshHistory();
}

void RevenuePanel::showRevenue(const QList<YearLine>& lines, int currentYear,
                               const std::optional<PeriodComparison>& comparison)
{
    clear(m_years, m_yearRows);
    // The lines come in ascending order from yearLines, so walking them backwards puts the newest
    // year on top.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        QString growth;
        // Tests the year before the ratio: a later year reads "prévu" whatever its growth. Without
        // a ratio the current year reads "en cours" and a past year stays blank, as the oldest
        // line does for want of a base.
        if (it->year > currentYear) {
            growth = QStringLiteral("prévu");
        } else if (!it->growth) {
            growth = it->year == currentYear ? QStringLiteral("en cours") : QString();
        } else {
            growth = percentText(*it->growth);
        }
        QWidget* row = tableRow(yearColumn(QString::number(it->year), yearSourceLabel(it->source)),
                                moneyText(it->ht), moneyText(it->ttc), cell(growth, 110, Qt::AlignRight, true));
        m_years->addWidget(row);
        m_yearRows.append(row);
    }

    // The rows here are not kept in a list, so the layout is drained instead. takeAt hands over
    // the layout item, which must be deleted here, while its widget is a separate object with its
    // own deletion. This runs before the early return so that no old comparison remains.
    while (QLayoutItem* item = m_comparisonColumn->takeAt(0)) {
        if (item->widget() != nullptr) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    m_comparison->setVisible(comparison.has_value());
    if (!comparison) {
        return;
    }
    const QString day = QLocale().toString(comparison->today, QStringLiteral("d MMMM"));
    auto* heading = new QLabel(QStringLiteral("Même période : du 1er janvier au ") + day);
    QFont headingFont = textStyleFont(TextStyle::subheadline);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    m_comparisonColumn->addWidget(heading);
    m_comparisonColumn->addWidget(tableRow(
        cell(QString::number(currentYear), 110, Qt::AlignLeft), moneyText(comparison->currentHT),
        moneyText(comparison->currentTTC),
        cell(QString::asprintf("%lld", static_cast<long long>(comparison->currentCount)) + QStringLiteral(" fact."), 110,
             Qt::AlignRight, true)));
    // The ratio goes in the earlier year's row because the current year's last cell holds the
    // invoice count. A current TTC of 1200 against 1000 gives 0.2; if the earlier TTC is not above
    // zero, the cell stays blank even though invoices exist.
    const std::optional<double> growth = comparison->growth();
    m_comparisonColumn->addWidget(tableRow(cell(QString::number(currentYear - 1), 110, Qt::AlignLeft),
                                           moneyText(comparison->previousHT), moneyText(comparison->previousTTC),
                                           bold(cell(growth ? percentText(*growth) : QString(), 110, Qt::AlignRight))));
}

// Collects the labels nested in each row, including the two of the year column, and joins them
// with "|". A blank growth still counts as a label, so such a row ends with "|".
QStringList RevenuePanel::yearRowTexts() const
{
    QStringList texts;
    for (const QWidget* row : m_yearRows) {
        QStringList parts;
        for (const QLabel* label : row->findChildren<QLabel*>()) {
            parts.append(label->text());
        }
        texts.append(parts.join(QLatin1Char('|')));
    }
    return texts;
}

// Appends a record for the year before the current one to a copy of the list and hands the whole
// list to the store. The row is not built here but in refreshHistory, which sees that the number
// of records has changed.
void RevenuePanel::addYear()
{
    YearRevenue record;
    record.year = payNow().date().year() - 1;
    QList<YearRevenue> history = m_store.revenueHistory();
    history.append(record);
    m_store.setRevenueHistory(history);
}

// Runs in two steps: rebuild the rows if the records differ in number, id or order, then copy the
// stored values into the fields. Without the first check each saved amount would recreate the
// rows, and the user would lose the focus and any text typed in another field.
void RevenuePanel::refreshHistory()
{
    const QList<YearRevenue>& history = m_store.revenueHistory();
    bool sameRecords = history.size() == m_rows.size();
    // The sizes are compared first, so m_rows[i] stays in range, and the loop stops at the first
    // id that differs.
    for (qsizetype i = 0; sameRecords && i < history.size(); ++i) {
        sameRecords = history[i].id == m_rows[i].id;
    }
    if (!sameRecords) {
        for (const HistoryRow& old : std::as_const(m_rows)) {
            m_historyRows->removeWidget(old.row);
            // Hidden at once because deletion comes later. It has to come later: a signal from a
            // widget in this very row, such as its remove button, may still be running.
            old.row->hide();
            old.row->deleteLater();
        }
        m_rows.clear();
        for (const YearRevenue& record : history) {
            HistoryRow made{record.id, new QWidget, new QLineEdit, new AmountField, new AmountField};
            auto* layout = new QHBoxLayout(made.row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(8);
            made.year->setPlaceholderText(QStringLiteral("Année"));
            made.year->setFixedWidth(80);
            made.ht->setPlaceholderText(QStringLiteral("HT"));
            made.ttc->setPlaceholderText(QStringLiteral("TTC"));
            for (AmountField* field : {made.ht, made.ttc}) {
                field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            auto* remove = new QToolButton;
            remove->setIcon(SymbolIcon::icon(QStringLiteral("minus.circle")));
            remove->setAutoRaise(true);
            remove->setToolTip(QStringLiteral("Supprimer"));
            layout->addWidget(made.year);
            layout->addWidget(made.ht, 1);
            layout->addWidget(made.ttc, 1);
            layout->addWidget(remove);
            m_historyRows->addWidget(made.row);

            // Copied for the handlers below, which outlive `record`. They look the record up by id
            // because its position in the list can change.
            const QUuid id = record.id;
            // Reads the list afresh at the time of the edit, so that changes made since the row
            // was built are not overwritten. Only the record with this id is altered; if it is
            // gone, the list goes back as it was.
            auto change = [this, id](const std::function<void(YearRevenue&)>& set) {
                QList<YearRevenue> records = m_store.revenueHistory();
                for (YearRevenue& stored : records) {
                    if (stored.id == id) {
                        set(stored);
                        break;
                    }
                }
                m_store.setRevenueHistory(records);
            };
            QLineEdit* yearField = made.year;
            connect(made.year, &QLineEdit::editingFinished, this, [this, yearField, change] {
                // editingFinished also fires when the field merely loses the focus, so without
                // this test passing through it would write to the store.
                if (!yearField->isModified()) {
                    return;
                }
                // Must come before the store is written or the row refreshed, because
                // refreshHistory leaves a modified field alone. With the flag cleared, typing
                // "abc" brings the stored year back, and " 2023 " is shown again as "2023".
                yearField->setModified(false);
                bool ok = false;
                const int year = QLocale().toInt(yearField->text().trimmed(), &ok);
                if (ok) {
                    change([year](YearRevenue& r) { r.year = year; });
                } else {
                    refreshHistory();
                }
            });
            // The amounts are not optional: an empty or unreadable text shows
            // the stored value again and writes nothing.
            connect(made.ht, &AmountField::amountCommitted, this, [this, change](const std::optional<double>& v) {
                if (v) {
                    change([v](YearRevenue& r) { r.ht = *v; });
                } else {
                    refreshHistory();
                }
            });
            connect(made.ttc, &AmountField::amountCommitted, this, [this, change](const std::optional<double>& v) {
                if (v) {
                    change([v](YearRevenue& r) { r.ttc = *v; });
                } else {
                    refreshHistory();
                }
            });
            // Filters by id into a new list. The row goes away when refreshHistory finds that the
            // ids no longer match.
            connect(remove, &QToolButton::clicked, this, [this, id] {
                QList<YearRevenue> kept;
                for (const YearRevenue& stored : m_store.revenueHistory()) {
                    if (stored.id != id) {
                        kept.append(stored);
                    }
                }
                m_store.setRevenueHistory(kept);
            });
            m_rows.append(made);
        }
    }
    // By now m_rows has one row per record in the same order, whether kept or rebuilt, so one
    // index serves both lists.
    for (qsizetype i = 0; i < history.size(); ++i) {
        const HistoryRow& row = m_rows[i];
        const QString year = QString::number(history[i].year);
        // Text the user is still typing is left alone. An equal text is not set again, since
        // setText would move the cursor to the end, and the blocker keeps this update from being
        // signalled as a change.
        if (!row.year->isModified() && row.year->text() != year) {
            const QSignalBlocker blocker(row.year);
            row.year->setText(year);
        }
        // An amount being edited is kept in the same way, and HT and TTC are tested apart, so that
        // saving one does not discard what is typed in the other.
        if (!row.ht->isEdited()) {
            row.ht->setAmount(history[i].ht);
        }
        if (!row.ttc->isEdited()) {
            row.ttc->setAmount(history[i].ttc);
        }
    }
}
