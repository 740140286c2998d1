#include "platform/ChosenFile.h"

#include "model/FileFaults.h"
#include "model/RegularFile.h"

#include <QLocale>

ChosenFileRead readChosenFile(const QString& path, qint64 cap)
{
    RegularFileRead read = readRegularFile(path, cap);
    ChosenFileRead result;
    switch (read.failure) {
    case FileReadFailure::none:
        result.bytes = std::move(read.bytes);
        break;
    case FileReadFailure::cannotOpen:
        result.failure = ChosenFileFailure::unreadable;
        result.description =
            QStringLiteral("Le fichier n’a pas pu être ouvert (%1).").arg(readFailureReason(read.systemError));
        break;
    case FileReadFailure::readError:
        result.failure = ChosenFileFailure::unreadable;
        result.description =
            QStringLiteral("Le fichier n’a pas pu être lu (%1).").arg(readFailureReason(read.systemError));
        break;
    case FileReadFailure::notRegularFile:
        result.failure = ChosenFileFailure::notRegularFile;
        result.description = QStringLiteral("Ce n’est pas un fichier ordinaire, mais %1.").arg(fileKindText(read.mode));
        break;
    case FileReadFailure::tooLarge:
        result.failure = ChosenFileFailure::tooLarge;
        result.description = QStringLiteral("Le fichier dépasse la taille acceptée (%1 octets au plus).")
                                 .arg(QLocale(QLocale::French).toString(cap));
        break;
    }
    return result;
}
