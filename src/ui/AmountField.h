#pragma once

#include <QColor>
#include <QLineEdit>
#include <QLocale>
#include <QString>

#include <optional>

// What a typed amount stands for. `readable` is false for text that is no
// amount: the caller keeps the value it had.
struct AmountReading
{
    bool readable = false;
    std::optional<double> value; // absent for an empty text
    QString refusal;             // why the text is no amount, for the user
};

// The largest magnitude an amount may have: beyond it a typed number is a
// slip of the keyboard, and it could not be shown without float noise.
inline constexpr double amountMagnitudeLimit = 1e12;

// Reads a typed amount in the locale's decimal notation. Spaces and no-break
// spaces between thousands are the locale's group separator when it is a
// space, and "." is read as the decimal separator where it groups nothing
// (the numeric keypad types it on French layouts). A euro sign or "EUR" may
// stand before or after the number. Only finite amounts below
// `amountMagnitudeLimit` are readable.
AmountReading readAmount(const QString& text, const QLocale& locale = QLocale());

// `previous` for text that is not readable, else what it stands for.
std::optional<double> parseAmount(const QString& text, const std::optional<double>& previous,
                                  const QLocale& locale = QLocale());

// The shortest text that reads back to exactly the amount, with two decimals
// where the cents end in 0 ("450,50", "450", "12 345,678"); empty for none.
QString amountText(const std::optional<double>& amount, const QLocale& locale = QLocale());

// A line edit for an amount. It never refuses a keystroke: text that can't be
// read is shown as refused while it is typed (in red, and why in the tooltip
// and the accessible description), and is replaced by the stored
// amount's text when the edit ends. An edit ends with Return or when the
// field loses focus; only then, and only after the user changed the text, is
// `amountCommitted` emitted, so tabbing through rewrites nothing.
class AmountField : public QLineEdit
{
    Q_OBJECT

public:
    explicit AmountField(QWidget* parent = nullptr);

    // Shows the amount as stored, without emitting anything.
    void setAmount(const std::optional<double>& amount);
    // The amount last set or committed.
    std::optional<double> amount() const { return m_amount; }
    // Whether the text typed now can't be read.
    bool isRefused() const { return m_refused; }
    // Whether the text was changed by the user since the amount was last set.
    bool isEdited() const { return m_edited; }
    // What the text typed now stands for: the typed amount when readable, else
    // the stored one.
    std::optional<double> typedAmount() const;
    // Ends a pending edit now, as Return would (before the field goes away).
    void commit();

signals:
    void amountCommitted(const std::optional<double>& amount);

private:
    void showRefused(const QString& refusal);

    std::optional<double> m_amount;
    bool m_edited = false;
    bool m_refused = false;
    QColor m_plainText;
};
