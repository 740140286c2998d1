/*
 * Connects the store to the remuneration screen in both directions. Changes to people, clients,
 * invoices or revenue history, like a new selection or month, lead to refresh(), which recomputes
 * the entries of the shown person and hands them to the panels. Edits made in the month section go
 * through writeDayDetail(), which changes the stored day and saves. An invoice import runs in two
 * stages: importInvoices() leaves a message or a pending plan without touching the store, then
 * showImportOutcome() presents it and applies or drops the plan.
 */
#include "pay/RemunerationView.h"

#include "import/ImportableTypes.h"
#include "import/InvoiceMatching.h"
#include "import/InvoiceRows.h"
#include "import/TableReader.h"
#include "model/Store.h"
#include "pay/CardStyle.h"
#include "ui/CardPanel.h"
#include "pay/ExpenseList.h"
#include "pay/InvoiceImportTexts.h"
#include "pay/MonthPaySection.h"
#include "pay/PayClock.h"
#include "pay/PayBlocks.h"
#include "pay/PayEntries.h"
#include "pay/RevenueLines.h"
#include "pay/RevenuePanel.h"
#include "platform/ChosenFile.h"
#include "platform/Dialogs.h"
#include "platform/SymbolIcon.h"
#include "text/NameSort.h"
#include "ui/AdaptiveGridLayout.h"
#include "ui/EmptyPanel.h"
#include "ui/Labels.h"
#include "ui/MoneyText.h"
#include "ui/ScreenLayout.h"
#include "ui/Typography.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

// The store is held by reference and must outlive the view. Widgets are built first, then
// connected, and the closing refresh() fills them, since it uses the picker and the month section
// without null checks. The parts that are switched off keep their null pointers.
RemunerationView::RemunerationView(Store& store, bool showsRevenueSummary, bool showsExpenses, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_showsRevenueSummary(showsRevenueSummary),
      m_showsExpenses(showsExpenses),
      m_month(startOfCurrentMonth())
{
    setWindowTitle(QStringLiteral("Rémunération"));
    QVBoxLayout* column = scrollingColumn(this);
    column->setSpacing(24);
    column->addLayout(screenHeader(
        QStringLiteral("Rémunération"),
        secondaryLabel(QStringLiteral(
            "Le montant HT de chaque jour travaillé, le suivi des factures et vos charges.")),
        {}));

    m_empty = new EmptyPanel(QStringLiteral("Aucun collaborateur"),
                             QStringLiteral("Ajoutez un contact dans Équipe pour suivre sa rémunération."),
                             QStringLiteral("person.2"));
    column->addWidget(m_empty);

    // Several widgets here start without a parent. They get one, and with it an owner, once their
    // layout belongs to a widget, so each must end up in a layout.
    m_personArea = new QWidget;
    auto* personColumn = new QVBoxLayout(m_personArea);
    personColumn->setContentsMargins(0, 0, 0, 0);
    personColumn->setSpacing(24);
    auto* row = new QHBoxLayout;
    auto* pickerLabel = new QLabel(QStringLiteral("Collaborateur"));
    m_picker = new QComboBox;
    m_picker->setMaximumWidth(300);
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pickerLabel->setBuddy(m_picker);
    row->addWidget(pickerLabel);
    row->addWidget(m_picker);
    row->addStretch(1);
    m_import = new QPushButton(SymbolIcon::icon(QStringLiteral("square.and.arrow.down")),
                               QStringLiteral("Importer les factures Tiime"));
    row->addWidget(m_import);
    personColumn->addLayout(row);
    if (m_showsRevenueSummary) {
        m_revenueArea = new QWidget;
        auto* revenueColumn = new QVBoxLayout(m_revenueArea);
        revenueColumn->setContentsMargins(0, 0, 0, 0);
        revenueColumn->setSpacing(24);
        auto* panelColumn = new QVBoxLayout;
        m_revenuePanel = new RevenuePanel(m_store);
        panelColumn->addWidget(m_revenuePanel);
        revenueColumn->addWidget(cardStyle(panelColumn));
        m_blocksArea = new QWidget;
        m_blocks = new AdaptiveGridLayout(300, 0, 16, 16, m_blocksArea);
        revenueColumn->addWidget(m_blocksArea);
        personColumn->addWidget(m_revenueArea);
    }
    m_monthSection = new MonthPaySection;
    personColumn->addWidget(m_monthSection);
    column->addWidget(m_personArea);
    // The expenses sit outside m_personArea, so they stay visible when there is no collaborator to
    // show.
    if (m_showsExpenses) {
        m_expensesArea = expensesSection();
        column->addWidget(m_expensesArea);
    }
    column->addStretch(1);

    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        // m_pickerItems mirrors the rows of the picker, so a row index leads straight to the
        // person's id.
        if (index >= 0 && index < m_pickerItems.size()) {
            m_selectedID = m_pickerItems[index].first;
            refresh();
        }
    });
    connect(m_import, &QPushButton::clicked, this, &RemunerationView::chooseInvoiceFile);
    connect(m_monthSection, &MonthPaySection::monthShiftRequested, this, &RemunerationView::shiftMonth);
    connect(m_monthSection, &MonthPaySection::currentMonthRequested, this, &RemunerationView::showCurrentMonth);
    connect(m_monthSection, &MonthPaySection::intermittentChosen, this,
            [this](const QUuid& id, const QString& key, std::optional<bool> intermittent) {
                writeDayDetail(id, key, [intermittent](DayDetails& d) { d.intermittent = intermittent; });
            });
    connect(m_monthSection, &MonthPaySection::payStatusChosen, this,
            [this](const QUuid& id, const QString& key, std::optional<PayStatus> status) {
                writeDayDetail(id, key, [status](DayDetails& d) { d.payStatus = status; });
            });
    connect(m_monthSection, &MonthPaySection::amountCommitted, this,
            [this](const QUuid& id, const QString& key, std::optional<double> amount) {
                writeDayDetail(id, key, [amount](DayDetails& d) { d.amount = amount; });
            });

    connect(&m_store, &Store::peopleChanged, this, &RemunerationView::refresh);
    connect(&m_store, &Store::clientsChanged, this, &RemunerationView::refresh);
    connect(&m_store, &Store::invoicesChanged, this, &RemunerationView::refresh);
    // Edits of the expenses and the yearly history are saved while the screen
    // is shown, whether or not their lists are.
    connect(&m_store, &Store::expensesChanged, this, [this] { m_store.save(); });
    // The history feeds the yearly lines, hence the refresh. An expense change needs none, because
    // the total label has its own connection in expensesSection().
    connect(&m_store, &Store::revenueHistoryChanged, this, [this] {
        m_store.save();
        refresh();
    });
    refresh();
}

