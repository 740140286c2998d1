#pragma once

#include <QList>
#include <QString>

#include <optional>

// The sections of the main window; a section is known by its display text.
enum class Section { planning, team, clients, pay, branding };

// "Disponibilités", "Équipe", "Clients", "Rémunération", "Personnalisation".
QString sectionTitle(Section section);
// The system symbol of the sidebar row.
QString sectionIcon(Section section);
// The section whose text is exactly `text`, if any.
std::optional<Section> sectionFromText(const QString& text);
// All five, in declaration order.
QList<Section> allSections();
// The four the sidebar lists: planning, team, clients, pay.
QList<Section> sidebarSections();
