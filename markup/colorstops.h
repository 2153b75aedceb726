// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the colours of a gradient through several stop colours: where each stop sits among
// the cells and how the steps are shared out between the stops. The colours between two stops
// are the two-colour gradient of markup/gradient; choosing the stops is left to the gradient
// dialog, keeping them to settings/.

// The stops are evenly spaced along the gradient's cells: with n cells and k + 1 stops, stop i
// sits at cell round(i * (n - 1) / k). Between neighbouring stops lies a segment, the two-colour
// gradient from one stop's colour to the next one's.
//
// Steps count the distinct colours along the whole gradient, which are its tags: a segment of
// s steps adds s - 1 to the count, as its first colour is the last of the segment before.
// - The most steps give each segment its MaxGradientSteps over the cells from its stop's cell to
//   the next one's, both included: neighbouring cells are then never more than one channel text
//   apart in a segment whose cells outnumber its channel texts, and in a shorter one never more
//   than its distance shared out over its cells.
// - The fewest steps show every stop once: one colour for each stop, neighbouring stops that
//   look the same (on the channel grid) counted once.
// - Steps in between go to the segments one at a time, each to the segment with the fewest steps
//   for its cells (its steps beyond the first over the cells between its stops), an earlier one
//   on a tie, as long as it can show more: the segments' colours then stand in proportion to
//   their cells, and each stop comes near its even place.
//
// Where the colours go: a segment that shows all the steps it can (a full one: at the most steps
// every segment; at fewer, a segment between stops that look the same, or one whose stops are too
// near to show more) keeps its own cells, from its stop's cell to the next one's, in bands of
// equal width, one for each of its colours: it can take no more colours, and equal bands for
// all would squeeze it off its part of the line. The others, each run of neighbouring segments
// that can show more, give every colour of the run an equal band of the cells between the full
// ones (the difference at most one cell, as the two-colour gradient shares its cells), their
// stops included; a stop beside a full segment is shown by that segment's band, unless the run
// would have no colour left. So at few steps every colour takes an equal share of the line,
// through any number of stops (six steps of six stops over 128 cells: 22, 21, 21, 22, 21 and 21
// cells), and at the most steps each segment keeps its own bands. Every step is a colour of its
// own, one tag: no two bands of the same colour are apart.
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

// The steps the gradient command offers over `cells` cells: MinGradientSteps to
// MaxGradientSteps, each at least 2, the fewest never more than the most.
struct StepLimits {
    int min = 2;
    int max = 2;
};
StepLimits OfferedSteps(int cells, const std::vector<TColor>& stops);
// The steps shown within `limits`: the most when `most` (the steps follow the largest number as
// the stops change), else `asked` clamped to the limits.
int StepsWithin(StepLimits limits, int asked, bool most);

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
