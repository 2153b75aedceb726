// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/gradient.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "markup/channelgrid.h"
#include "markup/chatmarkup.h"

namespace {

// Turns two colours into a row of cell colours and works out what a coloured text costs as markup.
// Colours are taken apart into channel percentages, interpolated band by band, and put back
// together on the channel grid. The text functions cut a text into the same cells as the encoder,
// leave line breaks out of the gradient, and return one colour for each cell, the form in which
// FiguresOf takes them.
struct Percents {
    int red;
    int green;
    int blue;
};

Percents PercentsOf(TColor color) {
    return {ChannelPercent(RedOf(color)), ChannelPercent(GreenOf(color)),
            ChannelPercent(BlueOf(color))};
}

// The percentage at step `step` of `last` steps from `from` to `to`, rounded half away from
// `from`.
int Interpolate(int from, int to, int step, int last) {
    if (last == 0) {
        return from;
    }
    // The offset is rounded as a positive number and then added or subtracted, so both directions
    // round alike: halfway from 5 to 10 gives 8, and halfway from 10 to 5 gives 7.
    const int span = std::abs(to - from) * step;
    const int offset = (2 * span + last) / (2 * last);
    return to >= from ? from + offset : from - offset;
}

}  // namespace

std::vector<TextCell> CellsOf(std::string_view text) {
    std::vector<TextCell> cells;
    for (std::size_t index = 0; index < text.size();) {
        // Using the encoder's own CellLength keeps the cells in step with its walk; a lead byte at
        // the very end of the text is a cell of one byte.
        const std::size_t length = chatmarkup_detail::CellLength(text, index);
        cells.push_back({index, length});
        index += length;
    }
    return cells;
}

bool IsLineBreakCell(std::string_view text, TextCell cell) {
    return cell.length == 1 && (text[cell.start] == '\r' || text[cell.start] == '\n');
}

int GradientDistance(TColor start, TColor end) {
    const Percents from = PercentsOf(start);
    const Percents to = PercentsOf(end);
    return std::max({std::abs(to.red - from.red), std::abs(to.green - from.green),
                     std::abs(to.blue - from.blue)});
}

int MaxGradientSteps(int cells, TColor start, TColor end) {
    // Colours 3 percent apart have 4 percentages between them, ends included. The outer limit
    // keeps the result at 1 when there are no cells.
    return std::max(1, std::min(cells, GradientDistance(start, end) + 1));
}

std::vector<TColor> GradientColors(int cells, TColor start, TColor end, int steps) {
    std::vector<TColor> colors;
    if (cells <= 0) {
        return colors;
    }
    const int maxSteps = MaxGradientSteps(cells, start, end);
    // The upper limit is applied last, so it wins over the lower limit of 2 when the colours look
    // the same or there is only one cell.
    const int bands = std::min(std::max(steps, 2), maxSteps);
    const Percents from = PercentsOf(start);
    const Percents to = PercentsOf(end);
    colors.reserve(static_cast<std::size_t>(cells));
    for (int cell = 0; cell < cells; ++cell) {
        // 64 bits: cells * bands can pass the range of int for long texts.
        const int band = static_cast<int>(static_cast<long long>(cell) * bands / cells);
        const int last = bands - 1;
        colors.push_back(GridColor(Interpolate(from.red, to.red, band, last),
                                   Interpolate(from.green, to.green, band, last),
                                   Interpolate(from.blue, to.blue, band, last)));
    }
    return colors;
}

int GradientCells(std::string_view text) {
    const std::vector<TextCell> cells = CellsOf(text);
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [text](TextCell cell) {
        return !IsLineBreakCell(text, cell);
    }));
}

std::vector<TColor> GradientOfText(std::string_view text, TColor start, TColor end, int steps) {
    const std::vector<TextCell> cells = CellsOf(text);
    const std::vector<TColor> gradient = GradientColors(GradientCells(text), start, end, steps);
    std::vector<TColor> colors;
    colors.reserve(cells.size());
    std::size_t next = 0;
    TColor before = SnapToGrid(start);
    for (const TextCell cell : cells) {
        if (!IsLineBreakCell(text, cell)) {
            // The gradient holds one colour for each cell that is not a line break, so advancing
            // only here uses it up exactly. In "a", CR, LF, "b" both break cells repeat the colour
            // of "a".
            before = gradient[next++];
        }
        colors.push_back(before);
    }
    return colors;
}

MarkupFigures FiguresOf(std::string_view text, const std::vector<TColor>& cellColors) {
    const std::vector<TextCell> cells = CellsOf(text);
    if (cells.size() != cellColors.size()) {
        throw std::invalid_argument("one colour for each cell");
    }
    MarkupFigures figures;
    if (cells.empty()) {
        return figures;
    }
    // The encoder asks by byte position while the colours are kept by cell, so both bytes of a
    // two-byte character lead to the same cell.
    std::vector<std::size_t> cellOfByte(text.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::fill_n(cellOfByte.begin() + static_cast<std::ptrdiff_t>(cells[i].start),
                    cells[i].length, i);
    }
    // Every decimal symbol is one byte, so the full stop gives the same count.
    const std::string markup =
        EncodeChatMarkup(text, static_cast<int>(text.size()), [&](int position, int /*length*/) {
            return cellColors[cellOfByte[static_cast<std::size_t>(position - 1)]];
        });
    figures.bytes = markup.size();
    // A tag begins with the first cell and wherever the colour value changes, as in the encoder:
    // colours A, A, B, A make 3 tags.
    figures.tags = 1;
    for (std::size_t i = 1; i < cellColors.size(); ++i) {
        figures.tags += cellColors[i] != cellColors[i - 1] ? 1 : 0;
    }
    return figures;
}
