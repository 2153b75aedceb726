// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/utf8.h"

#include <cstdint>
#include <cstring>

namespace settings {
namespace {

// Decodes UTF-8 one character at a time: the lead byte sets how many bytes follow and the least
// value they may give, the rest add six bits each, and the result is then checked. The position
// moves only on success. The whole-text check skips ASCII and uses the same decoder for everything
// else.
struct Form {
    int trailing;
    char32_t least;  // the smallest character of this length: anything below is overlong
};

// C0 and C1 could only start overlong forms, F5 and above only values past U+10FFFF, and 80 to BF
// are trailing bytes.
std::optional<Form> FormOf(unsigned char lead) {
    if (lead < 0x80) {
        return Form{0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return Form{1, 0x80};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return Form{2, 0x800};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return Form{3, 0x10000};
    }
    return std::nullopt;
}

bool AllAscii(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return (word & 0x8080808080808080u) == 0;
}

}  // namespace

// `at` must be below the size, since the lead byte is read before any length check.
std::optional<char32_t> NextCharacter(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::optional<Form> form = FormOf(lead);
    if (!form || utf8.size() - at <= static_cast<std::size_t>(form->trailing)) {
        return std::nullopt;
    }
    char32_t character = form->trailing == 0 ? lead : lead & (0x3F >> form->trailing);
    for (int k = 1; k <= form->trailing; ++k) {
        const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        character = (character << 6) | (next & 0x3F);
    }
    // E0 80 80 gives 0, below 0x800; ED A0 80 gives the surrogate D800.
    if (character < form->least || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF)) {
        return std::nullopt;
    }
    at += 1 + static_cast<std::size_t>(form->trailing);
    return character;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // Most of a settings file is ASCII: eight bytes of it at a time.
        if (text.size() - at >= 8 && AllAscii(text.data() + at)) {
            at += 8;
        } else if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
        } else if (!NextCharacter(text, at)) {
            return false;
        }
    }
    return true;
}

}  // namespace settings
