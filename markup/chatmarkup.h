// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the markup of a line: where its runs break and how each tag is written. The channel
// texts come from textforms; the line's bytes, colours and decimal symbol from the copy command.

// The game's chat markup: one tag "[charname:" text ";" red " " green " " blue "]" for each run
// of neighbouring cells of equal colour, the tags joined with nothing between them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "codepage/codepage.h"
#include "markup/color.h"
#include "markup/textforms.h"

// The channel texts of a tag carry `separator` as their decimal symbol; the forms without it
// carry a full stop.
std::string MakeChatTag(std::string_view runText, TColor color, char separator);
std::string MakeChatTag(std::string_view runText, TColor color);
void AppendChatTag(std::string& markup, std::string_view runText, TColor color, char separator);

namespace chatmarkup_detail {
// A cell is one byte, or two when the byte leads a two-byte character and the text holds the
// byte after it.
inline std::size_t CellLength(std::string_view text, std::size_t index) {
    return codepage::IsDBCSLeadByte(text[index]) && index + 1 < text.size() ? 2 : 1;
}

// The walk takes runs of plain ASCII a block at a time: every byte of such a block is a cell of
// its own, so the block's colours can be asked for in a row and compared together.
inline constexpr std::size_t kAsciiBlock = 32;

inline bool IsAsciiBlock(const char* bytes) {
    std::uint64_t bits = 0;
    for (std::size_t offset = 0; offset < kAsciiBlock; offset += sizeof bits) {
        std::uint64_t word;
        std::memcpy(&word, bytes + offset, sizeof word);
        bits |= word;
    }
    return (bits & 0x8080808080808080u) == 0;
}
}  // namespace chatmarkup_detail

// Walks the byte positions 1 to `bound` of `text` cell by cell and asks `colorAt(position,
// length)` for the colour of each cell, 1-based. The query is asked once for position 1 before
// the walk and then for every cell in text order, so it may act on a field as it goes.
//
// A lead byte at the bound still takes the byte after it, as a byte-counting field would give;
// the walk never reads past the end of `text`, where a lone lead byte is a cell of its own.
//
// The tags' channel texts carry `separator` as their decimal symbol.
template <class ColorQuery>
std::string EncodeChatMarkup(std::string_view text, int bound, ColorQuery&& colorAt,
                             char separator) {
    using chatmarkup_detail::CellLength;
    using chatmarkup_detail::IsAsciiBlock;
    using chatmarkup_detail::kAsciiBlock;
    std::string markup;
    if (text.empty()) {
        return markup;
    }
    TColor runColor = colorAt(1, static_cast<int>(CellLength(text, 0)));
    const std::size_t end = bound < 1 ? 0 : std::min(static_cast<std::size_t>(bound), text.size());
    std::size_t runStart = 0;
    // A cell of another colour ends the run before it and starts the next.
    const auto takeCell = [&](std::size_t cellStart, TColor color) {
        if (color != runColor) {
            AppendChatTag(markup, text.substr(runStart, cellStart - runStart), runColor, separator);
            runStart = cellStart;
            runColor = color;
        }
    };
    std::size_t index = 0;
    // After a block that holds a two-byte character, the walk goes cell by cell across the
    // block's span before it tests for a block again.
    std::size_t nextBlockTest = 0;
    while (index < end) {
        if (index >= nextBlockTest && end - index >= kAsciiBlock) {
            if (IsAsciiBlock(text.data() + index)) {
                // Asked in text order like single cells; a block of the run's colour costs one
                // test.
                const int position = static_cast<int>(index + 1);
                std::array<TColor, kAsciiBlock> colors;
                TColor differences = 0;
                for (int k = 0; k < static_cast<int>(kAsciiBlock); ++k) {
                    const TColor color = colorAt(position + k, 1);
                    colors[static_cast<std::size_t>(k)] = color;
                    differences |= color ^ runColor;
                }
                if (differences != 0) {
                    for (std::size_t k = 0; k < kAsciiBlock; ++k) {
                        takeCell(index + k, colors[k]);
                    }
                }
                index += kAsciiBlock;
                continue;
            }
            nextBlockTest = index + kAsciiBlock;
        }
        const std::size_t length = CellLength(text, index);
        takeCell(index, colorAt(static_cast<int>(index + 1), static_cast<int>(length)));
        index += length;
    }
    if (index > runStart) {
        AppendChatTag(markup, text.substr(runStart, index - runStart), runColor, separator);
    }
    return markup;
}

// The same with a full stop as the decimal symbol.
template <class ColorQuery>
std::string EncodeChatMarkup(std::string_view text, int bound, ColorQuery&& colorAt) {
    return EncodeChatMarkup(text, bound, std::forward<ColorQuery>(colorAt), kFullStop);
}
