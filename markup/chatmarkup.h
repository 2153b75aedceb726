#pragma once

// The game's chat markup: one tag "[charname:" text ";" red " " green " " blue "]" for each run
// of neighbouring cells of equal colour, the tags joined with nothing between them.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "codepage.h"
#include "color.h"

std::string MakeChatTag(std::string_view runText, TColor color);
void AppendChatTag(std::string& markup, std::string_view runText, TColor color);

namespace chatmarkup_detail {
// A cell is one byte, or two when the byte leads a two-byte character and the text holds the
// byte after it.
inline std::size_t CellLength(std::string_view text, std::size_t index) {
    return codepage::IsDBCSLeadByte(text[index]) && index + 1 < text.size() ? 2 : 1;
}
}  // namespace chatmarkup_detail

// Walks the byte positions 1 to `bound` of `text` cell by cell and asks `colorAt(position,
// length)` for the colour of each cell, 1-based. The query is asked once for position 1 before
// the walk and then for every cell in text order, so it may act on a field as it goes.
//
// A lead byte at the bound still takes the byte after it, as a byte-counting field would give;
// the walk never reads past the end of `text`, where a lone lead byte is a cell of its own.
template <class ColorQuery>
std::string EncodeChatMarkup(std::string_view text, int bound, ColorQuery&& colorAt) {
    using chatmarkup_detail::CellLength;
    std::string markup;
    if (text.empty()) {
        return markup;
    }
    TColor runColor = colorAt(1, static_cast<int>(CellLength(text, 0)));
    const std::size_t end = bound < 1 ? 0 : std::min(static_cast<std::size_t>(bound), text.size());
    std::size_t runStart = 0;
    std::size_t index = 0;
    while (index < end) {
        const std::size_t length = CellLength(text, index);
        const TColor color = colorAt(static_cast<int>(index + 1), static_cast<int>(length));
        if (color != runColor) {
            AppendChatTag(markup, text.substr(runStart, index - runStart), runColor);
            runStart = index;
            runColor = color;
        }
        index += length;
    }
    if (index > runStart) {
        AppendChatTag(markup, text.substr(runStart, index - runStart), runColor);
    }
    return markup;
}
