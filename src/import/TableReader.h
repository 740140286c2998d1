#pragma once

#include "import/CellTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Files larger than this are not spreadsheets anyone exports by hand.
inline constexpr qint64 spreadsheetByteCap = 64 * 1024 * 1024;

// The table of an imported file: a workbook (first worksheet) when the bytes start
// like a ZIP archive, otherwise delimited text in UTF-8 or Windows-1252. Never
// fails: unreadable input, and bytes that are no text (a NUL or a control
// character but tab, line feed, carriage return and form feed), give an empty
// table.
CellTable readTable(const QByteArray& bytes);

// Rows of ";", "," or tab separated text, the separator chosen from the first line.
// Rows keep the number of fields of their own line.
CellTable parseDelimitedText(const QString& text);

// Header keys of a header row: each cell folded for case and diacritics, trimmed.
QStringList headerKeys(const QStringList& header);

// The column of the first alias equal to a header key, else of the first alias
// contained in one; nothing when no alias fits.
std::optional<qsizetype> findColumn(const QStringList& aliases, const QStringList& keys);

// The trimmed cell, or "" when the column is absent or beyond the row's end. Cells
// are never trimmed by the readers.
QString cellText(const QStringList& row, std::optional<qsizetype> column);
QString cellText(const CellTable::Row& row, std::optional<qsizetype> column);
