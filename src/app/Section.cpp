/*
 * Maps each Section to its French title and symbol name, and a title back to its Section. The
 * titles are identifiers as well as labels: sectionFromText compares its text with what
 * sectionTitle returns, so rewording a title also changes which text is recognised. That search
 * walks allSections and therefore finds branding too, which sidebarSections leaves out.
 */
#include "app/Section.h"

#include "text/Unicode.h"

QString sectionTitle(Section section)
{
    switch (section) {
    case Section::planning:
        return QStringLiteral("Disponibilités");
    case Section::team:
        return QStringLiteral("Équipe");
    case Section::clients:
        return QStringLiteral("Clients");
    case Section::pay:
        return QStringLiteral("Rémunération");
    case Section::branding:
        break;
    }
    // Branding breaks out of the switch to land here, so the function returns a title on every
    // path.
    return QStringLiteral("Personnalisation");
}

QString sectionIcon(Section section)
{
    switch (section) {
    case Section::planning:
        return QStringLiteral("calendar");
    case Section::team:
        return QStringLiteral("person.2");
    case Section::clients:
        return QStringLiteral("building.2");
    case Section::pay:
        return QStringLiteral("eurosign.circle");
    case Section::branding:
        break;
    }
    return QStringLiteral("paintpalette");
}

std::optional<Section> sectionFromText(const QString& text)
{
    for (const Section section : allSections()) {
        if (textEquals(sectionTitle(section), text)) {
            return section;
        }
    }
    return std::nullopt;
}

QList<Section> allSections()
{
    return {Section::planning, Section::team, Section::clients, Section::pay, Section::branding};
}

QList<Section> sidebarSections()
{
    return {Section::planning, Section::team, Section::clients, Section::pay};
}
