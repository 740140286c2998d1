/*
 * Maps the three day states to their stored text, colour and symbol, and reads them back from text
 * or JSON. Reading runs in layers: availabilityFromJson insists on a string,
 * availabilityFromStoredText handles the older spelling and the error message, and
 * availabilityFromText compares with the texts that availabilityText gives. The switches have no
 * default case, so a value outside the enum gets an empty result, or no output in writeJson.
 */
#include "model/Availability.h"

#include "model/JsonWriter.h"
#include "text/Unicode.h"

// availabilityFromText searches this list, so a state left out here could not be read back.
QList<Availability> allAvailabilities()
{
    return {Availability::available, Availability::tentative, Availability::unavailable};
}

QString availabilityText(Availability availability)
{
    switch (availability) {
    case Availability::available: return QStringLiteral("Disponible");
    case Availability::tentative: return QStringLiteral("Option");
    case Availability::unavailable: return QStringLiteral("Indisponible");
    }
    return QString();
}

std::optional<Availability> availabilityFromText(const QString& text)
{
    for (Availability a : allAvailabilities()) {
        if (textEquals(text, availabilityText(a)))
            return a;
    }
    return std::nullopt;
}

QString availabilityLabel(Availability availability)
{
    return availabilityText(availability);
}

QColor availabilityColor(Availability availability)
{
    // The theme's state colours (green, orange, red).
    switch (availability) {
    case Availability::available: return QColor::fromRgbF(0.2f, 0.82f, 0.52f);
    case Availability::tentative: return QColor::fromRgbF(1.0f, 0.62f, 0.18f);
    case Availability::unavailable: return QColor::fromRgbF(1.0f, 0.28f, 0.32f);
    }
    return QColor();
}

QString availabilitySymbol(Availability availability)
{
    switch (availability) {
    case Availability::available: return QStringLiteral("checkmark");
    case Availability::tentative: return QStringLiteral("questionmark");
    case Availability::unavailable: return QStringLiteral("minus");
    }
    return QString();
}

// The older text needs its own test because availabilityFromText does not know it. Saving such a
// state writes "Option", so the old spelling is not kept. *error is touched only on failure.
std::optional<Availability> availabilityFromStoredText(const QString& text, QString* error)
{
    // Older files wrote the tentative state this way.
    if (textEquals(text, QStringLiteral("À confirmer")))
        return Availability::tentative;
    if (const auto availability = availabilityFromText(text))
        return availability;
    if (error)
        *error = QStringLiteral("Disponibilité inconnue : ") + text;
    return std::nullopt;
}

std::optional<Availability> availabilityFromJson(const QJsonValue& value, QString* error)
{
    if (!value.isString()) {
        if (error)
            *error = QStringLiteral("une disponibilité n’est pas un texte.");
        return std::nullopt;
    }
    return availabilityFromStoredText(value.toString(), error);
}

// These texts must match those of availabilityText, or a saved state could not be read back.
void writeJson(JsonWriter& writer, Availability availability)
{
    switch (availability) {
    case Availability::available: writer.value(QStringLiteral("Disponible")); break;
    case Availability::tentative: writer.value(QStringLiteral("Option")); break;
    case Availability::unavailable: writer.value(QStringLiteral("Indisponible")); break;
    }
}
