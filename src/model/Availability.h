#pragma once

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class JsonWriter;

// The state of a collaborator on one day; a day without an entry is "not set".
enum class Availability { available, tentative, unavailable };

// Every case, in declaration order.
QList<Availability> allAvailabilities();
// The stored text: "Disponible", "Option", "Indisponible".
QString availabilityText(Availability availability);
// The case of a stored text (exact texts only; "À confirmer" is a JSON-only alias).
std::optional<Availability> availabilityFromText(const QString& text);

QString availabilityLabel(Availability availability);
QColor availabilityColor(Availability availability);
QString availabilitySymbol(Availability availability);

// The reading of a stored text: "À confirmer" read as tentative; any other text
// than the three fails with "Disponibilité inconnue : " followed by the text.
std::optional<Availability> availabilityFromStoredText(const QString& text, QString* error = nullptr);
// The same for a JSON value, which must be a string.
std::optional<Availability> availabilityFromJson(const QJsonValue& value, QString* error = nullptr);
void writeJson(JsonWriter& writer, Availability availability);
