/*
 * Keeps the company identity in memory and mirrors it to QSettings. The constructor loads the four
 * values; afterwards each setter updates its field, writes and syncs its key, then emits its own
 * signal followed by changed(). The accent is stored as a name and turned into a colour only on
 * request.
 */
#include "branding/Branding.h"

#include "ui/KorTheme.h"

#include <QSettings>

namespace {

const QString nameKey = QStringLiteral("brand.name");
const QString accentKey = QStringLiteral("brand.accent");
const QString logoKey = QStringLiteral("brand.logo");
const QString mailToKey = QStringLiteral("brand.mailTo");

// A stored value counts only when it has the expected kind.
QString storedText(const QSettings& settings, const QString& key, const QString& fallback)
{
    // A missing key gives an invalid QVariant, which fails the type test and yields the fallback.
    // A stored empty string passes it and stays empty.
    const QVariant value = settings.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

} // namespace

// The first call creates the object, and QSettings() takes its location from the organisation and
// application names, so these must be set by then.
Branding& Branding::shared()
{
    // Never released: it lives as long as the process.
    static Branding* const instance = new Branding(new QSettings());
    return *instance;
}

Branding::Branding(QSettings* settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    // Takes ownership, so the settings object must come from the heap and is deleted together with
    // this one.
    m_settings->setParent(this);
    m_mailTo = storedText(*m_settings, mailToKey, QString());
    m_name = storedText(*m_settings, nameKey, QStringLiteral("Ma société"));
    m_accent = storedText(*m_settings, accentKey, QStringLiteral("Bleu"));

    // Goes through the ordinary write-through, so a stored value of another
    // kind is removed here.
    const QVariant logo = m_settings->value(logoKey);
    // The signals this emits reach no one, since nothing can be connected before the constructor
    // returns.
    setLogo(logo.typeId() == QMetaType::QByteArray ? std::optional<QByteArray>(logo.toByteArray()) : std::nullopt);
}

void Branding::setName(const QString& name)
{
    m_name = name;
    m_settings->setValue(nameKey, m_name);
    m_settings->sync();
    emit nameChanged();
    emit changed();
}

void Branding::setAccent(const QString& accent)
{
    m_accent = accent;
    m_settings->setValue(accentKey, m_accent);
    m_settings->sync();
    emit accentChanged();
    emit changed();
}

void Branding::setLogo(const std::optional<QByteArray>& logo)
{
    m_logo = logo;
    if (m_logo) {
        m_settings->setValue(logoKey, *m_logo);
    } else {
        m_settings->remove(logoKey);
    }
    m_settings->sync();
    emit logoChanged();
    emit changed();
}

void Branding::setMailTo(const QString& mailTo)
{
    m_mailTo = mailTo;
    m_settings->setValue(mailToKey, m_mailTo);
    m_settings->sync();
    emit mailToChanged();
    emit changed();
}

QColor Branding::accentColor() const
{
    return accentColorFor(m_accent);
}

QColor Branding::accentColorFor(const QString& accent)
{
    if (accent == QLatin1String("Orange")) {
        return KorTheme::orange();
    }
    if (accent == QLatin1String("Vert")) {
        return KorTheme::green();
    }
    if (accent == QLatin1String("Cyan")) {
        return KorTheme::cyan();
    }
    // "Bleu" has no test of its own and arrives here like an unknown name. A new entry in
    // accentOptions needs a branch above to get another colour.
    return KorTheme::blue();
}

QStringList Branding::accentOptions()
{
    // BrandingView fills its combo box from this list and uses positions in it as combo indexes.
    return {QStringLiteral("Bleu"), QStringLiteral("Orange"), QStringLiteral("Vert"), QStringLiteral("Cyan")};
}
