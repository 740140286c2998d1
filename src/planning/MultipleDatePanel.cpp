#include "planning/MultipleDatePanel.h"

#include "model/DayKeys.h"
#include "model/Store.h"
#include "planning/DayPanelLayout.h"
#include "planning/HoursBlock.h"
#include "planning/ProviderField.h"
#include "ui/AmountField.h"
#include "ui/Buttons.h"
#include "ui/DayFieldPickers.h"
#include "ui/GrowingTextEdit.h"
#include "ui/KorTheme.h"
#include "ui/Labels.h"
#include "ui/SymbolLabel.h"
#include "ui/Typography.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHashFunctions>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Positions of the first two rows of the status picker. Both carry an empty value, so status() can
// tell them apart only by row; the order in the constructor has to match.
constexpr int keepRow = 0;
constexpr int clearRow = 1;

QString description(const MultipleDatePanel::StatusChange& change)
{
    switch (change.kind) {
    case MultipleDatePanel::StatusChange::Kind::keep:
        return QStringLiteral("keep");
    case MultipleDatePanel::StatusChange::Kind::clear:
        return QStringLiteral("clear");
    case MultipleDatePanel::StatusChange::Kind::set:
        break;
    }
    return QStringLiteral("set(%1)").arg(availabilityText(change.availability));
}

// "nil" stands for no choice, which keeps it distinct in the fingerprint from a chosen "false".
template <typename T, typename Describe>
QString optionalDescription(const std::optional<T>& value, Describe describe)
{
    return value ? describe(*value) : QStringLiteral("nil");
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// "3 mars · 4 mars": day number and abbreviated month, in the current locale.
QString dayListText(const QList<QDate>& days)
{
    const QLocale locale;
    QStringList texts;
    for (const QDate& day : days)
        texts << locale.toString(day, QStringLiteral("d MMM"));
    return texts.join(QStringLiteral(" · "));
}

QLabel* greenLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette green = label->palette();
    green.setColor(QPalette::WindowText, KorTheme::green());
    label->setPalette(green);
    return label;
}

} // namespace

// The availability counts only for `set`. For the other kinds it is replaced by 0, so two `keep`
// values hash alike whatever their availability member holds.
size_t qHash(const MultipleDatePanel::StatusChange& change, size_t seed)
{
    const int availability = change.kind == MultipleDatePanel::StatusChange::Kind::set ? int(change.availability) : 0;
    return qHashMulti(seed, int(change.kind), availability);
}

