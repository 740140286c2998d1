#include "planning/HoursBlock.h"

#include "ui/KorTheme.h"
#include "ui/RowOrColumnLayout.h"
#include "ui/TimeField.h"
#include "ui/Typography.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

constexpr int rowSpacing = 20;
constexpr int columnSpacing = 8;

QWidget* labelledPicker(const QString& label, TimeField* picker, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* caption = new QLabel(label, row);
    caption->setBuddy(picker);
    layout->addWidget(caption);
    picker->setParent(row);
    picker->setAccessibleName(label);
    layout->addWidget(picker);
    return row;
}

} // namespace

HoursBlock::HoursBlock(bool nextDayHint, QWidget* parent) : QWidget(parent)
{
    m_toggle = new QCheckBox(QStringLiteral("Renseigner les horaires"), this);
    m_start = new TimeField;
    m_end = new TimeField;
    m_startRow = labelledPicker(QStringLiteral("Début"), m_start, this);
    m_endRow = labelledPicker(QStringLiteral("Fin"), m_end, this);

    m_layout = new RowOrColumnLayout(rowSpacing, columnSpacing, Qt::AlignLeft, Qt::AlignLeft, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_toggle);
    m_layout->addWidget(m_startRow);
    m_layout->addWidget(m_endRow);
    if (nextDayHint) {
        m_hint = new QLabel(QStringLiteral("Fin le lendemain"), this);
        m_hint->setFont(textStyleFont(TextStyle::caption));
        QPalette orange = m_hint->palette();
        orange.setColor(QPalette::WindowText, KorTheme::orange());
        m_hint->setPalette(orange);
        m_layout->addWidget(m_hint);
    }

    // clicked and a user's time edits only: the values are shown under blockers.
    connect(m_toggle, &QCheckBox::clicked, this, [this](bool on) {
        updateVisibility();
        emit hasHoursEdited(on);
    });
    connect(m_start, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        updateVisibility();
        emit startEdited(time);
    });
    connect(m_end, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        updateVisibility();
        emit endEdited(time);
    });
    updateVisibility();
}

void HoursBlock::setHours(bool hasHours, const QTime& start, const QTime& end)
{
    {
        const QSignalBlocker blockToggle(m_toggle);
        const QSignalBlocker blockStart(m_start);
        const QSignalBlocker blockEnd(m_end);
        m_toggle->setChecked(hasHours);
        // An equal time is not set again, so a value that comes back from the owner leaves the
        // field the user is typing in alone.
        if (m_start->time() != start)
            m_start->setTime(start);
        if (m_end->time() != end)
            m_end->setTime(end);
    }
    // The blocked signals did not run the handlers that normally do this.
    updateVisibility();
}

void HoursBlock::updateVisibility()
{
    const bool on = m_toggle->isChecked();
    m_startRow->setVisible(on);
    m_endRow->setVisible(on);
    if (m_hint)
        m_hint->setVisible(on && m_end->time() < m_start->time());
}
