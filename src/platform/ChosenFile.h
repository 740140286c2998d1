#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files the user picks are read whole, but only when they are regular files and
// not larger than a cap, so that a FIFO, a device or a huge file can neither
// hang the interface nor exhaust memory.

inline constexpr qint64 userImageByteCap = 20'000'000;

enum class ChosenFileFailure { none, notRegularFile, unreadable, tooLarge };

struct ChosenFileRead
{
    std::optional<QByteArray> bytes;
    ChosenFileFailure failure = ChosenFileFailure::none;
    QString description; // French, for the screen's message
};

// Reads at most cap + 1 bytes: a file that turns out longer than the cap is
// refused (tooLarge) without being read further. Exactly `cap` bytes is accepted.
ChosenFileRead readChosenFile(const QString& path, qint64 cap);
