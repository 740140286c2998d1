/*
 * Lays out form rows in a two-column grid on a painted card. Both kinds of row go through addRule
 * first, which puts a rule in a grid row of its own before every form row but the first. Rows are
 * only appended, and setRowVisible relies on a row's rule being directly above it.
 */
#include "ui/FormSection.h"

#include "ui/CardPanel.h"
#include "ui/KorTheme.h"
#include "ui/Typography.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Paints the background; the rows are its children and are drawn on top.
class FormSection::Card : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintCard(painter, rect(), 10);
    }
};

FormSection::FormSection(const QString& header, QWidget* parent)
    : QWidget(parent), m_card(new Card(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!header.isEmpty()) {
        auto* title = new QLabel(header, this);
        title->setFont(roundedFont(12, QFont::Bold));
        KorTheme::useSecondaryText(title);
        title->setContentsMargins(10, 0, 0, 0);
        column->addWidget(title);
    }
    column->addWidget(m_card);

    m_rows = new QGridLayout(m_card);
    m_rows->setContentsMargins(14, 8, 14, 8);
    m_rows->setHorizontalSpacing(16);
    // Applies on both sides of a rule, as that has its own grid row: two form rows are 8 + 1 + 8 =
    // 17 pixels apart.
    m_rows->setVerticalSpacing(8);
    m_rows->setColumnStretch(1, 1);
}

void FormSection::addRule()
{
    // m_rowCount counts form rows; the grid's own count includes the rules and cannot tell whether
    // this is the first.
    if (m_rowCount > 0) {
        m_rows->addWidget(cardRule(m_card), m_rows->rowCount(), 0, 1, 2);
    }
    ++m_rowCount;
}

QLabel* FormSection::addRow(const QString& label, QWidget* field)
{
    addRule();
    auto* text = new QLabel(label, m_card);
    text->setBuddy(field);
    // Read after addRule(), which may just have added a grid row.
    const int row = m_rows->rowCount();
    m_rows->addWidget(text, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    field->setParent(m_card);
    m_rows->addWidget(field, row, 1);
    return text;
}

void FormSection::addWidget(QWidget* widget, Qt::Alignment alignment)
{
    addRule();
    widget->setParent(m_card);
    m_rows->addWidget(widget, m_rows->rowCount(), 0, 1, 2, alignment);
}

void FormSection::setRowVisible(QWidget* widget, bool visible)
{
    // Only widgets placed directly in the grid are found. For a field wrapped by rightAligned(),
    // pass the holder; anything else is ignored.
    const int index = m_rows->indexOf(widget);
    if (index < 0) {
        return;
    }
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    m_rows->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // Looks at the grid row above and the row itself. Above, only a rule is touched. A widget
    // spanning both columns is met twice, which does no harm.
    for (int r = row - 1; r <= row; ++r) {
        for (int c = 0; c < 2; ++c) {
            QLayoutItem* item = r >= 0 ? m_rows->itemAtPosition(r, c) : nullptr;
            if (item && item->widget() && (r == row || isCardRule(item->widget()))) {
                item->widget()->setVisible(visible);
            }
        }
    }
}

void FormSection::setRowSpacing(int spacing)
{
    m_rows->setVerticalSpacing(spacing);
}

QWidget* rightAligned(QWidget* field)
{
    // Has no parent yet: the caller owns it until addRow() or addWidget() adopts it.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(field);
    return holder;
}
