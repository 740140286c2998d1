#pragma once

#include "model/RegularFile.h"

#include <QString>

// The application's own French sentences for the usual causes of a failed
// file operation; any other cause keeps the system's text.

// Why writing `path` failed, with the path, as a sentence ending in ".".
// `path` is the file or folder the failing call was about.
QString writeFailureText(int error, const QString& path);

// Why a file could not be opened or read, without the path: a clause such as
// "le fichier n’existe pas".
QString readFailureReason(int error);

// What a path that is not a regular file is, from its st_mode: "un dossier",
// "un tube nommé (FIFO)"…
QString fileKindText(unsigned mode);

// Why a read of readRegularFile failed, as a sentence ending in ".": about
// `path` when one is given, else about "the file" the user just chose. `cap`
// is the cap the read was given.
QString readFailureText(const RegularFileRead& read, qint64 cap, const QString& path = {});
