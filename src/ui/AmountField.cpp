#include "ui/AmountField.h"

#include "ui/FieldRefusal.h"
#include "ui/KorTheme.h"

#include <QSignalBlocker>

#include <cmath>

namespace {

const QString typedSpaces = QStringLiteral(" \u00A0\u202F");

bool isSpaceSeparator(const QString& separator)
{
    return separator.size() == 1 && typedSpaces.contains(separator.at(0));
}

// The number without a euro sign or "EUR" written before or after it; a minus
// sign may come before the sign, as amounts are shown in some locales.
QString withoutCurrency(const QString& typed)
{
    for (const QString& currency : {QStringLiteral("€"), QStringLiteral("EUR")}) {
        QString text = typed;
        QString sign;
        if (text.startsWith(QLatin1Char('-')) && text.mid(1).trimmed().startsWith(currency, Qt::CaseInsensitive)) {
            sign = QStringLiteral("-");
            text = text.mid(1).trimmed();
        }
        if (text.startsWith(currency, Qt::CaseInsensitive))
            return sign + text.mid(currency.size()).trimmed();
        if (text.endsWith(currency, Qt::CaseInsensitive))
            return text.chopped(currency.size()).trimmed();
    }
    return typed;
}

} // namespace

AmountReading readAmount(const QString& text, const QLocale& locale)
{
    QString typed = withoutCurrency(text.trimmed());
    if (text.trimmed().isEmpty()) {
        return {true, std::nullopt, QString()};
    }
    const QString group = locale.groupSeparator();
    if (isSpaceSeparator(group)) {
        for (const QChar space : typedSpaces) {
            typed.replace(space, group);
        }
    }
    const QString point = locale.decimalPoint();
    if (point != QStringLiteral(".") && group != QStringLiteral(".")) {
        typed.replace(QLatin1Char('.'), point);
    }
    bool ok = false;
    const double value = locale.toDouble(typed, &ok);
    if (ok && std::isfinite(value) && std::abs(value) >= amountMagnitudeLimit) {
        return {false, std::nullopt,
                QStringLiteral(
                    "Ce montant est trop grand : il doit rester sous mille milliards. Il ne sera pas enregistré.")};
    }
    if (!ok || !std::isfinite(value)) {
        return {false, std::nullopt,
                QStringLiteral("Ce texte n’est pas un montant : tapez un nombre comme ") + amountText(450.5, locale)
                    + QStringLiteral(", avec ou sans « € ». Il ne sera pas enregistré.")};
    }
    return {true, value, QString()};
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
    // Cents that end in 0 keep it, as money is written: 450,50 and not 450,5.
    const QString shortest = QString::number(*amount, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(QLatin1Char('.'));
    if (point >= 0 && shortest.size() - point == 2) {
        return locale.toString(*amount, 'f', 2);
    }
    return locale.toString(*amount, 'f', QLocale::FloatingPointShortest);
}

AmountField::AmountField(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_edited = true;
        showRefused(readAmount(text).refusal);
    });
    connect(this, &QLineEdit::editingFinished, this, &AmountField::commit);
}

void AmountField::setAmount(const std::optional<double>& amount)
{
    m_amount = amount;
    m_edited = false;
    showRefused(QString());
    const QString text = amountText(amount);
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

void AmountField::showRefused(const QString& refusal)
{
    const bool refused = !refusal.isEmpty();
    if (refused)
        showRefusal(this, refusal);
    else
        clearRefusal(this);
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
}
