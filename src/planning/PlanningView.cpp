#include "planning/PlanningView.h"

#include "model/DayKeys.h"
#include "model/Store.h"
#include "branding/Branding.h"
#include "planning/AvailabilityEditor.h"
#include "planning/CalendarCells.h"
#include "planning/CalendarExport.h"
#include "planning/CalendarLegend.h"
#include "planning/CalendarMonth.h"
#include "planning/DayDetailPanel.h"
#include "planning/ExportFileName.h"
#include "planning/ExportMonthPicker.h"
#include "planning/MailHandOff.h"
#include "planning/MonthsRow.h"
#include "planning/MultipleDatePanel.h"
#include "planning/ResizableDetailPane.h"
#include "platform/Dialogs.h"
#include "platform/SymbolIcon.h"
#include "team/PersonEditor.h"
#include "text/NameSort.h"
#include "ui/Buttons.h"
#include "ui/EditorSheet.h"
#include "ui/EmptyPanel.h"
#include "ui/KorTheme.h"
#include "ui/Labels.h"
#include "ui/PersonPickerRow.h"
#include "ui/RowOrColumnLayout.h"
#include "ui/ScreenLayout.h"
#include "ui/Typography.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The black rounded box behind the months and the legend.
class CalendarBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 18, 18);
        painter.fillPath(shape, Qt::black);
    }
};

// A row that centres `widget` and gives it the width up to its maximum. An
// alignment would do the same, but box layouts then measure the height of a
// height-for-width widget at the full width, past its maximum.
QHBoxLayout* centredRow(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(0);
    row->addWidget(widget, 1);
    row->addStretch(0);
    return row;
}

QToolButton* chevronButton(const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcon::icon(symbol));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    return button;
}

// The person's part of the text by which refreshPane recognises the panel it is showing; date keys
// are appended to it.
QString identityText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

