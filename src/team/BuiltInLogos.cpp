/*
 * Finds a built-in logo by matching a client's name against two tables, turning the matched text
 * into an image name and checking that this image exists among the resources. The one-argument
 * builtInLogoName supplies the application's own tables and resource test to the general one.
 */
#include "team/BuiltInLogos.h"

#include "text/Folding.h"
#include "text/NameKey.h"
#include "text/WordSplitting.h"

#include <QFile>

const QStringList& logoAliases()
{
    static const QStringList aliases;
    return aliases;
}

const QMap<QString, QString>& logoAliasMap()
{
    static const QMap<QString, QString> map;
    return map;
}

QString logoAssetName(const QString& text)
{
    const QString folded = foldedTrimmed(text).toLower();
    return QStringLiteral("ClientLogo-") + splitOnNonAlphanumerics(folded).join(QLatin1Char('-'));
}

QString builtInImagePath(const QString& imageName)
{
    return QStringLiteral(":/logos/") + imageName + QStringLiteral(".png");
}

// QFile accepts ":/" resource paths, so no image has to be loaded for this test.
bool hasBuiltInImage(const QString& imageName)
{
    return QFile::exists(builtInImagePath(imageName));
}

std::optional<QString> builtInLogoName(const QString& name, const QStringList& aliases,
                                       const QMap<QString, QString>& aliasMap,
                                       const std::function<bool(const QString&)>& hasImage)
{
    std::optional<QString> logoText;
    for (const QString& alias : aliases) {
        if (clientNamesMatch(alias, name)) {
            logoText = alias;
            break;
        }
    }
    if (!logoText) {
        // Reached only when no alias matched. QMap iterates in ascending key order, so among
        // several matching keys the smallest one decides.
        for (auto it = aliasMap.cbegin(); it != aliasMap.cend(); ++it) {
            if (clientNamesMatch(it.key(), name)) {
                logoText = it.value();
                break;
            }
        }
    }
    if (!logoText)
        return std::nullopt;
    // The first matching entry decides; a missing image is not made up for by later entries.
    const QString imageName = logoAssetName(*logoText);
    if (!hasImage(imageName))
        return std::nullopt;
    return imageName;
}

std::optional<QString> builtInLogoName(const QString& name)
{
    return builtInLogoName(name, logoAliases(), logoAliasMap(), hasBuiltInImage);
}
