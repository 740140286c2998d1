#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

// The user's company identity, kept in the preferences store under
// "brand.name", "brand.accent", "brand.logo" and "brand.mailTo". Every
// assignment writes its key at once and is signalled, even when the value is
// unchanged; nothing is validated.
class Branding : public QObject
{
    Q_OBJECT

public:
    // The one object of the application, on the user's preferences store.
    static Branding& shared();

    // Reads the four keys from `settings` (taken over) and writes the logo key
    // back. Only shared() and tests create one.
    explicit Branding(QSettings* settings, QObject* parent = nullptr);

    QString name() const { return m_name; }
    QString accent() const { return m_accent; }
    const std::optional<QByteArray>& logo() const { return m_logo; }
    QString mailTo() const { return m_mailTo; }

    void setName(const QString& name);
    void setAccent(const QString& accent);
    // None removes "brand.logo".
    void setLogo(const std::optional<QByteArray>& logo);
    void setMailTo(const QString& mailTo);

    // "Orange", "Vert" and "Cyan" (exactly) give their colour; any other text blue.
    QColor accentColor() const;
    static QColor accentColorFor(const QString& accent);
    // The names the form offers, in order.
    static QStringList accentOptions();

signals:
    void nameChanged();
    void accentChanged();
    void logoChanged();
    void mailToChanged();
    // After any of the four.
    void changed();

private:
    QSettings* m_settings;
    QString m_name;
    QString m_accent;
    std::optional<QByteArray> m_logo;
    QString m_mailTo;
};