PlanningView::PlanningView(Store& store, Branding& branding, MailService& mail, QWidget* parent)
    : QWidget(parent), m_store(store), m_branding(branding), m_mailService(mail), m_anchor(QDate::currentDate()),
      m_selectedDay(QDate::currentDate())
{
    setWindowTitle(QStringLiteral("Disponibilités"));
    auto* body = new QWidget(this);
    QVBoxLayout* column = scrollingColumn(body);
    m_scroll = body->findChild<QScrollArea*>();

    auto* title = new QLabel(QStringLiteral("Disponibilités"), body);
    title->setFont(textStyleFont(TextStyle::largeTitle));
    column->addWidget(title);
    column->addWidget(buildHeader());

    m_emptyState = new QWidget(body);
    auto* emptyColumn = new QVBoxLayout(m_emptyState);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    m_emptyPanel = new EmptyPanel(QStringLiteral("Votre équipe commence ici"),
                                  QStringLiteral("Ajoutez un contact pour afficher son calendrier."),
                                  QStringLiteral("person.badge.plus"), m_emptyState);
    m_addContact = new QPushButton(m_emptyState);
    plusLabel(m_addContact, QStringLiteral("Ajouter un contact"));
    makeProminent(m_addContact);
    emptyColumn->addWidget(m_emptyPanel);
    emptyColumn->addWidget(m_addContact, 0, Qt::AlignHCenter);
    column->addWidget(m_emptyState);

    column->addLayout(centredRow(buildCalendarBox()));
    m_hint = secondaryLabel(QStringLiteral("Cliquez sur un jour pour afficher ses détails. Ctrl + clic ajoute ou "
                                           "retire une date de la sélection."),
                            body, TextWrap::words);
    m_hint->setFont(textStyleFont(TextStyle::caption));
    column->addWidget(m_hint);
    column->addStretch(1);

    m_pane = new ResizableDetailPane(m_detailHeight, maximumDetailHeight(), this);
    m_pane->hide();

    auto* screen = new QVBoxLayout(this);
    screen->setContentsMargins(0, 0, 0, 0);
    screen->setSpacing(0);
    // The pane keeps its height when the screen is shorter (its maximum is
    // never below 180); the screen never imposes a minimum of its own.
    screen->setSizeConstraint(QLayout::SetNoConstraint);
    screen->addWidget(body, 1);
    screen->addWidget(m_pane);

    connect(m_pane, &ResizableDetailPane::paneHeightChanged, this, [this](double height) { m_detailHeight = height; });
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        if (const std::optional<QUuid> id = pickedPersonID(*m_picker, index))
            choosePerson(*id);
    });
    connect(m_previous, &QToolButton::clicked, this, [this] { stepMonth(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { stepMonth(1); });
    connect(m_today, &QPushButton::clicked, this, &PlanningView::showToday);
    connect(m_addContact, &QPushButton::clicked, this, &PlanningView::addContact);
    const ExportType menuTypes[] = {ExportType::png, ExportType::jpeg, ExportType::csv};
    for (int i = 0; i < m_exportActions.size(); ++i) {
        const ExportType type = menuTypes[i];
        connect(m_exportActions.at(i), &QAction::triggered, this, [this, type] { chooseExport(type, false); });
    }
    connect(m_mail, &QPushButton::clicked, this, [this] { chooseExport(ExportType::png, true); });
    connect(&m_store, &Store::peopleChanged, this, &PlanningView::refresh);
    refresh();
}

// The members of this class are destroyed before ~QWidget deletes the child widgets, and Qt would
// cut the connection later still. Without the disconnect, a save made by the day panel in between
// would run refresh on a half-destroyed screen.
PlanningView::~PlanningView()
{
    // The day panel still commits its typing as it goes; this screen is
    // already gone by then.
    disconnect(&m_store, nullptr, this, nullptr);
}

QWidget* PlanningView::buildHeader()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* pickerRow = new QWidget(header);
    pickerRow->setMaximumWidth(300);
    auto* pickerLayout = new QHBoxLayout(pickerRow);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    auto* pickerLabel = new QLabel(QStringLiteral("Collaborateur"), pickerRow);
    m_picker = new QComboBox(pickerRow);
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_picker->setMinimumContentsLength(12);
    pickerLabel->setBuddy(m_picker);
    pickerLayout->addWidget(pickerLabel);
    pickerLayout->addWidget(m_picker, 1);
    column->addWidget(pickerRow, 0, Qt::AlignLeft);

    m_toolbar = new QWidget(header);
    auto* arrangement = new RowOrColumnLayout(12, 10, Qt::AlignCenter, Qt::AlignHCenter, m_toolbar);

    auto* navigation = new QWidget(m_toolbar);
    auto* navigationRow = new QHBoxLayout(navigation);
    navigationRow->setContentsMargins(0, 0, 0, 0);
    m_previous = chevronButton(QStringLiteral("chevron.left"), navigation);
    m_monthLabel = new QLabel(navigation);
    QFont monthFont = textStyleFont(TextStyle::subheadline);
    monthFont.setWeight(QFont::Bold);
    m_monthLabel->setFont(monthFont);
    m_next = chevronButton(QStringLiteral("chevron.right"), navigation);
    m_today = new QPushButton(QStringLiteral("Aujourd’hui"), navigation);
    makeBordered(m_today);
    navigationRow->addWidget(m_previous);
    navigationRow->addWidget(m_monthLabel);
    navigationRow->addWidget(m_next);
    navigationRow->addWidget(m_today);
    arrangement->addWidget(navigation);

    m_export = new QToolButton(m_toolbar);
    m_export->setText(QStringLiteral("Exporter"));
    m_export->setIcon(SymbolIcon::icon(QStringLiteral("square.and.arrow.up")));
    m_export->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_export->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(m_export);
    m_exportActions << exportMenu->addAction(QStringLiteral("Image PNG"))
                    << exportMenu->addAction(QStringLiteral("Image JPEG"));
    exportMenu->addSeparator();
    m_exportActions << exportMenu->addAction(QStringLiteral("Tableur CSV · toute l’équipe"));
    m_export->setMenu(exportMenu);
    arrangement->addWidget(m_export);

    m_mail =
        new QPushButton(SymbolIcon::icon(QStringLiteral("envelope")), QStringLiteral("Envoyer par mail"), m_toolbar);
    arrangement->addWidget(m_mail);
    // A cold mail client takes seconds to show its window; this says that the
    // click was taken.
    m_mailStatus = secondaryLabel(QStringLiteral("Préparation du message dans la messagerie…"), m_toolbar);
    m_mailStatus->hide();
    arrangement->addWidget(m_mailStatus);
    column->addWidget(m_toolbar);
    return header;
}

