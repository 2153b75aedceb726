// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/colorstops.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <stdexcept>

#include "markup/channelgrid.h"
#include "markup/gradient.h"

namespace {

// Spreads a gradient over several stops by cutting it into two-colour segments that share the cell
// of their common stop. StopCells places the stops, SegmentSteps shares the wanted steps among the
// segments, and GradientColors joins the segments' colours into one row. When there are fewer
// cells than stops, segments are not used and each cell takes a nearby stop's colour. The number
// of stops is checked before it is used in any division or index.
void CheckStopCount(long long count) {
    if (count < kMinGradientStops || count > kMaxGradientStops) {
        throw std::invalid_argument("a gradient takes 2 to 8 stops");
    }
}

void CheckStops(const std::vector<TColor>& stops) {
    CheckStopCount(static_cast<long long>(stops.size()));
}

bool RoomForEveryStop(int cells, const std::vector<TColor>& stops) {
    return cells >= static_cast<int>(stops.size());
}

// Fewer cells than stops: each cell takes the stop nearest to its place, rounded half up.
std::vector<TColor> NearestStopColors(int cells, const std::vector<TColor>& stops) {
    std::vector<TColor> colors;
    const long long last = static_cast<long long>(stops.size()) - 1;
    for (int cell = 0; cell < cells; ++cell) {
        // With 3 cells and 4 stops the middle cell lies at 1.5, and (2 * 1 * 3 + 2) / 4 gives stop
        // 2; the outer cells give 0 and 3. A single cell is handled apart because it would divide
        // by zero.
        const long long stop = cells == 1 ? 0 : (2 * cell * last + (cells - 1)) / (2 * (cells - 1));
        colors.push_back(SnapToGrid(stops[static_cast<std::size_t>(stop)]));
    }
    return colors;
}

int RunsOf(const std::vector<TColor>& colors) {
    int runs = colors.empty() ? 0 : 1;
    for (std::size_t i = 1; i < colors.size(); ++i) {
        runs += colors[i] != colors[i - 1] ? 1 : 0;
    }
    return runs;
}

// What each segment can show: its MaxGradientSteps over its cells.
std::vector<int> SegmentMaxSteps(int cells, const std::vector<TColor>& stops) {
    // Callers must first make sure there is a cell for every stop. The stops then sit on different
    // cells, so each segment has at least two cells, counting both its ends.
    const std::vector<int> at = StopCells(cells, static_cast<int>(stops.size()));
    std::vector<int> most;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        most.push_back(MaxGradientSteps(at[i + 1] - at[i] + 1, stops[i], stops[i + 1]));
    }
    return most;
}

// The steps a gradient shows whose segments show `segmentSteps`: each adds all but its first.
int TotalSteps(const std::vector<int>& segmentSteps) {
    // The sum starts at 1 for the very first band. Segments of 3 and 4 steps give 1 + 2 + 3 = 6,
    // since the band at the shared stop counts once.
    return std::accumulate(segmentSteps.begin(), segmentSteps.end(), 1,
                           [](int total, int steps) { return total + steps - 1; });
}

// The fewest steps of a segment: its two stops, or one when they look the same.
int LeastSteps(int mostSteps) {
    return std::min(mostSteps, 2);
}

// The colours a segment from `from` to `to` shows at `steps` steps, one each, in order.
std::vector<TColor> StepColors(TColor from, TColor to, int steps) {
    return GradientColors(steps, from, to, steps);
}

// Gives the colours of `run` equal bands of the `count` cells of `colors` from `first` on, in
// order, as the two-colour gradient gives its bands: cell c of them takes colour c * size / count.
void EqualBands(const std::vector<TColor>& run, int first, int count, std::vector<TColor>& colors) {
    const long long size = static_cast<long long>(run.size());
    for (int cell = 0; cell < count; ++cell) {
        colors[static_cast<std::size_t>(first + cell)] =
            run[static_cast<std::size_t>(cell * size / count)];
    }
}

}  // namespace

std::vector<int> StopCells(int cells, int stops) {
    CheckStopCount(stops);
    std::vector<int> at;
    if (cells <= 0) {
        return at;
    }
    const long long last = stops - 1;
    for (int i = 0; i < stops; ++i) {
        // round(i * (cells - 1) / last), half up.
        at.push_back(static_cast<int>((2LL * i * (cells - 1) + last) / (2 * last)));
    }
    return at;
}

int MinGradientSteps(int cells, const std::vector<TColor>& stops) {
    CheckStops(stops);
    if (!RoomForEveryStop(cells, stops)) {
        // With no cells there are no runs, and the lower limit of 1 still holds.
        return std::max(1, RunsOf(NearestStopColors(cells, stops)));
    }
    std::vector<int> least = SegmentMaxSteps(cells, stops);
    std::transform(least.begin(), least.end(), least.begin(), LeastSteps);
    return TotalSteps(least);
}

