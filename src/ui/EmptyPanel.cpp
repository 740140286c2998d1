/*
 * Stacks a symbol, a title and an explanation in one centred column. The child widgets hold the
 * only copy of the texts, and the getters read them back from there.
 */
#include "ui/EmptyPanel.h"

#include "ui/KorTheme.h"
#include "ui/SymbolLabel.h"
#include "ui/Typography.h"

#include <QLabel>
#include <QVBoxLayout>

EmptyPanel::EmptyPanel(const QString& title, const QString& subtitle, const QString& icon, QWidget* parent)
    : QWidget(parent)
{
    // The symbol stands for a 36-point glyph of the system font.
    m_symbol = new SymbolLabel(icon, 42, KorTheme::orange(), this);

    m_title = new QLabel(title, this);
    m_title->setFont(textStyleFont(TextStyle::title2));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);

    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setAlignment(Qt::AlignHCenter);
    m_subtitle->setWordWrap(true);
    KorTheme::useSecondaryText(m_subtitle);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 48, 48, 48);
    column->setSpacing(14);
    // Only the symbol is aligned in the layout, which keeps it at its own width. The labels take
    // the full width of the column, so that they can wrap, and centre their text themselves.
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    // Takes all the width offered but no more height than its contents ask for.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

QString EmptyPanel::title() const
{
    return m_title->text();
}

QString EmptyPanel::subtitle() const
{
    return m_subtitle->text();
}

QString EmptyPanel::icon() const
{
    return m_symbol->symbol();
}
