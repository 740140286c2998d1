#include "platform/ChosenFile.h"

#include "model/FileFaults.h"
#include "model/RegularFile.h"

ChosenFileRead readChosenFile(const QString& path, qint64 cap)
{
    RegularFileRead read = readRegularFile(path, cap);
    ChosenFileRead result;
    switch (read.failure) {
    case FileReadFailure::none:
        result.bytes = std::move(read.bytes);
        return result;
    case FileReadFailure::cannotOpen:
    case FileReadFailure::readError:
        result.failure = ChosenFileFailure::unreadable;
        break;
    case FileReadFailure::notRegularFile:
        result.failure = ChosenFileFailure::notRegularFile;
        break;
    case FileReadFailure::tooLarge:
        result.failure = ChosenFileFailure::tooLarge;
        break;
    }
    result.description = readFailureText(read, cap);
    return result;
}