int MaxGradientSteps(int cells, const std::vector<TColor>& stops) {
    CheckStops(stops);
    if (!RoomForEveryStop(cells, stops)) {
        return std::max(1, RunsOf(NearestStopColors(cells, stops)));
    }
    return TotalSteps(SegmentMaxSteps(cells, stops));
}

StepLimits OfferedSteps(int cells, const std::vector<TColor>& stops) {
    const int most = std::max(2, MaxGradientSteps(cells, stops));
    return {std::min(std::max(2, MinGradientSteps(cells, stops)), most), most};
}

int StepsWithin(StepLimits limits, int asked, bool most) {
    return most ? limits.max : std::clamp(asked, limits.min, limits.max);
}

std::vector<int> SegmentSteps(int cells, const std::vector<TColor>& stops, int steps) {
    CheckStops(stops);
    if (!RoomForEveryStop(cells, stops)) {
        return {};
    }
    const std::vector<int> most = SegmentMaxSteps(cells, stops);
    const std::vector<int> at = StopCells(cells, static_cast<int>(stops.size()));
    std::vector<int> shares(most.size());
    std::transform(most.begin(), most.end(), shares.begin(), LeastSteps);
    const int wanted = std::clamp(steps, TotalSteps(shares), TotalSteps(most));
    for (int total = TotalSteps(shares); total < wanted; ++total) {
        // The segment with the fewest steps beyond its first for its cells: a / b < c / d as
        // a * d < c * b, the spans being positive.
        std::size_t next = most.size();
        for (std::size_t i = 0; i < most.size(); ++i) {
            if (shares[i] == most[i]) {
                continue;
            }
            const long long span = at[i + 1] - at[i];
            if (next == most.size() ||
                (shares[i] - 1LL) * (at[next + 1] - at[next]) < (shares[next] - 1LL) * span) {
                next = i;
            }
        }
        ++shares[next];
    }
    return shares;
}

std::vector<TColor> GradientColors(int cells, const std::vector<TColor>& stops, int steps) {
    CheckStops(stops);
    if (!RoomForEveryStop(cells, stops)) {
        return NearestStopColors(cells, stops);
    }
    const std::vector<int> at = StopCells(cells, static_cast<int>(stops.size()));
    const std::vector<int> most = SegmentMaxSteps(cells, stops);
    const std::vector<int> shares = SegmentSteps(cells, stops, steps);
    const auto full = [&](std::size_t i) { return shares[i] == most[i]; };
    std::vector<TColor> colors(static_cast<std::size_t>(cells));
    for (std::size_t i = 0; i < shares.size();) {
        if (full(i)) {
            const std::vector<TColor> segment =
                GradientColors(at[i + 1] - at[i] + 1, stops[i], stops[i + 1], shares[i]);
            std::copy(segment.begin(), segment.end(), colors.begin() + at[i]);
            ++i;
            continue;
        }
        // A run of segments that can show more, from stop i to stop `end`.
        std::vector<TColor> run = StepColors(stops[i], stops[i + 1], shares[i]);
        std::size_t end = i + 1;
        for (; end < shares.size() && !full(end); ++end) {
            const std::vector<TColor> more = StepColors(stops[end], stops[end + 1], shares[end]);
            run.insert(run.end(), more.begin() + 1, more.end());
        }
        // The cells between the full segments beside the run, which show its end stops already.
        const bool fullBefore = i > 0;
        const bool fullAfter = end < shares.size();
        const int first = at[i] + (fullBefore ? 1 : 0);
        const int last = at[end] - (fullAfter ? 1 : 0);
        if (run.size() >
            static_cast<std::size_t>(fullBefore) + static_cast<std::size_t>(fullAfter)) {
            run.erase(run.end() - (fullAfter ? 1 : 0), run.end());
            run.erase(run.begin(), run.begin() + (fullBefore ? 1 : 0));
        }
        EqualBands(run, first, last - first + 1, colors);
        i = end;
    }
    return colors;
}

std::vector<TColor> GradientOfText(std::string_view text, const std::vector<TColor>& stops,
                                   int steps) {
    const std::vector<TextCell> cells = CellsOf(text);
    const std::vector<TColor> gradient = GradientColors(GradientCells(text), stops, steps);
    std::vector<TColor> colors;
    colors.reserve(cells.size());
    std::size_t next = 0;
    // GradientColors above has already refused an empty list of stops, so front() has one to read.
    TColor before = SnapToGrid(stops.front());
    for (const TextCell cell : cells) {
        if (!IsLineBreakCell(text, cell)) {
            before = gradient[next++];
        }
        colors.push_back(before);
    }
    return colors;
}
