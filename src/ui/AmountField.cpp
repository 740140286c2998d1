/*
 * Converts between typed text and optional amounts, and runs the field's edit cycle on that.
 * Typing marks the field as edited and updates the refused look; commit then either stores and
 * announces the value or puts the stored amount's text back. Both outcomes clear the edited mark,
 * so a second commit without new typing does nothing.
 */
#include "ui/AmountField.h"

#include "ui/KorTheme.h"

#include <QSignalBlocker>

#include <cmath>

namespace {

const QString typedSpaces = QStringLiteral(" \u00A0\u202F");

bool isSpaceSeparator(const QString& separator)
{
    return separator.size() == 1 && typedSpaces.contains(separator.at(0));
}

} // namespace

AmountReading readAmount(const QString& text, const QLocale& locale)
{
    QString typed = text.trimmed();
    if (typed.isEmpty()) {
        // Clearing the field is a valid entry, meaning no amount, and is committed as such.
        return {true, std::nullopt};
    }
    const QString group = locale.groupSeparator();
    if (isSpaceSeparator(group)) {
        for (const QChar space : typedSpaces) {
            typed.replace(space, group);
        }
    }
    const QString point = locale.decimalPoint();
    // In French "12.5" becomes "12,5"; in German the point groups thousands, so "1.234" stays and
    // reads as 1234.
    if (point != QStringLiteral(".") && group != QStringLiteral(".")) {
        typed.replace(QLatin1Char('.'), point);
    }
    bool ok = false;
    const double value = locale.toDouble(typed, &ok);
    if (!ok || !std::isfinite(value) || std::abs(value) >= amountMagnitudeLimit) {
        return {};
    }
    return {true, value};
}

std::optional<double> parseAmount(const QString& text, const std::optional<double>& previous, const QLocale& locale)
{
    const AmountReading reading = readAmount(text, locale);
    return reading.readable ? reading.value : previous;
}

QString amountText(const std::optional<double>& amount, const QLocale& locale)
{
    if (!amount) {
        return QString();
    }
    return locale.toString(*amount, 'f', QLocale::FloatingPointShortest);
}

AmountField::AmountField(QWidget* parent) : QLineEdit(parent)
{
    // textEdited fires for the user's changes and not for setText, so setAmount does not mark the
    // field as edited.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_edited = true;
        showRefused(!readAmount(text).readable);
    });
    connect(this, &QLineEdit::editingFinished, this, &AmountField::commit);
}

void AmountField::setAmount(const std::optional<double>& amount)
{
    m_amount = amount;
    m_edited = false;
    showRefused(false);
    const QString text = amountText(amount);
    // Setting the text again would move the cursor and clear the undo history.
    if (this->text() != text) {
        const QSignalBlocker blocker(this);
        setText(text);
    }
}

std::optional<double> AmountField::typedAmount() const
{
    return parseAmount(text(), m_amount);
}

void AmountField::commit()
{
    if (!m_edited) {
        return;
    }
    const AmountReading reading = readAmount(text());
    if (!reading.readable) {
        setAmount(m_amount);
        return;
    }
    // The state is settled before the signal, so a slot that calls back into the field finds the
    // edit finished.
    m_edited = false;
    m_amount = reading.value;
    emit amountCommitted(m_amount);
}

void AmountField::showRefused(bool refused)
{
    // This also protects m_plainText: a second refusal in a row would save the red as the plain
    // colour.
    if (refused == m_refused) {
        return;
    }
    m_refused = refused;
    QPalette colours = palette();
    if (refused) {
        m_plainText = colours.color(QPalette::Text);
        colours.setColor(QPalette::Text, KorTheme::red());
    } else {
        colours.setColor(QPalette::Text, m_plainText);
    }
    setPalette(colours);
    setToolTip(refused ? QStringLiteral("Ce texte n’est pas un montant : il ne sera pas enregistré.") : QString());
}
