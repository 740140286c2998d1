#pragma once

#include "pay/RevenueLines.h"

#include <QList>
#include <QUuid>
#include <QWidget>

#include <optional>

class AmountField;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class Store;

// "saisi", "planning", "3 factures Tiime".
QString yearSourceLabel(const YearSource& source);
// A growth ratio as a signed percent with two decimals.
QString percentText(double ratio);

// "CA par année": a row per year, newest first, the comparison with the same
// span a year earlier, and, folded away, the editor of the manual history.
class RevenuePanel : public QWidget
{
    Q_OBJECT

public:
    explicit RevenuePanel(Store& store, QWidget* parent = nullptr);

    // Redraws the year rows and the comparison; the history rows are kept
    // while the same records are shown, so a field being typed in stays.
    void showRevenue(const QList<YearLine>& lines, int currentYear, const std::optional<PeriodComparison>& comparison);

    // The texts of the year rows from the top, one string a row, for tests.
    QStringList yearRowTexts() const;
    QWidget* comparisonBlock() const { return m_comparison; }
    QToolButton* historyToggle() const { return m_toggle; }
    QWidget* historyContent() const { return m_history; }
    void addYear();

private:
    struct HistoryRow
    {
        QUuid id;
        QWidget* row;
        QLineEdit* year;
        AmountField* ht;
        AmountField* ttc;
    };

    void refreshHistory();

    Store& m_store;
    QVBoxLayout* m_years;
    QList<QWidget*> m_yearRows;
    QWidget* m_comparison = nullptr;
    QVBoxLayout* m_comparisonColumn = nullptr;
    QToolButton* m_toggle;
    QWidget* m_history;
    QVBoxLayout* m_historyRows;
    QList<HistoryRow> m_rows;
};
