#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Logos kept among the application's resources, found from a client's name.
// Both tables are empty, so no client has a built-in logo for now; filling them
// and adding the images ":/logos/ClientLogo-<slug>.png" is all it takes.

// Entries compared with client names; the image name comes from the entry.
const QStringList& logoAliases();
// Keys compared with client names; the image name comes from the value.
const QMap<QString, QString>& logoAliasMap();

// "ClientLogo-" and the words of the folded, lower-cased text joined by "-".
QString logoAssetName(const QString& text);

// Whether the application has an image of that name among its resources.
bool hasBuiltInImage(const QString& imageName);
// The resource path of a built-in image.
QString builtInImagePath(const QString& imageName);

// The built-in logo image for a client name, or nothing.
std::optional<QString> builtInLogoName(const QString& name);

// The same lookup over given tables and image test.
std::optional<QString> builtInLogoName(const QString& name, const QStringList& aliases,
                                       const QMap<QString, QString>& aliasMap,
                                       const std::function<bool(const QString&)>& hasImage);
