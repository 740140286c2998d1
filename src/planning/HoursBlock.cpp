#include "planning/HoursBlock.h"

#include "ui/KorTheme.h"
#include "ui/Typography.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace {

constexpr int rowSpacing = 20;
constexpr int columnSpacing = 8;

QWidget* labelledPicker(const QString& label, QTimeEdit* picker, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* caption = new QLabel(label, row);
    caption->setBuddy(picker);
    layout->addWidget(caption);
    picker->setParent(row);
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    picker->setAccessibleName(label);
    layout->addWidget(picker);
    layout->addStretch(1);
    return row;
}

} // namespace

HoursBlock::HoursBlock(bool nextDayHint, QWidget* parent) : QWidget(parent)
{
    m_toggle = new QCheckBox(QStringLiteral("Renseigner les horaires"), this);
    m_start = new QTimeEdit;
    m_end = new QTimeEdit;
    m_startRow = labelledPicker(QStringLiteral("Début"), m_start, this);
    m_endRow = labelledPicker(QStringLiteral("Fin"), m_end, this);

    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(rowSpacing);
    // The width is the parent's to give: at any width narrower than the row the
    // block turns into a column.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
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
    m_layout->addStretch(1);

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
        if (m_start->time() != start)
            m_start->setTime(start);
        if (m_end->time() != end)
            m_end->setTime(end);
    }
    updateVisibility();
}

void HoursBlock::updateVisibility()
{
    const bool on = m_toggle->isChecked();
    m_startRow->setVisible(on);
    m_endRow->setVisible(on);
    if (m_hint)
        m_hint->setVisible(on && m_end->time() < m_start->time());
    arrange(width());
    updateGeometry();
}

QSize HoursBlock::rowSize() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QWidget* item : {static_cast<QWidget*>(m_toggle), m_startRow, m_endRow, static_cast<QWidget*>(m_hint)}) {
        if (!item || item->isHidden())
            continue;
        const QSize size = item->sizeHint();
        width += size.width();
        height = qMax(height, size.height());
        ++shown;
    }
    return {width + rowSpacing * qMax(0, shown - 1), height};
}

void HoursBlock::arrange(int width)
{
    const bool row = width <= 0 || width >= rowSize().width();
    m_layout->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(row ? rowSpacing : columnSpacing);
}

QSize HoursBlock::sizeHint() const
{
    return m_layout->sizeHint();
}

QSize HoursBlock::minimumSizeHint() const
{
    // Narrow enough for a column: the widest item.
    return m_layout->direction() == QBoxLayout::TopToBottom ? m_layout->minimumSize()
                                                             : QSize(m_toggle->sizeHint().width(),
                                                                     m_layout->minimumSize().height());
}

void HoursBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QBoxLayout::Direction before = m_layout->direction();
    arrange(event->size().width());
    if (m_layout->direction() != before)
        updateGeometry();
}
