// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which typed characters make up the colour box's prefix and when it starts again; finding
// the entry with that prefix is left to the colour list (markup/colorlist).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// The colour box's type-ahead prefix: the code page bytes of the characters typed in quick
// succession, which the box looks up among its labels.
class TypeAheadPrefix {
  public:
    // A pause of this many milliseconds or more between two typed characters starts afresh.
    static constexpr std::int64_t kResetInterval = 500;

    // A character was typed at `now` (milliseconds of a monotonic clock): after a pause of
    // kResetInterval or more the prefix is emptied first.
    void NoteTyped(std::int64_t now);

    // Removes the last character, both bytes of a two-byte one; nothing when empty.
    void DropLastCharacter();

    void Set(std::string text) { text_ = std::move(text); }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
    std::optional<std::int64_t> lastTyped_;
};
