#include "planning/AvailabilityEditor.h"

#include "planning/TabOrder.h"
#include "model/DayKeys.h"
#include "model/Store.h"
#include "ui/DateField.h"
#include "ui/DayFieldPickers.h"
#include "ui/EditorSheet.h"
#include "ui/Labels.h"
#include "ui/SheetForm.h"
#include "ui/Typography.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

DateField* datePicker(const QString& name, const QDate& date, QWidget* parent)
{
    auto* picker = new DateField(date, parent);
    picker->setAccessibleName(name);
    return picker;
}

} // namespace

AvailabilityEditor::AvailabilityEditor(Store& store, QUuid personID, QDate initialStart, QWidget* parent)
    : QDialog(parent), m_store(store), m_personID(personID)
{
    setWindowTitle(QStringLiteral("Disponibilité"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(470, 410);

    const Person* person = store.person(personID);
    m_name = new QLabel(person ? person->name : QString(), this);
    QFont nameFont = textStyleFont(TextStyle::title3);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    m_name->setTextFormat(Qt::PlainText);
    m_start = datePicker(QStringLiteral("Du"), initialStart, this);
    m_end = datePicker(QStringLiteral("Au"), initialStart, this);
    m_end->setMinimumDate(initialStart);
    m_status = new QComboBox(this);
    fillPicker(m_status, availabilityOptions());
    selectPickerTag(m_status, QVariant::fromValue(Availability::available));

    SheetForm form(this, QStringLiteral("Disponibilité"));
    form.addRow(m_name);
    form.addRow(QStringLiteral("Du"), m_start);
    form.addRow(QStringLiteral("Au"), m_end);
    form.addRow(QStringLiteral("Disponibilité"), m_status);
    QLabel* caption =
        secondaryLabel(QStringLiteral("La disponibilité s’applique à tous les jours de la période sélectionnée."), this,
                       TextWrap::words);
    caption->setFont(textStyleFont(TextStyle::caption));
    form.addRow(caption);

    EditorToolbar toolbar = editorToolbar(this, QStringLiteral("Appliquer"), [this] { applyPeriod(false); });
    addDestructiveButton(toolbar, QStringLiteral("Effacer cette période"), [this] { applyPeriod(true); });
    m_apply = toolbar.confirm;
    m_clear = toolbar.destructive;
    m_cancel = toolbar.cancel;
    form.finish(toolbar.box);
    tabThroughButtonsInRowOrder(m_status, toolbar.box);

    connect(m_start, &QDateEdit::dateChanged, this, &AvailabilityEditor::startEdited);
    connect(m_end, &QDateEdit::dateChanged, this, &AvailabilityEditor::updateButtons);
    updateButtons();
}

QDate AvailabilityEditor::start() const
{
    return m_start->date();
}

QDate AvailabilityEditor::end() const
{
    return m_end->date();
}

Availability AvailabilityEditor::status() const
{
    return m_status->currentData().value<Availability>();
}

void AvailabilityEditor::startEdited(const QDate& start)
{
    // "Au" offers only days from "Du" on; raising its minimum moves it along.
    m_end->setMinimumDate(start);
    if (m_end->date() < start)
        m_end->setDate(start);
    // Needed even when the end date stays put, since no dateChanged then comes from m_end.
    updateButtons();
}

void AvailabilityEditor::updateButtons()
{
    const bool ordered = end() >= start();
    m_apply->setEnabled(ordered);
    m_clear->setEnabled(ordered);
}

void AvailabilityEditor::applyPeriod(bool clear)
{
    const QList<QDate> days = daysBetween(start(), end());
    // Read once before the edit and used for the whole period; `this->` is required because the
    // local variable hides the method of the same name.
    const Availability status = this->status();
    const bool found = m_store.editPerson(m_personID, [&](Person& person) {
        for (const QDate& day : days) {
            // Clearing removes the key instead of storing a special value, and setting a day that
            // already has an availability replaces it.
            if (clear)
                person.days.remove(dateKey(day));
            else
                person.days.insert(dateKey(day), status);
        }
    });
    // Saving after the loop writes a long period once, not once per day.
    if (found)
        m_store.save();
    accept();
}
