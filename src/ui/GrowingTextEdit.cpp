/*
 * Keeps the field's fixed height equal to that of its text, within the two line limits. The height
 * is worked out again after each text change and each resize, since a new width wraps the text
 * differently.
 */
#include "ui/GrowingTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

GrowingTextEdit::GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent)
    : QPlainTextEdit(parent), m_minimumLines(minimumLines), m_maximumLines(maximumLines)
{
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitHeight);
    fitHeight();
}

int GrowingTextEdit::heightForLines(int lines) const
{
    // With a frame of 1, no contents margins and a document margin of 4, this is 2 + 8 + 2 = 12;
    // three lines of 16 then give 60.
    const int margins = 2 * frameWidth() + contentsMargins().top() + contentsMargins().bottom()
                        + int(std::ceil(2 * document()->documentMargin())) + 2;
    return lines * fontMetrics().lineSpacing() + margins;
}

void GrowingTextEdit::fitHeight()
{
    int lines = 0;
    // Counts wrapped lines, not paragraphs; a block not yet laid out counts as one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    setFixedHeight(heightForLines(qBound(m_minimumLines, lines, m_maximumLines)));
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that the lines are wrapped to the new width before they are
    // counted.
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

QSize GrowingTextEdit::sizeHint() const
{
    return QSize(QPlainTextEdit::sizeHint().width(), height());
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return QSize(QPlainTextEdit::minimumSizeHint().width(), heightForLines(m_minimumLines));
}