QWidget* PlanningView::buildCalendarBox()
{
    m_calendarBox = new CalendarBox;
    m_calendarBox->setMaximumWidth(1060);
    m_calendarBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(m_calendarBox);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(26);

    auto* monthsRow = new MonthsRow(m_calendarBox);
    m_monthsRow = monthsRow;
    monthsRow->setObjectName(QStringLiteral("monthsRow"));
    monthsRow->setMaximumWidth(1020);
    monthsRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(monthsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(32);
    const auto onSelect = [this](const QDate& day, Qt::KeyboardModifiers modifiers) { selectDay(day, modifiers); };
    for (int i = 0; i < 3; ++i) {
        auto* month = new CalendarMonth(m_anchor, Person{}, {}, true, onSelect, flexibleCalendarColumns(), monthsRow);
        row->addWidget(month, 1, Qt::AlignTop);
        m_months.append(month);
    }
    monthsRow->setMonths(m_months);
    connect(monthsRow, &MonthsRow::focusDayRequested, this, &PlanningView::moveFocusDay);
    connect(monthsRow, &MonthsRow::dayActivated, this, &PlanningView::selectDay);
    column->addLayout(centredRow(monthsRow));
    m_legend = new CalendarLegend(m_calendarBox);
    column->addWidget(m_legend);
    return m_calendarBox;
}

// The first days of the anchor's month and the two after it: 17 November 2024 gives 1 November, 1
// December and 1 January 2025. Months beyond what QDate can hold are left out, so the list may be
// shorter than three, and an invalid anchor gives an empty one.
QList<QDate> PlanningView::displayedMonths(const QDate& anchor)
{
    QList<QDate> months;
    const QDate start(anchor.year(), anchor.month(), 1);
    for (int i = 0; i < 3; ++i) {
        const QDate month = start.addMonths(i);
        if (month.isValid())
            months.append(month);
    }
    return months;
}

// Returns a copy of the chosen person as the store holds it now. When nobody was chosen, or the
// chosen id is no longer in the store, the first person by name stands in, without m_selectedID
// being changed. Nothing is returned for an empty team.
std::optional<Person> PlanningView::selectedPerson() const
{
    const QList<Person>& people = m_store.people();
    if (m_selectedID) {
        for (const Person& person : people) {
            if (person.id == *m_selectedID)
                return person;
        }
    }
    if (people.isEmpty())
        return std::nullopt;
    // The first of the name order: min_element keeps the earliest of equals, as the stable sort does.
    return *std::min_element(people.begin(), people.end(), [](const Person& a, const Person& b) {
        return compareByScalarValues(a.name, b.name) < 0;
    });
}

// From the 3rd and 5th, Ctrl + click on the 5th leaves the 3rd, and on the 7th gives all three. A
// plain click leaves just the clicked day, even if it was selected already. Ctrl + click on the
// last selected day empties the set.
QSet<QDate> PlanningView::updatedSelection(QSet<QDate> selection, const QDate& day, bool commandKey)
{
    if (!commandKey)
        return {day};
    if (!selection.remove(day))
        selection.insert(day);
    return selection;
}

void PlanningView::selectDay(const QDate& day, Qt::KeyboardModifiers modifiers)
{
    m_selectedDates = updatedSelection(m_selectedDates, day, modifiers.testFlag(Qt::ControlModifier));
    m_selectedDay = day;
    m_focusDay = day;
    if (m_selectedDates.contains(day))
        m_detailDay = day;
    else if (m_selectedDates.isEmpty())
        m_detailDay.reset();
    else
        m_detailDay = *std::min_element(m_selectedDates.begin(), m_selectedDates.end());
    refresh();
    // The pane may have come over the day.
    ensureDayVisible(day);
}

void PlanningView::moveFocusDay(const QDate& day)
{
    const QList<QDate> shown = displayedMonths();
    if (!day.isValid() || shown.isEmpty())
        return;
    const QDate month(day.year(), day.month(), 1);
    m_focusDay = day;
    if (month < shown.constFirst() || month > shown.constLast()) {
        m_anchor = month < shown.constFirst() ? month : month.addMonths(1 - int(shown.size()));
        refresh();
    } else {
        // Within the months shown only the outlined day changes: a key held
        // down would otherwise rebuild every cell at each repeat.
        m_monthsRow->setFocusDay(day);
    }
    ensureDayVisible(day);
}

// The keyboard's day stays on a displayed day: the last clicked one, else
// today, else the first of the months, when the months move away from it.
void PlanningView::keepFocusDayShown()
{
    const QList<QDate> shown = displayedMonths();
    if (shown.isEmpty())
        return;
    const QDate end = shown.constLast().addMonths(1);
    const auto isShown = [&](const QDate& day) { return day >= shown.constFirst() && day < end; };
    if (isShown(m_focusDay))
        return;
    if (isShown(m_selectedDay))
        m_focusDay = m_selectedDay;
    else if (isShown(QDate::currentDate()))
        m_focusDay = QDate::currentDate();
    else
        m_focusDay = shown.constFirst();
}

void PlanningView::ensureDayVisible(const QDate& day)
{
    if (!isVisible())
        return;
    for (CalendarMonth* month : std::as_const(m_months)) {
        QAbstractButton* cell = month->isVisible() ? month->dayButton(day) : nullptr;
        if (!cell)
            continue;
        // The pane's arrival is laid out first, so that the area knows the
        // height left to it.
        layout()->activate();
        m_scroll->ensureWidgetVisible(cell, 0, 16);
        return;
    }
}

// Counts from the first of the anchor's month, so the result is a first of the month too. It is
// empty when the move would leave QDate's range, and stepMonth then keeps the old anchor.
std::optional<QDate> PlanningView::steppedAnchor(const QDate& anchor, int months)
{
    const QList<QDate> shown = displayedMonths(anchor);
    if (shown.isEmpty())
        return std::nullopt;
    const QDate moved = shown.first().addMonths(months);
    return moved.isValid() ? std::optional<QDate>(moved) : std::nullopt;
}

void PlanningView::stepMonth(int months)
{
    if (const std::optional<QDate> moved = steppedAnchor(m_anchor, months))
        m_anchor = *moved;
    refresh();
}

// Moves the months but leaves the selected dates and the open panel as they are.
void PlanningView::showToday()
{
    m_anchor = QDate::currentDate();
    refresh();
}

void PlanningView::clearSelection()
{
    m_selectedDates.clear();
    m_detailDay.reset();
    refresh();
}

// A second request is ignored while a period editor is open. m_selectedDay is set before openSheet
// because the sheet takes its day from there. The lambda captures by reference, so openSheet has
// to call it before this method returns.
void PlanningView::openPeriodEditor(const QDate& day, const Person& person)
{
    if (m_periodEditor)
        return;
    m_selectedDay = day;
    m_editor = person;
    openSheet(m_periodEditor, [&] {
        auto* sheet = new AvailabilityEditor(m_store, person.id, m_selectedDay, this);
        connect(sheet, &QDialog::finished, this, [this] { m_editor.reset(); });
        return sheet;
    });
}

// Choosing the same person again keeps the selected dates; another person starts without any.
// While m_selectedID is empty it equals no id, so picking the person shown by default also clears
// the dates.
void PlanningView::choosePerson(const QUuid& id)
{
    if (m_selectedID == id)
        return;
    m_selectedID = id;
    clearSelection();
}

void PlanningView::addContact()
{
    if (m_personEditor)
        return;
    m_addingPerson = true;
    openSheet(m_personEditor, [this] {
        auto* sheet = new PersonEditor(m_store, Person{}, this);
        connect(sheet, &QDialog::finished, this, [this] { m_addingPerson = false; });
        return sheet;
    });
}

// 70 % of the screen's height but at least 180: a height of 800 allows 560, while 200 would give
// 140 and is raised to 180.
double PlanningView::maximumDetailHeight() const
{
    return qMax(m_windowHeight * 0.7, 180.0);
}

QWidget* PlanningView::panel() const
{
    return m_pane->content();
}

QDialog* PlanningView::periodEditor() const
{
    return m_periodEditor;
}

PersonEditor* PlanningView::personEditor() const
{
    return m_personEditor;
}

void PlanningView::refresh()
{
    const std::optional<Person> person = selectedPerson();
    m_monthLabel->setText(monthTitle(m_anchor));
    refillPicker();
    m_emptyState->setVisible(!person);
    m_calendarBox->setVisible(person.has_value());
    m_hint->setVisible(person.has_value());
    m_export->setEnabled(person.has_value());
    m_mail->setEnabled(person.has_value() && !m_handingOff);
    m_mailStatus->setVisible(m_handingOff);
    if (person) {
        const QList<QDate> shown = displayedMonths();
        for (int i = 0; i < m_months.size(); ++i) {
            CalendarMonth* month = m_months.at(i);
            month->setVisible(i < shown.size());
            if (i >= shown.size())
                continue;
            month->setMonth(shown.at(i));
            month->setPerson(*person);
            month->setSelectedDates(m_selectedDates);
        }
        keepFocusDayShown();
        m_monthsRow->setFocusDay(m_focusDay);
        // A month of six weeks after one of five: the row's height is measured
        // again now, not a few posted layout passes later, so that the day
        // brought into sight right after is where the row will be.
        m_monthsRow->layout()->invalidate();
        m_monthsRow->updateGeometry();
    }
    refreshPane(person);
}

// Refilled only when names or ids change, so that an edit of a day leaves the
// picker alone.
void PlanningView::refillPicker()
{
    const QList<Person> people = sortPeopleByName(m_store.people());
    QList<std::pair<QString, QUuid>> rows;
    rows.reserve(people.size());
    for (const Person& person : people)
        rows.append({person.name, person.id});
    // Keeps the combo box from sending index changes while it is emptied, refilled and set below.
    const QSignalBlocker blocker(m_picker);
    if (rows != m_pickerRows) {
        m_pickerRows = rows;
        m_picker->clear();
        for (const Person& person : people)
            addPickerRow(*m_picker, personPickerRow(person));
    }
    // Runs even when the rows were kept, since the person shown may have changed. An index of -1
    // shows no one when the team is empty.
    const std::optional<Person> shown = selectedPerson();
    m_picker->setCurrentIndex(shown ? m_picker->findData(QVariant::fromValue(shown->id)) : -1);
}

// Builds a text from the person's id and the selected dates and compares it with the one of the
// current panel. As long as both are equal the panel stays, so a store change does not wipe what
// is being typed. One date gives a day panel, two or more give the panel that edits them together.
void PlanningView::refreshPane(const std::optional<Person>& person)
{
    if (!m_detailDay || !person) {
        // The identity is cleared before the panel goes: a commit that leads back here then finds
        // it empty and does not replace the panel a second time.
        if (!m_panelIdentity.isEmpty()) {
            m_panelIdentity.clear();
            replacePanel(nullptr);
        }
        m_pane->hide();
        return;
    }
    QString identity = identityText(person->id);
    QList<QDate> days(m_selectedDates.begin(), m_selectedDates.end());
    // QSet has no fixed order. Unsorted, the same dates could give another identity and rebuild
    // the panel for nothing; MultipleDatePanel also expects its days ascending.
    std::sort(days.begin(), days.end());
    if (days.size() < 2) {
        identity += dateKey(*m_detailDay);
    } else {
        for (const QDate& day : std::as_const(days))
            identity += dateKey(day);
    }
    if (identity != m_panelIdentity) {
        // Set first: committing the old panel's typing saves, and the store's
        // signal brings us back here.
        m_panelIdentity = identity;
        // The argument is evaluated first, so the new panel already exists when replacePanel
        // commits the old one.
        replacePanel(days.size() < 2 ? makeDayPanel(*person) : makeDaysPanel(*person, days));
    }
    m_pane->setPaneHeight(m_detailHeight);
    m_pane->setMaximumPaneHeight(maximumDetailHeight());
    m_pane->show();
}

// Takes nullptr to leave the pane empty. A MultipleDatePanel does not pass the cast and gets no
// commit, in keeping with its rule of writing nothing before its button is pressed.
void PlanningView::replacePanel(QWidget* panel)
{
    // A typed amount is never dropped with its panel.
    if (auto* dayPanel = qobject_cast<DayDetailPanel*>(m_pane->content()))
        dayPanel->commitPendingEntry();
    m_pane->setContent(panel);
}

QWidget* PlanningView::makeDayPanel(const Person& person)
{
    auto* panel = new DayDetailPanel(m_store, person.id, *m_detailDay);
    connect(panel, &DayDetailPanel::closeRequested, this, &PlanningView::clearSelection);
    connect(panel, &DayDetailPanel::periodRequested, this,
            [this, panel, person] { openPeriodEditor(panel->day(), selectedPerson().value_or(person)); });
    return panel;
}

QWidget* PlanningView::makeDaysPanel(const Person& person, const QList<QDate>& days)
{
    auto* panel = new MultipleDatePanel(m_store, person.id, days);
    connect(panel, &MultipleDatePanel::closeRequested, this, &PlanningView::clearSelection);
    return panel;
}

// Called on resizing and on showing, so the pane's upper limit follows the screen's current
// height.
void PlanningView::measureHeight()
{
    m_windowHeight = height();
    m_pane->setMaximumPaneHeight(maximumDetailHeight());
}

void PlanningView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    measureHeight();
}