// A chosen id that the store no longer knows is passed over but not cleared, so the view falls
// back to the first person by name.
const Person* RemunerationView::selectedPerson() const
{
    if (m_selectedID) {
        if (const Person* chosen = m_store.person(*m_selectedID)) {
            return chosen;
        }
    }
    if (m_store.people().isEmpty()) {
        return nullptr;
    }
    // The id is looked up again in the store because a pointer into the temporary sorted list
    // would not outlive this function.
    const QUuid first = sortPeopleByName(m_store.people()).first().id;
    return m_store.person(first);
}

// m_month is a first of the month, so adding months never has to shorten the day: 1 January 2025
// with -1 gives 1 December 2024. A result outside the range of QDate leaves the month as it was.
void RemunerationView::shiftMonth(int offset)
{
    const QDate shifted = m_month.addMonths(offset);
    if (shifted.isValid()) {
        m_month = shifted;
        refresh();
    }
}

void RemunerationView::showCurrentMonth()
{
    m_month = startOfCurrentMonth();
    refresh();
}

// Returns a copy, so changing the result does not change the store; edits go through
// writeDayDetail().
std::optional<DayDetails> RemunerationView::readDayDetail(const QUuid& personID, const QString& key) const
{
    const Person* person = m_store.person(personID);
    if (person == nullptr || !person->details) {
        return std::nullopt;
    }
    const auto found = person->details->constFind(key);
    if (found == person->details->constEnd()) {
        return std::nullopt;
    }
    return *found;
}

