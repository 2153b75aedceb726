// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what counts as UTF-8 text in the settings: the names and the file's lines. Converting
// to the code page is left to codepage/.

#include <cstddef>
#include <optional>
#include <string_view>

namespace settings {

// The character of well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF)
// that starts at `at`, which then moves past it; nothing, `at` unmoved, when there is none.
std::optional<char32_t> NextCharacter(std::string_view utf8, std::size_t& at);

// Whether the text is well-formed UTF-8, without making its characters.
bool IsUtf8(std::string_view text);

}  // namespace settings
