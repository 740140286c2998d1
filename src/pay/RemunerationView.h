#pragma once

#include "model/InvoicePlan.h"
#include "model/Person.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class AdaptiveGridLayout;
class EmptyPanel;
class ExpenseList;
class QLabel;
class RevenuePanel;
class MonthPaySection;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class Store;

// The "Rémunération" section: one collaborator's working days by month, with
// their type, payment and amount edited in place, and the import of Tiime
// invoices. The yearly revenue with the pay blocks, and the expenses, are
// shown only when their switch is on.
class RemunerationView : public QWidget
{
    Q_OBJECT

public:
    RemunerationView(Store& store, bool showsRevenueSummary, bool showsExpenses, QWidget* parent = nullptr);

    bool showsRevenueSummary() const { return m_showsRevenueSummary; }
    bool showsExpenses() const { return m_showsExpenses; }
    QDate month() const { return m_month; }
    std::optional<QUuid> selectedID() const { return m_selectedID; }

    // The chosen collaborator, else the first by name; null without any.
    const Person* selectedPerson() const;

    void shiftMonth(int offset);
    void showCurrentMonth();

    // The stored details of a day, or nothing when the person or the day's
    // details are gone.
    std::optional<DayDetails> readDayDetail(const QUuid& personID, const QString& key) const;
    // Sets one field of a day's existing details and saves; nothing (and no
    // save) when the person or the day's details are gone. Returns whether it
    // wrote.
    bool writeDayDetail(const QUuid& personID, const QString& key, const std::function<void(DayDetails&)>& set);

    // The invoice import: the chooser, then reading the file into a plan.
    void chooseInvoiceFile();
    void importInvoices(const QString& path);
    QString importConfirmationMessage() const;
    void applyPendingPlan();
    bool isImportConfirmationPresented() const { return m_pendingPlan.has_value(); }
    void setImportConfirmationPresented(bool presented);
    bool isImportMessagePresented() const { return m_tiimeMessage.has_value(); }
    void setImportMessagePresented(bool presented);
    QString importMessageText() const { return m_tiimeMessage.value_or(QString()); }
    const std::optional<InvoicePlan>& pendingPlan() const { return m_pendingPlan; }

    QComboBox* personPicker() const { return m_picker; }
    QPushButton* importButton() const { return m_import; }
    MonthPaySection* monthSection() const { return m_monthSection; }
    EmptyPanel* emptyPanel() const { return m_empty; }
    // The revenue card with the pay blocks, and the expenses; null when switched off.
    QWidget* revenueArea() const { return m_revenueArea; }
    QWidget* expensesArea() const { return m_expensesArea; }
    RevenuePanel* revenuePanel() const { return m_revenuePanel; }
    QWidget* payBlocksArea() const { return m_blocksArea; }
    ExpenseList* subscriptions() const { return m_subscriptions; }
    ExpenseList* charges() const { return m_charges; }
    QLabel* expensesTotalLabel() const { return m_expensesTotal; }

private:
    void refresh();
    void refreshPicker(const QList<Person>& sorted);
    void showImportOutcome();
    QWidget* expensesSection();

    Store& m_store;
    const bool m_showsRevenueSummary;
    const bool m_showsExpenses;
    QDate m_month;
    std::optional<QUuid> m_selectedID;
    std::optional<InvoicePlan> m_pendingPlan;
    std::optional<QUuid> m_pendingPersonID;
    QList<TiimeInvoice> m_pendingInvoices;
    std::optional<QString> m_tiimeMessage;

    EmptyPanel* m_empty = nullptr;
    QWidget* m_personArea = nullptr;
    QComboBox* m_picker = nullptr;
    QPushButton* m_import = nullptr;
    MonthPaySection* m_monthSection = nullptr;
    QWidget* m_revenueArea = nullptr;
    QWidget* m_expensesArea = nullptr;
    RevenuePanel* m_revenuePanel = nullptr;
    QWidget* m_blocksArea = nullptr;
    AdaptiveGridLayout* m_blocks = nullptr;
    ExpenseList* m_subscriptions = nullptr;
    ExpenseList* m_charges = nullptr;
    QLabel* m_expensesTotal = nullptr;
    QList<std::pair<QUuid, QString>> m_pickerItems;
};