bool RemunerationView::writeDayDetail(const QUuid& personID, const QString& key,
                                      const std::function<void(DayDetails&)>& set)
{
    // Checked first: editing the person publishes even when nothing changes.
    if (!readDayDetail(personID, key)) {
        return false;
    }
    // The check above is what allows the dereference of details here, and it ensures that
    // operator[] finds the day instead of inserting an empty one.
    m_store.editPerson(personID, [&](Person& person) { set((*person.details)[key]); });
    m_store.save();
    return true;
}

// Compares ids and names in order, so a rename or a new sort position also rebuilds the list,
// while other changes leave the picker alone.
void RemunerationView::refreshPicker(const QList<Person>& sorted)
{
    QList<std::pair<QUuid, QString>> items;
    for (const Person& person : sorted) {
        items.append({person.id, person.name});
    }
    if (items != m_pickerItems) {
        // Clearing and refilling move the current index several times; the blocker keeps listeners
        // from hearing those passing values.
        const QSignalBlocker blocker(m_picker);
        m_picker->clear();
        for (const auto& [id, name] : items) {
            m_picker->addItem(name, id);
        }
        m_pickerItems = items;
    }
}

// Recomputes everything from the store and keeps no derived amounts between calls. Without a
// person it stops after switching to the empty panel, so the code below can rely on a non-null
// person.
void RemunerationView::refresh()
{
    const Person* person = selectedPerson();
    m_empty->setVisible(person == nullptr);
    m_personArea->setVisible(person != nullptr);
    if (person == nullptr) {
        return;
    }
    refreshPicker(sortPeopleByName(m_store.people()));
    {
        // The row is searched by id after the list is up to date, since a person may have moved to
        // another row. This also shows the fallback person when no one has been chosen.
        const QSignalBlocker blocker(m_picker);
        m_picker->setCurrentIndex(m_picker->findData(person->id));
    }
    const QList<PayEntry> entries = payEntries(*person, m_store.clients());
    if (m_showsRevenueSummary) {
        // The clock is read once, so the lines, the displayed year and the period comparison agree
        // even if midnight passes in between.
        const QDateTime now = payNow();
        m_revenuePanel->showRevenue(yearLines(entries, m_store.revenueHistory(), m_store.invoices(), now.date().year()),
                                    now.date().year(), periodComparison(m_store.invoices(), now.date()));
        // The cards only read: they are simply made again.
        while (QLayoutItem* item = m_blocks->takeAt(0)) {
            // takeAt() gives up the layout item but does not delete its widget, so both are
            // disposed of here. deleteLater() puts off the deletion of the card until control
            // returns to the event loop.
            item->widget()->deleteLater();
            delete item;
        }
        for (const PayBlock& block : payBlocks(entries)) {
            m_blocks->addWidget(new PayBlockCard(block, m_blocksArea));
        }
    }
    // The entries cover all months and the month goes along separately. A person without details
    // gives an empty map.
    m_monthSection->showMonth(person->id, entries, person->details.value_or(QMap<QString, DayDetails>()), m_month);
}

// Called from the constructor when expenses are switched on. It sets the pointers to both lists
// and to the total as it goes, and the caller places the returned widget.
QWidget* RemunerationView::expensesSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Dépenses et charges"));
    QFont titleFont = textStyleFont(TextStyle::title2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);
    auto* lists = new QWidget;
    auto* grid = new AdaptiveGridLayout(320, 0, 16, 16, lists);
    m_subscriptions = new ExpenseList(m_store, ExpenseKind::subscription,
                                      QStringLiteral("Abonnements et frais mensuels (HT)"), lists);
    m_charges = new ExpenseList(m_store, ExpenseKind::charge, QStringLiteral("Charges (URSSAF, TVA, salaire…)"), lists);
    grid->addWidget(m_subscriptions);
    grid->addWidget(m_charges);
    column->addWidget(lists);
    auto* totalRow = new QHBoxLayout;
    m_expensesTotal = boldLabel(moneyText(expensesTotal(m_store.expenses())));
    totalRow->addWidget(boldLabel(QStringLiteral("TOTAL DÉPENSES ET CHARGES")));
    totalRow->addStretch(1);
    totalRow->addWidget(m_expensesTotal);
    column->addWidget(cardStyle(totalRow));
    // After its first value above, the total changes through this connection alone. The label is
    // the context object, so the connection ends with it.
    connect(&m_store, &Store::expensesChanged, m_expensesTotal,
            [this] { m_expensesTotal->setText(moneyText(expensesTotal(m_store.expenses()))); });
    return section;
}

