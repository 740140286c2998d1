/*
 * Edits one day of one person through a working copy of its details and status. A user's edit goes
 * from a field's signal into the copy, and from there to the store if it changed something. In the
 * other direction, a change in the store is compared with the copy, and the fields that differ are
 * refreshed. Filling a field from the store must not count as an edit, or the panel would save
 * what it has just read.
 */
#include "planning/DayDetailPanel.h"

#include "model/DayKeys.h"
#include "model/Store.h"
#include "planning/DayPanelLayout.h"
#include "planning/HoursBlock.h"
#include "planning/ProviderField.h"
#include "text/Capitalization.h"
#include "ui/AmountField.h"
#include "ui/Buttons.h"
#include "ui/DayFieldPickers.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KorTheme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An absent status becomes an invalid variant, the same tag as the "Non renseigné" row, so the
// picker can find that row.
QVariant statusTag(const std::optional<Availability>& status)
{
    return status ? QVariant::fromValue(*status) : QVariant();
}

} // namespace

DayDetailPanel::DayDetailPanel(Store& store, QUuid personID, QDate day, QWidget* parent)
    : QWidget(parent), m_store(store), m_storeAlive(&store), m_personID(personID), m_day(day),
      m_details(defaultDayDetails(day))
{
    // Stays a default person when the ID is not in the store; the panel then shows the default
    // details and no status.
    Person person;
    if (const Person* stored = store.person(personID)) {
        person = *stored;
        const QString key = dateKey(day);
        if (person.details && person.details->contains(key))
            m_details = person.details->value(key);
        m_status = person.availabilityOn(day);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette ruleColour = rule->palette();
    ruleColour.setColor(QPalette::Window, KorTheme::separator());
    rule->setPalette(ruleColour);
    outer->addWidget(rule);
    auto* body = new QWidget(this);
    outer->addWidget(body, 1);
    QVBoxLayout* column = dayPanelColumn(body);
    QWidget* content = column->parentWidget();

    const QLocale locale;
    m_title = dayPanelTitle(capitalizedWords(locale.toString(day, QLocale::LongFormat), locale), content);
    m_periodButton = new QPushButton(QStringLiteral("Modifier une période"), content);
    makeBordered(m_periodButton);
    m_closeButton = panelCloseButton(QStringLiteral("Fermer les détails"), content);
    column->addLayout(dayPanelHeader(m_title, personLine(person), {m_periodButton, m_closeButton}));

    const DayFieldCards cards = addDayFieldCards(store, column, content);
    m_provider = cards.provider;
    m_location = cards.location;
    m_amount = cards.amount;
    m_type = cards.type;
    m_payment = cards.payment;
    m_statusPicker = cards.status;
    fillPicker(m_type, payKindOptions());
    fillPicker(m_payment, payStatusOptions());
    QList<PickerRow> statusRows{{QStringLiteral("Non renseigné"), QVariant()}};
    statusRows.append(availabilityOptions());
    fillPicker(m_statusPicker, statusRows);

    m_hours = new HoursBlock(true, content);
    column->addWidget(m_hours);
    m_notes = dayNotesField(content);
    column->addWidget(m_notes);
    column->addStretch(1);

    // The fields are filled before the edit signals are connected, so this first display cannot
    // trigger a save.
    showDetails(std::nullopt);
    showStatus();

    connect(m_periodButton, &QPushButton::clicked, this, &DayDetailPanel::periodRequested);
    connect(m_closeButton, &QToolButton::clicked, this, &DayDetailPanel::closeRequested);
    connect(m_provider, &ProviderField::textEdited, this,
            [this](const QString& text) { changeDetails([&text](DayDetails& d) { d.provider = text; }); });
    connect(m_location, &QLineEdit::textEdited, this,
            [this](const QString& text) { changeDetails([&text](DayDetails& d) { d.location = text; }); });
    connect(m_amount, &AmountField::amountCommitted, this, [this](const std::optional<double>& amount) {
        // The field is set again even when the amount is unchanged, so the typed text still takes
        // its usual form.
        changeDetails([&amount](DayDetails& d) { d.amount = amount; });
        // The entry is done: show it as it will read back.
        m_amount->setAmount(m_details.amount);
    });
    // "Facture" is stored as the absent type, "À facturer" as the absent status.
    connect(m_type, &QComboBox::activated, this, [this] {
        // A choice of false is stored as absent, so picking "Facture" on a day without a type
        // changes nothing and saves nothing.
        const bool intermittent = m_type->currentData().toBool();
        changeDetails([intermittent](DayDetails& d) {
            d.intermittent = intermittent ? std::optional<bool>(true) : std::nullopt;
        });
    });
    connect(m_payment, &QComboBox::activated, this, [this] {
        const PayStatus status = m_payment->currentData().value<PayStatus>();
        changeDetails([status](DayDetails& d) {
            d.payStatus = status == PayStatus::toInvoice ? std::nullopt : std::optional<PayStatus>(status);
        });
    });
    // activated() reports the user's choices and not changes made in code, so showStatus() does
    // not come back here.
    connect(m_statusPicker, &QComboBox::activated, this, [this] {
        const QVariant tag = m_statusPicker->currentData();
        changeStatus(tag.isValid() ? std::optional<Availability>(tag.value<Availability>()) : std::nullopt);
    });
    connect(m_hours, &HoursBlock::hasHoursEdited, this,
            [this](bool on) { changeDetails([on](DayDetails& d) { d.hasHours = on; }); });
    connect(m_hours, &HoursBlock::startEdited, this, [this](const QTime& time) {
        // The field gives a time alone; the panel's day completes it into the date and time that
        // the details keep.
        const QDateTime start = atTimeOfDay(m_day, time);
        changeDetails([&start](DayDetails& d) { d.start = start; });
    });
    connect(m_hours, &HoursBlock::endEdited, this, [this](const QTime& time) {
        const QDateTime end = atTimeOfDay(m_day, time);
        changeDetails([&end](DayDetails& d) { d.end = end; });
    });
    // textChanged() also fires when the text is set in code, so the flag tells the panel's own
    // refresh from typing.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showingNotes)
            return;
        const QString notes = m_notes->toPlainText();
        changeDetails([&notes](DayDetails& d) { d.notes = notes; });
    });
    connect(&m_store, &Store::peopleChanged, this, &DayDetailPanel::takeStoredDay);
}