void PlanningView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    measureHeight();
}

ExportMonthPicker* PlanningView::exportPicker() const
{
    return m_exportPicker;
}

void PlanningView::chooseExport(ExportType type, bool mailing)
{
    if (m_exportPicker || (mailing && m_handingOff))
        return;
    m_mailing = mailing;
    m_exportType = type;
    m_pendingExportMonths.clear();
    m_exportPicker = new ExportMonthPicker(
        displayedMonths(), type == ExportType::csv, mailing,
        [this](const QList<QDate>& months) { m_pendingExportMonths = months; }, this);
    m_exportPicker->setAttribute(Qt::WA_DeleteOnClose);
    // However the sheet closes; the export starts only then.
    connect(m_exportPicker, &QDialog::finished, this, &PlanningView::exportPickerClosed);
    m_exportPicker->open();
}

// An empty list means that the picker closed without a choice. Otherwise the list is emptied as it
// is taken, so the same months are not exported twice.
void PlanningView::exportPickerClosed()
{
    if (m_pendingExportMonths.isEmpty())
        return;
    const QList<QDate> months = std::exchange(m_pendingExportMonths, {});
    performExport(months);
}

void PlanningView::performExport(const QList<QDate>& months)
{
    // The collaborator as the store holds it now, with any change made while
    // the picker was open.
    const std::optional<Person> person = selectedPerson();
    if (!person || months.isEmpty())
        return;
    const QString failure = QStringLiteral("Impossible de créer l’export : ");
    if (m_exportType == ExportType::csv) {
        QList<QDate> days;
        for (const QDate& month : months)
            days += daysOfMonth(month);
        m_exportData = m_store.planningCSV(days).toUtf8();
    } else {
        const std::optional<QByteArray> image = renderCalendarExport(*person, months, m_exportType, m_branding);
        if (!image) {
            m_store.setError(failure + exportWriteErrorText());
            return;
        }
        m_exportData = *image;
    }
    if (m_mailing) {
        m_mailing = false;
        // Set before the hand-off, whose answer may come at once.
        m_handingOff = true;
        QPointer<PlanningView> screen(this);
        const std::optional<QString> error =
            sendMail(m_store, m_mailService, m_branding, *person, m_exportData, [screen] {
                if (!screen)
                    return;
                screen->m_handingOff = false;
                screen->refresh();
            });
        if (error) {
            m_handingOff = false;
            m_store.setError(failure + *error);
        }
        refresh();
        return;
    }
    saveExport(*person);
}

void PlanningView::saveExport(const Person& person)
{
    const QString suffix = exportSuffix(m_exportType);
    const QString path =
        Dialogs::instance().saveFile(this, QStringLiteral("Exporter le planning"),
                                     exportFileName(person.name, m_branding.name()) + QLatin1Char('.') + suffix,
                                     {exportFilter(m_exportType)}, suffix);
    if (path.isEmpty())
        return;
    if (const std::optional<QString> error = ExportDocument(m_exportData).write(path))
        m_store.setError(*error);
}