void RemunerationView::chooseInvoiceFile()
{
    const QString path =
        Dialogs::instance().openFile(this, QStringLiteral("Importer les factures Tiime"), importableTypes());
    // An empty path means that no file was chosen; the import state then stays as it was.
    if (path.isEmpty()) {
        return;
    }
    importInvoices(path);
    showImportOutcome();
}

// Ends in one of three ways: a message when the file can't be read or holds no recognised invoice,
// a pending plan on success, or nothing new when there is no person to match against. It opens no
// dialog itself, so it can run without one.
void RemunerationView::importInvoices(const QString& path)
{
    const ChosenFileRead read = readChosenFile(path, spreadsheetByteCap);
    if (!read.bytes) {
        m_tiimeMessage = QStringLiteral("Impossible de lire le fichier : ") + read.description;
        return;
    }
    const QList<TiimeInvoice> invoices = parseTiimeInvoices(readTable(*read.bytes));
    if (invoices.isEmpty()) {
        m_tiimeMessage = QStringLiteral("Aucune facture reconnue dans ce fichier. Utilisez l’export « Vos factures » "
                                        "de Tiime (.xlsx ou .csv).");
        return;
    }
    const Person* person = selectedPerson();
    if (person == nullptr) {
        return;
    }
    m_pendingPlan = buildInvoicePlan(invoices, *person, m_store.clients());
    // The id is kept instead of the pointer, and the plan stays tied to this person even if
    // another is selected before it is applied.
    m_pendingPersonID = person->id;
    // The full list is kept, not just the matches, because applying the plan merges all the parsed
    // invoices into the store.
    m_pendingInvoices = invoices;
}

QString RemunerationView::importConfirmationMessage() const
{
    QString message;
    if (m_pendingPlan) {
        message = planSummary(m_pendingPlan->matches, m_pendingPlan->unmatched);
    }
    return message + revenueParagraph(m_pendingInvoices);
}

// Resetting the plan comes last because the matches are read from it. It also ends the
// confirmation state, so a second call changes nothing.
void RemunerationView::applyPendingPlan()
{
    if (m_pendingPlan && m_pendingPersonID) {
        m_store.applyInvoiceMatches(m_pendingPlan->matches, *m_pendingPersonID);
        m_store.mergeInvoices(m_pendingInvoices);
    }
    m_pendingPlan.reset();
}

// Passing true has no effect: the confirmation state begins only when importInvoices() stores a
// plan. Passing false drops the plan and leaves the store untouched.
void RemunerationView::setImportConfirmationPresented(bool presented)
{
    if (!presented) {
        m_pendingPlan.reset();
    }
}

// As with the confirmation, only false acts; the message itself is set by importInvoices().
void RemunerationView::setImportMessagePresented(bool presented)
{
    if (!presented) {
        m_tiimeMessage.reset();
    }
}

void RemunerationView::showImportOutcome()
{
    // A message takes precedence over a plan, and it is cleared once shown so that it does not
    // reappear after the next import.
    if (m_tiimeMessage) {
        Dialogs::instance().inform(this, QStringLiteral("Import Tiime"), importMessageText());
        setImportMessagePresented(false);
        return;
    }
    if (!m_pendingPlan) {
        return;
    }
    const int answer = Dialogs::instance().ask(this, QStringLiteral("Importer les factures Tiime ?"),
                                               importConfirmationMessage(),
                                               {{QStringLiteral("Appliquer"), Dialogs::Button::Role::normal},
                                                {QStringLiteral("Annuler"), Dialogs::Button::Role::cancel}});
    // 0 is the position of "Appliquer" in the button list, so reordering the buttons means
    // changing this test. Any other answer discards the plan.
    if (answer == 0) {
        applyPendingPlan();
    } else {
        setImportConfirmationPresented(false);
    }
}
