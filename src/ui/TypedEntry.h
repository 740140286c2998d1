#pragma once

#include "ui/FieldRefusal.h"
#include "ui/KorTheme.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

// Typing into a date or time field as into a text field. A QDateTimeEdit
// reads every section on its own while it is typed, against the allowed
// range, so it turns a typed "03" below the minimum into something else or
// keeps the old hour. Here the first key typed replaces the whole text, the
// keys that follow are shown as typed, and the text is read as a whole when
// the entry ends: Return, Tab, a click, leaving the field. A text that can't
// be taken gives the stored value back, in orange, and says why until the
// value changes or the user types again.
template <class Edit>
class TypedEntry : public Edit
{
public:
    explicit TypedEntry(QWidget* parent) : Edit(parent)
    {
        this->lineEdit()->installEventFilter(this);
        // Return emits the value again: only another value ends the refusal.
        QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
            if (value != m_refusedValue)
                unmarkRefused();
        });
    }

    // Whether typed text waits to be read.
    bool isTyping() const { return m_typing; }
    // Whether the last typed text was refused (and the field says why).
    bool isRefused() const { return m_refused; }

    // Reads the typed text now, as leaving the field would.
    void finishTyping()
    {
        if (!m_typing)
            return;
        m_typing = false;
        const QString typed = this->lineEdit()->text().trimmed();
        const QString refusal = typed.isEmpty() ? QString() : takeTyped(typed, m_section);
        showStoredValue();
        if (!refusal.isEmpty())
            markRefused(refusal);
    }

protected:
    // Stores what `typed` stands for and returns nothing, or returns why it
    // can't be taken. `section` is where the cursor was when typing began.
    virtual QString takeTyped(const QString& typed, QDateTimeEdit::Section section) = 0;

    QValidator::State validate(QString& text, int& pos) const override
    {
        return m_typing ? QValidator::Intermediate : Edit::validate(text, pos);
    }

    void fixup(QString& text) const override
    {
        if (!m_typing)
            Edit::fixup(text);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool printable = !event->text().isEmpty() && event->text().at(0).isPrint()
                               && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (printable) {
            const bool first = !m_typing;
            if (first) {
                m_typing = true;
                m_section = this->currentSection();
                unmarkRefused();
            }
            typeIntoText(event, first);
            return;
        }
        if (m_typing) {
            switch (event->key()) {
            // Shift and AltGr come before many typed characters (all digits on
            // a French keyboard): they end nothing.
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Meta:
            case Qt::Key_Super_L:
            case Qt::Key_Super_R:
            case Qt::Key_CapsLock:
            case Qt::Key_NumLock:
                event->accept();
                return;
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
                typeIntoText(event, false);
                return;
            case Qt::Key_Escape:
                m_typing = false;
                showStoredValue();
                break;
            default:
                finishTyping();
                break;
            }
        }
        Edit::keyPressEvent(event);
    }

    // Tab after typing leaves the field instead of stepping to the next section.
    bool focusNextPrevChild(bool next) override
    {
        if (!m_typing)
            return Edit::focusNextPrevChild(next);
        finishTyping();
        return QWidget::focusNextPrevChild(next);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        finishTyping();
        Edit::focusOutEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        finishTyping();
        Edit::mousePressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        finishTyping();
        Edit::wheelEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == this->lineEdit() && event->type() == QEvent::MouseButtonPress)
            finishTyping();
        return Edit::eventFilter(watched, event);
    }

private:
    // The line edit takes the key as any text field would; its signals stay
    // quiet so that the date edit doesn't read the text section by section.
    void typeIntoText(QKeyEvent* event, bool replaceAll)
    {
        QLineEdit* text = this->lineEdit();
        const QSignalBlocker quiet(text);
        if (replaceAll)
            text->selectAll();
        static_cast<QObject*>(text)->event(event);
        event->accept();
    }

    void showStoredValue() { this->setDateTime(this->dateTime()); }

    void markRefused(const QString& reason)
    {
        showRefusal(this, reason);
        m_refusedValue = this->dateTime();
        if (m_refused)
            return;
        m_refused = true;
        m_hadPalette = this->testAttribute(Qt::WA_SetPalette);
        m_plainText = this->palette().color(QPalette::Text);
        QPalette colours = this->palette();
        colours.setColor(QPalette::Text, KorTheme::orange());
        this->setPalette(colours);
    }

    void unmarkRefused()
    {
        if (!m_refused)
            return;
        m_refused = false;
        clearRefusal(this);
        QPalette colours = this->palette();
        colours.setColor(QPalette::Text, m_plainText);
        // A field that followed the window's palette goes on following it.
        this->setPalette(m_hadPalette ? colours : QPalette());
    }

    bool m_typing = false;
    QDateTimeEdit::Section m_section = QDateTimeEdit::NoSection;
    bool m_refused = false;
    bool m_hadPalette = false;
    QColor m_plainText;
    QDateTime m_refusedValue;
};
