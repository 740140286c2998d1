#pragma once

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(QDateTimeEdit::Section)

// Clicks into `section` of a date or time field's text as a user does, after
// putting the cursor in another section, so that only the click places it.
// False when the click did not land in that section.
inline bool clickIntoSection(QDateTimeEdit* field, QDateTimeEdit::Section section)
{
    field->setFocus();
    auto* text = field->findChild<QLineEdit*>();
    // The sections are the words of the text, in the order of the format.
    int inside = -1;
    QRegularExpressionMatchIterator words = QRegularExpression(QStringLiteral("\\w+")).globalMatch(text->text());
    for (int i = 0; words.hasNext(); ++i) {
        const QRegularExpressionMatch word = words.next();
        if (field->sectionAt(i) == section)
            inside = int(word.capturedStart()) + 1;
    }
    const int last = field->sectionCount() - 1;
    field->setCurrentSection(field->sectionAt(field->sectionAt(last) == section ? 0 : last));
    for (int x = 0; inside >= 0 && x < text->width(); ++x) {
        const QPoint point(x, text->height() / 2);
        if (text->cursorPositionAt(point) == inside) {
            QTest::mouseClick(text, Qt::LeftButton, {}, point);
            return field->currentSection() == section;
        }
    }
    return false;
}

// A click into `section`, the keys of `typed`, then `end` (Tab leaves the field).
inline bool typeIntoSection(QDateTimeEdit* field, QDateTimeEdit::Section section, const QString& typed,
                            Qt::Key end = Qt::Key_Tab)
{
    if (!clickIntoSection(field, section))
        return false;
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, end);
    return true;
}
