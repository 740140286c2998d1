/*
 * Translates a handful of file-kind names by exact match, within a single Qt context.
 */
#include "app/MissingFrenchTexts.h"

#include <cstring>

QString MissingFrenchTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (context == nullptr || sourceText == nullptr || std::strcmp(context, "QAbstractFileIconProvider") != 0) {
        // A null string tells Qt that this translator has no answer, so it tries the next one
        // installed.
        return QString();
    }
    static const struct
    {
        const char* english;
        const char* french;
    } kinds[] = {
        {"Drive", "Lecteur"}, {"Folder", "Dossier"}, {"Shortcut", "Raccourci"}, {"Alias", "Alias"},
        {"Unknown", "Inconnu"}, {"File Folder", "Dossier"},
    };
    for (const auto& kind : kinds) {
        // Case counts: "Folder" gives "Dossier", "folder" gives nothing.
        if (std::strcmp(sourceText, kind.english) == 0) {
            return QString::fromUtf8(kind.french);
        }
    }
    return QString();
}