DayDetailPanel::~DayDetailPanel()
{
    // The reference cannot tell whether the store still exists, but the guarded pointer becomes
    // null when it is destroyed. The amount field is still usable here, because child widgets are
    // deleted later, by the base class destructor.
    if (m_storeAlive)
        commitPendingEntry();
}

void DayDetailPanel::commitPendingEntry()
{
    m_amount->commit();
}

void DayDetailPanel::changeDetails(const std::function<void(DayDetails&)>& change)
{
    // The change is tried on a copy, so an edit that ends in the same values is dropped without a
    // save. The copy becomes current before saveDay(), which writes m_details and takes no
    // argument.
    DayDetails changed = m_details;
    change(changed);
    if (changed == m_details)
        return;
    m_details = changed;
    saveDay();
}

void DayDetailPanel::changeStatus(const std::optional<Availability>& status)
{
    if (status == m_status)
        return;
    m_status = status;
    saveDay();
}

void DayDetailPanel::saveDay()
{
    const QString key = dateKey(m_day);
    // Details and status are both written whichever of them changed, so the two stored entries for
    // the day match the panel. The result is false when the person is gone, and then nothing is
    // saved.
    const bool found = m_store.editPerson(m_personID, [this, &key](Person& person) {
        if (!person.details)
            person.details.emplace();
        person.details->insert(key, m_details);
        // An unset status is stored as a missing key: clearing it removes the day from the
        // person's days while its details stay.
        if (m_status)
            person.days.insert(key, *m_status);
        else
            person.days.remove(key);
    });
    if (found)
        m_store.save();
}

void DayDetailPanel::takeStoredDay()
{
    const Person* person = m_store.person(m_personID);
    // When the person has been removed, the panel keeps showing its last values.
    if (!person)
        return;
    const QString key = dateKey(m_day);
    // A day without an entry falls back to the same defaults as in the constructor, so removing
    // the entry elsewhere resets the fields.
    const DayDetails stored =
        person->details && person->details->contains(key) ? person->details->value(key) : defaultDayDetails(m_day);
    // When the store reports a write made by this panel, both sides are already equal and no field
    // is touched.
    if (!(stored == m_details)) {
        // The old values are kept for the comparison, since showDetails() reads the new ones from
        // m_details. If only the amount changed elsewhere, the notes and their cursor stay as they
        // are.
        const DayDetails shown = m_details;
        m_details = stored;
        showDetails(shown);
    }
    const std::optional<Availability> status = person->availabilityOn(m_day);
    if (status != m_status) {
        m_status = status;
        showStatus();
    }
}

void DayDetailPanel::showDetails(const std::optional<DayDetails>& shown)
{
    const DayDetails& d = m_details;
    if (!shown || shown->provider != d.provider)
        m_provider->setText(d.provider);
    if (!shown || shown->location != d.location) {
        const QSignalBlocker blocker(m_location);
        m_location->setText(d.location);
    }
    if (!shown || shown->amount != d.amount)
        m_amount->setAmount(d.amount);
    // The picker has no row for an absent value, so absent selects the row tagged false.
    if (!shown || shown->intermittent != d.intermittent)
        selectPickerTag(m_type, d.intermittent.value_or(false));
    if (!shown || shown->payStatus != d.payStatus)
        selectPickerTag(m_payment, QVariant::fromValue(d.payStatus.value_or(PayStatus::toInvoice)));
    // The block takes its switch and both times in one call, so a change in one of them sets all
    // three. Times are converted to local time first: a start held as 07:00 UTC shows as 09:00
    // where the clock is two hours ahead.
    if (!shown || shown->hasHours != d.hasHours || shown->start != d.start || shown->end != d.end)
        m_hours->setHours(d.hasHours, d.start.toLocalTime().time(), d.end.toLocalTime().time());
    if (!shown || shown->notes != d.notes) {
        // Not blocked, so that the field fits its height to the text.
        m_showingNotes = true;
        m_notes->setPlainText(d.notes);
        m_showingNotes = false;
        // Setting the text puts the cursor at the start; moving it to the end lets the user go on
        // writing after the last word.
        m_notes->moveCursor(QTextCursor::End);
    }
}

void DayDetailPanel::showStatus()
{
    selectPickerTag(m_statusPicker, statusTag(m_status));
}
