// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <tuple>

// A game version text taken apart: major "." minor, a letter and an optional test-patch number
// ("0.5X", "0.5Z28", "0.6B", "0.7F", "1.0A"). Versions order part by part: major, minor, letter,
// patch (0.5X < 0.5X9 < 0.5Y < 0.6A < 0.10A < 1.0A).
struct GameVersion
{
    int major = 0;
    int minor = 0;
    char16_t letter = 0;
    qint64 patch = 0;

    auto key() const { return std::tie(major, minor, letter, patch); }
    bool operator<(const GameVersion &other) const { return key() < other.key(); }
    bool operator==(const GameVersion &other) const { return key() == other.key(); }

    // Nothing for a text of another form (the numbers have up to four digits, the patch up to
    // nine).
    static std::optional<GameVersion> parse(const QString &text);
};
