// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/utf8.h"

#include <cstddef>

namespace settings {
namespace {

// Decodes UTF-8 into code points and gives up on the whole text at the first malformed sequence.
// FormOf tells from the lead byte how many bytes follow and the smallest character that length may
// hold; CharactersOf gathers the bits and checks the result against both that and the Unicode
// range.
struct Form {
    int trailing;
    char32_t least;  // the smallest character of this length: anything below is overlong
};

// C0 and C1 could only start overlong forms, F5 and above pass U+10FFFF, and 80 to BF are trailing
// bytes; none of them can lead.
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

}  // namespace

std::optional<std::vector<char32_t>> CharactersOf(std::string_view utf8) {
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::optional<Form> form = FormOf(lead);
        // The "<=" counts the lead byte as well, which keeps the reads below inside the text.
        if (!form || utf8.size() - i <= static_cast<std::size_t>(form->trailing)) {
            return std::nullopt;
        }
        // For EB 85 B8 the mask is 0x3F >> 2 = 0x0F; the parts B, 05 and 38 join to U+B178.
        char32_t character = form->trailing == 0 ? lead : lead & (0x3F >> form->trailing);
        for (int k = 1; k <= form->trailing; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            character = (character << 6) | (next & 0x3F);
        }
        if (character < form->least || character > 0x10FFFF ||
            (character >= 0xD800 && character <= 0xDFFF)) {
            return std::nullopt;
        }
        characters.push_back(character);
        i += 1 + static_cast<std::size_t>(form->trailing);
    }
    return characters;
}

}  // namespace settings
