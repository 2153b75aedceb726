// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/coloredline.h"

#include <algorithm>
#include <optional>

#include "markup/channelgrid.h"

namespace {

// A colour to start from: the automatic colour reads as the colour its markup shows.
TColor PlainColor(TColor color) {
    return IsSystemColor(color) ? SnapToGrid(color) : color;
}

}  // namespace

std::string_view SelectedText(const ColoredLine& line) {
    // The view points into `line.text`, so the line must outlive it. A start beyond the text
    // throws std::out_of_range, while a length beyond its end is cut to what remains.
    return std::string_view(line.text).substr(line.selectionStart, line.selectionLength);
}

GradientEnds SelectionEnds(const ColoredLine& line) {
    const std::vector<TextCell> cells = CellsOf(line.text);
    std::optional<TColor> first;
    std::optional<TColor> last;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A cell belongs to the selection by its first byte alone, so a two-byte character counts
        // whole even when the selection ends between its bytes.
        const bool selected = cells[i].start >= line.selectionStart &&
                              cells[i].start < line.selectionStart + line.selectionLength;
        if (selected && !IsLineBreakCell(line.text, cells[i])) {
            // `value_or` keeps the colour found first, while `last` is overwritten until the loop
            // ends.
            first = first.value_or(line.cellColors.at(i));
            last = line.cellColors.at(i);
        }
    }
    const TColor start = PlainColor(first.value_or(clBlack));
    return {start, PlainColor(last.value_or(start))};
}

MarkupFigures FiguresWith(const ColoredLine& line, const std::vector<TColor>& gradient) {
    std::vector<TColor> colors = line.cellColors;
    const std::vector<TextCell> cells = CellsOf(line.text);
    const auto firstSelected = std::find_if(cells.begin(), cells.end(), [&line](TextCell cell) {
        return cell.start >= line.selectionStart;
    });
    // The copy has no bounds check: `gradient` must hold no more colours than there are cells from
    // the first selected one on, line breaks counted.
    std::copy(gradient.begin(), gradient.end(), colors.begin() + (firstSelected - cells.begin()));
    return FiguresOf(line.text, colors);
}

std::vector<ColoredRange> RangesOf(std::string_view text, int start,
                                   const std::vector<TColor>& cellColors) {
    std::vector<ColoredRange> ranges;
    const std::vector<TextCell> cells = CellsOf(text);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int cellStart = start + static_cast<int>(cells[i].start);
        const int length = static_cast<int>(cells[i].length);
        // With `start` 5, cells of 1, 2 and 1 bytes coloured red, red and blue give {5, 3, red}
        // and {8, 1, blue}.
        if (!ranges.empty() && ranges.back().color == cellColors[i]) {
            ranges.back().length += length;
        } else {
            ranges.push_back({cellStart, length, cellColors[i]});
        }
    }
    return ranges;
}
