#pragma once

#include "pay/PayEntries.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QUuid>
#include <QWidget>

class CardPanel;
class EmptyPanel;
class PayDayRow;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A tile: a caption over a value, on the card look. `value` receives the value's
// label so that the tile can be updated in place.
CardPanel* metricTile(const QString& label, const QString& value, QLabel** valueLabel = nullptr);

// The month sums of a collaborator's working days.
struct MonthTotals
{
    double invoiced = 0;
    double intermittent = 0;
    qsizetype days = 0;
    double average = 0;
};
// The entries of the month of `month` (any day of it), in day order.
QList<PayEntry> monthEntries(const QList<PayEntry>& entries, const QDate& month);
MonthTotals monthTotals(const QList<PayEntry>& monthEntries);

// The working days of one month: the month navigation, five tiles, then one
// row per day (or the empty panel). Rows are kept while the same days are
// shown, and rebuilt only when the person or the days change.
class MonthPaySection : public QWidget
{
    Q_OBJECT

public:
    explicit MonthPaySection(QWidget* parent = nullptr);

    void showMonth(const QUuid& personID, const QList<PayEntry>& entries, const QMap<QString, DayDetails>& details,
                   const QDate& month);

    QLabel* monthLabel() const { return m_monthLabel; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* todayButton() const { return m_today; }
    // "Total sur facture (HT)", "Total intermittent", "Total (facture +
    // intermittent)", "Jours travaillés", "Moyenne par jour".
    QList<QLabel*> tileValues() const { return m_tileValues; }
    const QList<PayDayRow*>& rows() const { return m_rows; }
    EmptyPanel* emptyPanel() const { return m_empty; }

signals:
    void monthShiftRequested(int offset);
    void currentMonthRequested();
    void intermittentChosen(const QUuid& personID, const QString& key, std::optional<bool> intermittent);
    void payStatusChosen(const QUuid& personID, const QString& key, std::optional<PayStatus> status);
    void amountCommitted(const QUuid& personID, const QString& key, std::optional<double> amount);

private:
    void rebuildRows(const QUuid& personID, const QList<PayEntry>& entries);

    QLabel* m_monthLabel;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_today;
    QList<QLabel*> m_tileValues;
    EmptyPanel* m_empty;
    CardPanel* m_list;
    QVBoxLayout* m_listColumn;
    QLabel* m_caption;
    QList<PayDayRow*> m_rows;
    QList<QWidget*> m_dividers;
    QUuid m_shownPerson;
    QStringList m_shownKeys;
};
