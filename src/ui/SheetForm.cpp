/*
 * Lays out a dialog as a heading, a scrolling stack of titled card sections and a toolbar.
 * addSection starts a card and makes its form current; the addRow overloads append to that form,
 * so rows land in the section opened last. finish comes last and closes the stack.
 */
#include "ui/SheetForm.h"

#include "ui/KorTheme.h"
#include "ui/Typography.h"
#include "ui/CardPanel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

SheetForm::SheetForm(QDialog* sheet, const QString& title) : m_sheet(sheet)
{
    m_outer = new QVBoxLayout(sheet);
    m_outer->setContentsMargins(20, 16, 20, 16);
    m_outer->setSpacing(12);
    auto* heading = new QLabel(title, sheet);
    heading->setFont(textStyleFont(TextStyle::headline));
    heading->setAlignment(Qt::AlignHCenter);
    m_outer->addWidget(heading);

    auto* scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from field to field: the area itself takes no keystrokes.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(scroll);
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(6);
    scroll->setWidget(content);
    // The scroll area takes the spare height, keeping the heading and toolbar in view when the
    // form is long.
    m_outer->addWidget(scroll, 1);
}

void SheetForm::addSection(const QString& header)
{
    if (!header.isEmpty()) {
        auto* label = new QLabel(header);
        label->setFont(roundedFont(12, QFont::Bold));
        KorTheme::useSecondaryText(label);
        // m_form still refers to the previous section here, so the test must precede its
        // reassignment below: a header after another section gets 10 points above it, the first
        // one none.
        label->setContentsMargins(8, m_form ? 10 : 0, 0, 0);
        m_sections->addWidget(label);
    }
    auto* panel = new CardPanel(10);
    m_form = new QFormLayout(panel);
    m_form->setContentsMargins(14, 12, 14, 12);
    m_form->setHorizontalSpacing(14);
    m_form->setVerticalSpacing(10);
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The panel is created without a parent; adding it to the sections layout gives it to the
    // scrolled content.
    m_sections->addWidget(panel);
}

QFormLayout* SheetForm::currentForm()
{
    // Rows added before any section open one without a header, so callers need not start with
    // addSection.
    if (!m_form)
        addSection(QString());
    return m_form;
}

void SheetForm::addRow(const QString& label, QWidget* field)
{
    currentForm()->addRow(label, field);
}

void SheetForm::addRow(const QString& label, QLayout* field)
{
    currentForm()->addRow(label, field);
}

void SheetForm::addRow(QWidget* wide)
{
    currentForm()->addRow(wide);
}

void SheetForm::addRow(QLayout* wide)
{
    currentForm()->addRow(wide);
}

void SheetForm::finish(QDialogButtonBox* toolbar)
{
    // The stretch absorbs spare height below the last section, so the cards stay packed at the
    // top. A section added afterwards would land beneath that gap.
    m_sections->addStretch(1);
    m_outer->addWidget(toolbar);
}
