#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <optional>

// Instants are kept in the planning file as seconds since 2001-01-01 00:00:00 UTC.
double secondsSinceReferenceDate(const QDateTime& instant);
QDateTime dateFromReferenceSeconds(double seconds);

// Spare bytes the planning reader may look at past the end of a document: a
// buffer with this much unused capacity is parsed where it is, without a copy.
inline constexpr qsizetype jsonReadingPadding = 64;

// The binary data of the planning file: standard Base64 with padding, nothing
// else (no line breaks, no URL alphabet); nothing for any other text.
std::optional<QByteArray> decodeBase64(QByteArrayView text);
