// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the colours of a gradient through several stop colours: where each stop sits among
// the cells and how the steps are shared out between the stops. The colours between two stops
// are the two-colour gradient of markup/gradient; choosing the stops is left to the gradient
// dialog, keeping them to settings/.

// The stops are evenly spaced along the gradient's cells: with n cells and k + 1 stops, stop i
// sits at cell round(i * (n - 1) / k). Between neighbouring stops lies a segment, the two-colour
// gradient over the cells from one stop's cell to the next one's, both included: neighbouring
// segments share the cell of their stop, and its colour. A middle stop's band is therefore the
// last band of one segment and the first of the next: with few steps it is about twice as wide
// as the bands between the stops and as the end stops' bands (six steps of six stops over 128
// cells: 13, 26, 25, 26, 25 and 13 cells). Equal stripes would move the stops off their even
// places, and every stop's colour is kept exactly at its cell.
//
// Steps count the distinct colours along the whole gradient, which are its tags: a segment of
// s steps adds s - 1 to the count, as its first band is the last of the segment before.
// - The most steps give each segment its MaxGradientSteps: neighbouring cells are then never
//   more than one channel text apart in a segment whose cells outnumber its channel texts, and
//   in a shorter one never more than its distance shared out over its cells.
// - The fewest steps show every stop once: one band for each stop, neighbouring stops that look
//   the same (on the channel grid) counted once.
// - Steps in between are shared out among the segments beyond their two stops in proportion to
//   the further steps each can show (its MaxGradientSteps - 2), by the largest remainder, an
//   earlier segment first on a tie.
//
// With fewer cells than stops there is no room for every stop: each cell takes the stop nearest
// to its place along the gradient (the first and the last cell the end stops) and steps change
// nothing.
//
// Two stops give exactly the colours of the two-colour GradientColors and GradientOfText.

#include <string_view>
#include <vector>

#include "markup/color.h"

inline constexpr int kMinGradientStops = 2;
inline constexpr int kMaxGradientStops = 8;

// The functions below take `stops` of kMinGradientStops to kMaxGradientStops colours and throw
// std::invalid_argument for any other number.

// The cell of each stop among `cells` cells, from 0 to cells - 1; with fewer cells than stops,
// neighbouring stops may share a cell. Empty for no cells.
std::vector<int> StopCells(int cells, int stops);

// The fewest and the most steps the gradient can show over `cells` cells; both at least 1.
int MinGradientSteps(int cells, const std::vector<TColor>& stops);
int MaxGradientSteps(int cells, const std::vector<TColor>& stops);

// The steps of each segment when the whole gradient shows `steps`, clamped to Min..Max; one
// entry for each pair of neighbouring stops, or none with fewer cells than stops.
std::vector<int> SegmentSteps(int cells, const std::vector<TColor>& stops, int steps);

// A colour on the channel grid for each of `cells` cells through the stops, showing `steps`
// distinct colours in a row (clamped to MinGradientSteps .. MaxGradientSteps).
std::vector<TColor> GradientColors(int cells, const std::vector<TColor>& stops, int steps);

// The gradient over the cells of a text, one colour for each cell of CellsOf(text). Line breaks
// take no step and take the colour of the cell before them (the first stop's when the text
// begins with one).
std::vector<TColor> GradientOfText(std::string_view text, const std::vector<TColor>& stops,
                                   int steps);
