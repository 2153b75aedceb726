// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the gradient command takes from the field's line and what it gives back: the
// selected text, the colours the selection starts and ends with, what the line's markup costs
// with the gradient in the selection, and the new colours as stretches of byte positions. The
// gradient's colours are markup/colorstops', choosing them is left to ui/gradientdialog, reading
// the line from the field and putting the colours into it to the main form.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color.h"
#include "markup/gradient.h"

// The field's line as the copy command reads it, and the part to colour.
struct ColoredLine {
    std::string text;                // the line's bytes up to its length
    std::vector<TColor> cellColors;  // one for each cell of CellsOf(text)
    std::size_t selectionStart = 0;  // byte offset of the first cell to colour
    std::size_t selectionLength = 0;
};

// The selected part of the line's text.
std::string_view SelectedText(const ColoredLine& line);

// The colours a gradient over the selection starts from: those of its first and last cell that
// is not a line break, the automatic colour as the colour its markup shows (snapped to the
// grid). Black when the selection holds no such cell; the end the start's when only one.
struct GradientEnds {
    TColor start = clBlack;
    TColor end = clBlack;
};
GradientEnds SelectionEnds(const ColoredLine& line);

// What the whole line's markup costs with `gradient`, one colour for each cell of the selection,
// in place of the selection's colours.
MarkupFigures FiguresWith(const ColoredLine& line, const std::vector<TColor>& gradient);

// A stretch of byte positions and the plain colour it takes.
struct ColoredRange {
    int start = 0;
    int length = 0;
    TColor color = 0;

    bool operator==(const ColoredRange&) const = default;
};

// The cells' colours, one for each cell of CellsOf(text), as stretches of byte positions of one
// colour each, the first at `start`.
std::vector<ColoredRange> RangesOf(std::string_view text, int start,
                                   const std::vector<TColor>& cellColors);
