#pragma once

#include <QString>

// The base names of exported files: "Disponibilité_" + the collaborator's words
// joined by "_" + "_" + the company's words glued together.

// The text without / \ : * ? " < > | and without control characters (a file
// name is one path component), split at white space into its non-empty words,
// joined with `separator`.
QString fileNameComponent(const QString& text, const QString& separator);

// Without extension. An empty person part gives "Équipe", an empty company
// part "Korvanel".
QString exportFileName(const QString& personName, const QString& companyName);

// The name of the image handed to the mail client, with ".png". Commas are
// dropped first: mail clients read a comma in an attachment list as a
// separator between two files.
QString mailAttachmentName(const QString& personName, const QString& companyName);