MultipleDatePanel::MultipleDatePanel(Store& store, QUuid personID, QList<QDate> days, QWidget* parent)
    : QWidget(parent), m_store(store), m_personID(personID), m_days(std::move(days)),
      m_start(atTimeOfDay(QDate::currentDate(), QTime(9, 0))), m_end(atTimeOfDay(QDate::currentDate(), QTime(18, 0)))
{
    Person person;
    if (const Person* stored = store.person(personID))
        person = *stored;

    QVBoxLayout* column = dayPanelColumn(this);
    QWidget* content = column->parentWidget();

    const QString count = QString::number(m_days.size());
    m_title = dayPanelTitle(count + QStringLiteral(" dates sélectionnées"), content);
    m_closeButton = panelCloseButton(QStringLiteral("Fermer la sélection"), content);
    column->addLayout(dayPanelHeader(m_title, personLine(person), {m_closeButton}));

    m_dayList = secondaryLabel(dayListText(m_days), content, TextWrap::words);
    m_dayList->setFont(textStyleFont(TextStyle::caption));
    column->addWidget(m_dayList);

    const DayFieldCards cards = addDayFieldCards(store, column, content);
    m_provider = cards.provider;
    m_location = cards.location;
    m_amount = cards.amount;
    m_type = cards.type;
    m_payment = cards.payment;
    m_statusPicker = cards.status;
    QList<PickerRow> typeRows{{QStringLiteral("Type inchangé"), QVariant()}};
    typeRows.append(payKindOptions());
    fillPicker(m_type, typeRows);
    QList<PickerRow> paymentRows{{QStringLiteral("Paiement inchangé"), QVariant()}};
    paymentRows.append(payStatusOptions());
    fillPicker(m_payment, paymentRows);
    QList<PickerRow> statusRows{{QStringLiteral("Ne pas modifier"), QVariant()},
                                {QStringLiteral("Non renseigné"), QVariant()}};
    statusRows.append(availabilityOptions());
    fillPicker(m_statusPicker, statusRows);

    m_hours = new HoursBlock(false, content);
    m_hours->setHours(false, m_start.time(), m_end.time());
    column->addWidget(m_hours);
    m_notes = dayNotesField(content);
    column->addWidget(m_notes);

    QLabel* footer = secondaryLabel(QStringLiteral("Seuls les champs renseignés sont appliqués aux dates "
                                                   "sélectionnées. Un champ vide laisse les détails déjà saisis "
                                                   "intacts."),
                                    content, TextWrap::words);
    footer->setFont(textStyleFont(TextStyle::caption));
    column->addWidget(footer);
    column->addStretch(1);

    // The action row stays under the scrolling fields, in sight at every
    // height of the pane: it is the panel's only way to write.
    auto* actionBar = new QWidget(this);
    actionBar->setObjectName(QStringLiteral("actionBar"));
    QPalette black = actionBar->palette();
    black.setColor(QPalette::Window, Qt::black);
    actionBar->setPalette(black);
    actionBar->setAutoFillBackground(true);
    auto* actions = new QHBoxLayout(actionBar);
    actions->setContentsMargins(20, 10, 20, 12);
    actions->setSpacing(14);
    m_apply = new QPushButton(QStringLiteral("Appliquer aux ") + count + QStringLiteral(" dates"), actionBar);
    makeProminent(m_apply);
    actions->addWidget(m_apply, 0, Qt::AlignVCenter);
    m_saved = new QWidget(actionBar);
    auto* savedRow = new QHBoxLayout(m_saved);
    savedRow->setContentsMargins(0, 0, 0, 0);
    savedRow->setSpacing(4);
    savedRow->addWidget(new SymbolLabel(QStringLiteral("checkmark.circle"), 16, KorTheme::green(), m_saved));
    savedRow->addWidget(greenLabel(QStringLiteral("Enregistré"), m_saved));
    m_saved->hide();
    actions->addWidget(m_saved, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    layout()->addWidget(actionBar);

    m_fingerprint = fingerprint();
    m_apply->setEnabled(false);

    connect(m_closeButton, &QToolButton::clicked, this, &MultipleDatePanel::closeRequested);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (hasChanges())
            applyToDates();
    });
    connect(m_provider, &ProviderField::textEdited, this, &MultipleDatePanel::fieldsEdited);
    connect(m_location, &QLineEdit::textEdited, this, &MultipleDatePanel::fieldsEdited);
    // The field's text counts at once, committed or not.
    connect(m_amount, &QLineEdit::textEdited, this, &MultipleDatePanel::fieldsEdited);
    connect(m_amount, &AmountField::amountCommitted, this, &MultipleDatePanel::fieldsEdited);
    connect(m_type, &QComboBox::activated, this, &MultipleDatePanel::fieldsEdited);
    connect(m_payment, &QComboBox::activated, this, &MultipleDatePanel::fieldsEdited);
    connect(m_statusPicker, &QComboBox::activated, this, &MultipleDatePanel::fieldsEdited);
    connect(m_notes, &QPlainTextEdit::textChanged, this, &MultipleDatePanel::fieldsEdited);
    connect(m_hours, &HoursBlock::hasHoursEdited, this, [this](bool on) {
        m_hasHours = on;
        fieldsEdited();
    });
    connect(m_hours, &HoursBlock::startEdited, this, [this](const QTime& time) {
        m_start = atTimeOfDay(m_start.date(), time);
        fieldsEdited();
    });
    connect(m_hours, &HoursBlock::endEdited, this, [this](const QTime& time) {
        m_end = atTimeOfDay(m_end.date(), time);
        fieldsEdited();
    });
}

MultipleDatePanel::StatusChange MultipleDatePanel::status() const
{
    const int row = m_statusPicker->currentIndex();
    // Also covers -1, the index of a picker without a selection.
    if (row <= keepRow)
        return StatusChange::keep();
    if (row == clearRow)
        return StatusChange::clear();
    return StatusChange::set(m_statusPicker->currentData().value<Availability>());
}

std::optional<double> MultipleDatePanel::amount() const
{
    return m_amount->typedAmount();
}

std::optional<bool> MultipleDatePanel::intermittent() const
{
    const QVariant tag = m_type->currentData();
    // Validity decides, not the value: a row tagged false yields an optional holding false, which
    // is a choice, while the unchanged row yields none.
    return tag.isValid() ? std::optional<bool>(tag.toBool()) : std::nullopt;
}

std::optional<PayStatus> MultipleDatePanel::payStatus() const
{
    const QVariant tag = m_payment->currentData();
    return tag.isValid() ? std::optional<PayStatus>(tag.value<PayStatus>()) : std::nullopt;
}

// Tells whether applying would touch a day's details, as opposed to its status. White space alone
// does not count as input. The optionals are tested for presence, so a chosen false counts as
// something to write.
bool MultipleDatePanel::writesDetails() const
{
    return !m_provider->text().trimmed().isEmpty() || !m_location->text().trimmed().isEmpty()
           || !m_notes->toPlainText().trimmed().isEmpty() || m_hasHours || amount() || intermittent() || payStatus();
}

