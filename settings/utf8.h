// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what counts as UTF-8 text in the settings: the names and the file's lines. Converting
// to the code page is left to codepage/.

#include <optional>
#include <string_view>
#include <vector>

namespace settings {

// The characters of well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF), or nothing.
std::optional<std::vector<char32_t>> CharactersOf(std::string_view utf8);

inline bool IsUtf8(std::string_view text) {
    return CharactersOf(text).has_value();
}

}  // namespace settings
