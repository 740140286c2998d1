#pragma once

#include <QString>

#include <optional>

class QWidget;

// Writes the user manual ("Notice" resource) as "Notice KorvanelCalendar.pdf"
// in the private temporary folder, replacing an earlier copy, and opens it with
// the desktop's application for PDF files (xdg-open). When no application could
// open it, an alert over `parent` says so and gives the copy's path. Nothing
// happens without the resource.
void openUserManual(QWidget* parent = nullptr);

// Where openUserManual() puts the copy; nothing without a private folder.
std::optional<QString> userManualPath();

// The alert's text when no application opened the copy at `path`.
QString userManualNotOpenedText(const QString& path);
