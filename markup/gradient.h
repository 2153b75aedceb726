// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the colours of a gradient over a line's cells; choosing its ends is left to
// ui/gradientdialog, and putting the colours into the field to the main form.

// A gradient over the cells of a text, chosen on the channel grid so that it costs few tags:
// neighbouring cells whose colours would print the same colour part get the same colour value,
// and the encoder joins them into one tag.

#include <cstddef>
#include <string_view>
#include <vector>

#include "markup/color.h"

// One cell of the encoder's walk: one byte, or two when the byte leads a two-byte character.
struct TextCell {
    std::size_t start = 0;  // 0-based byte offset
    std::size_t length = 1;
};

// The cells of the whole text, in the encoder's walk.
std::vector<TextCell> CellsOf(std::string_view text);

// True for the cells of a line break, CR and LF; they take no step of the gradient.
bool IsLineBreakCell(std::string_view text, TextCell cell);

// How many channel texts apart the two colours are in the channel where they differ most.
int GradientDistance(TColor start, TColor end);

// The most distinct colours a gradient over `cells` cells can show: one for each channel text
// between the colours, the first and last included, and never more than there are cells. At
// least 1.
int MaxGradientSteps(int cells, TColor start, TColor end);

// A colour for each of `cells` cells from `start` to `end` in at most `steps` distinct colours,
// each on the grid: the cells fall into bands of equal width (give or take one cell), one band
// for each colour. With as many steps as MaxGradientSteps, neighbouring bands are never more
// than one channel text apart. `steps` is clamped to 2 .. MaxGradientSteps.
std::vector<TColor> GradientColors(int cells, TColor start, TColor end, int steps);

// The gradient over the cells of a text, one colour for each cell of CellsOf(text). Line breaks
// take the colour of the cell before them (the start colour when the text begins with one).
std::vector<TColor> GradientOfText(std::string_view text, TColor start, TColor end, int steps);

// The cells of the text that are not line breaks: those the gradient is spread over.
int GradientCells(std::string_view text);

// What a coloured text costs as chat markup.
struct MarkupFigures {
    int tags = 0;
    std::size_t bytes = 0;
};

// The figures of the markup the encoder writes for `text` with one colour for each cell of
// CellsOf(text).
MarkupFigures FiguresOf(std::string_view text, const std::vector<TColor>& cellColors);