bool MultipleDatePanel::hasChanges() const
{
    return !(status() == StatusChange::keep()) || writesDetails();
}

// Joins the state of all fields into one text for comparison. The texts go in untrimmed, so even
// an added space counts as an edit here, though hasChanges ignores it.
QString MultipleDatePanel::fingerprint() const
{
    return QStringList{description(status()),
                       m_provider->text(),
                       m_location->text(),
                       m_notes->toPlainText(),
                       amount() ? QString::number(*amount(), 'g', QLocale::FloatingPointShortest) : QString(),
                       optionalDescription(intermittent(), boolText),
                       optionalDescription(payStatus(), payStatusText),
                       boolText(m_hasHours),
                       m_start.toString(Qt::ISODate),
                       m_end.toString(Qt::ISODate)}
        .join(QLatin1Char('|'));
}

void MultipleDatePanel::fieldsEdited()
{
    const QString now = fingerprint();
    // Some signals arrive without a change, such as the same row picked twice. Comparing first
    // keeps "Enregistré" visible in that case; a real difference hides it.
    if (now != m_fingerprint) {
        m_fingerprint = now;
        m_applied = false;
        m_saved->hide();
    }
    // Runs for unchanged fingerprints too, since the button depends on what the fields hold, not
    // on whether they just changed.
    m_apply->setEnabled(hasChanges());
}

// Takes hour and minute in local time and drops the seconds and the original date: 09:00 held on a
// Monday becomes 09:00 on the Friday passed in.
QDateTime MultipleDatePanel::timeOnDay(const QDateTime& time, const QDate& day)
{
    const QTime wallClock = time.toLocalTime().time();
    return atTimeOfDay(day, QTime(wallClock.hour(), wallClock.minute()));
}

// Reads the fields once, then gives each day the same changes. With "Non renseigné" and a location
// filled in, three selected days each lose their status entry and get the location, while their
// other details stay as they are.
void MultipleDatePanel::applyToDates()
{
    // A typed amount counts as it reads, whether or not it was committed.
    const std::optional<double> amount = this->amount();
    const StatusChange status = this->status();
    const bool details = writesDetails();
    const QString provider = m_provider->text().trimmed();
    const QString location = m_location->text().trimmed();
    const QString notes = m_notes->toPlainText().trimmed();
    const std::optional<bool> intermittent = this->intermittent();
    const std::optional<PayStatus> payStatus = this->payStatus();

    const bool found = m_store.editPerson(m_personID, [&](Person& person) {
        for (const QDate& day : std::as_const(m_days)) {
            const QString key = dateKey(day);
            // `keep` matches neither branch and leaves the entry alone. Status and details are
            // separate: clearing the status does not remove the day's details.
            if (status.kind == StatusChange::Kind::clear)
                person.days.remove(key);
            else if (status.kind == StatusChange::Kind::set)
                person.days.insert(key, status.availability);
            // A change of status alone must not create details for a day that has none.
            if (!details)
                continue;
            // Starts from the stored details, so fields left empty keep their values; a day
            // without details starts from its defaults.
            DayDetails d =
                person.details && person.details->contains(key) ? person.details->value(key) : defaultDayDetails(day);
            if (!provider.isEmpty())
                d.provider = provider;
            if (!location.isEmpty())
                d.location = location;
            if (!notes.isEmpty())
                d.notes = notes;
            if (amount)
                d.amount = amount;
            // Invoiced work and "À facturer" are stored as the absent values.
            if (intermittent)
                d.intermittent = *intermittent ? std::optional<bool>(true) : std::nullopt;
            // Two kinds of absence meet here. No choice in the picker skips the assignment and
            // keeps the stored value, while choosing "À facturer" assigns the absent value and so
            // overwrites it.
            if (payStatus)
                d.payStatus = *payStatus == PayStatus::toInvoice ? std::nullopt : payStatus;
            // With the toggle off, hours already stored stay as they are; this panel can add or
            // replace hours but not remove them. Start and end are both placed on the selected day
            // itself.
            if (m_hasHours) {
                d.hasHours = true;
                d.start = timeOnDay(m_start, day);
                d.end = timeOnDay(m_end, day);
            }
            // The container is optional and is created at the first details written to it.
            if (!person.details)
                person.details.emplace();
            person.details->insert(key, d);
        }
    });
    // The person no longer exists in the store, so there is nothing to save and the mark stays as
    // it was.
    if (!found)
        return;
    // The mark follows the result of saving: it appears only on success and is hidden again after
    // a failed save.
    m_applied = m_store.save();
    m_saved->setVisible(m_applied);
}
