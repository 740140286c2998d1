/*
 * Combines a line edit and a clear button into a search field on a painted capsule. User edits and
 * clearing both end in the textEdited signal, while text set by code stays silent; each path also
 * updates the clear button, which shows only while there is text.
 */
#include "ui/SearchCapsule.h"

#include "ui/KorTheme.h"
#include "ui/SymbolLabel.h"
#include "platform/SymbolIcon.h"
#include "ui/CardPanel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

SearchCapsule::SearchCapsule(const QString& placeholder, QWidget* parent) : QWidget(parent)
{
    auto* glass = new SymbolLabel(QStringLiteral("magnifyingglass"), 16, KorTheme::secondaryText(), this);
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setPlaceholderText(placeholder);
    QPalette fieldPalette = m_field->palette();
    // A transparent base lets the capsule painted behind the field show through.
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fieldPalette);
    m_clear = new QToolButton(this);
    m_clear->setIcon(SymbolIcon::icon(QStringLiteral("xmark.circle.fill"), KorTheme::secondaryText()));
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(QStringLiteral("Effacer la recherche"));
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 11, 16, 11);
    row->setSpacing(10);
    row->addWidget(glass);
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);

    // QLineEdit emits textEdited for user input only, so setText below does not report back to the
    // code that called it.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        emit textEdited(text);
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_field->clear();
        m_clear->hide();
        // clear() does not emit the field's textEdited, so the empty text is announced by hand,
        // after the field and button are up to date.
        emit textEdited(QString());
    });
}

QString SearchCapsule::text() const
{
    return m_field->text();
}

void SearchCapsule::setText(const QString& text)
{
    m_field->setText(text);
    m_clear->setVisible(!text.isEmpty());
}

void SearchCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A radius of half the height turns the ends into semicircles at any height.
    paintCard(painter, rect(), height() / 2.0);
}
