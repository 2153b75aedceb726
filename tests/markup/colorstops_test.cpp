// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/colorstops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "markup/channelgrid.h"
#include "markup/chatmarkup.h"
#include "markup/gradient.h"
#include "tests/support/cp949text.h"

namespace {

const std::vector<TColor> kRainbow{clRed, clYellow, clLime, clAqua, clBlue, clFuchsia};

int PercentStep(TColor a, TColor b) {
    return std::max({std::abs(ChannelPercent(RedOf(a)) - ChannelPercent(RedOf(b))),
                     std::abs(ChannelPercent(GreenOf(a)) - ChannelPercent(GreenOf(b))),
                     std::abs(ChannelPercent(BlueOf(a)) - ChannelPercent(BlueOf(b)))});
}

int Runs(const std::vector<TColor>& colors) {
    int runs = colors.empty() ? 0 : 1;
    for (std::size_t i = 1; i < colors.size(); ++i) {
        runs += colors[i] != colors[i - 1] ? 1 : 0;
    }
    return runs;
}

// The colours of the bands in a row and the width of each.
struct Bands {
    std::vector<TColor> colors;
    std::vector<int> widths;
};

Bands BandsOf(const std::vector<TColor>& colors) {
    Bands bands;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i == 0 || colors[i] != colors[i - 1]) {
            bands.colors.push_back(colors[i]);
            bands.widths.push_back(0);
        }
        ++bands.widths.back();
    }
    return bands;
}

// Each segment's two-colour gradient at its most steps over its own cells, from its stop's cell
// to the next one's, a shared cell taking the later segment's colour.
std::vector<TColor> SegmentsOnTheirOwnCells(int cells, const std::vector<TColor>& stops) {
    const std::vector<int> at = StopCells(cells, static_cast<int>(stops.size()));
    std::vector<TColor> colors(static_cast<std::size_t>(cells));
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const int length = at[i + 1] - at[i] + 1;
        const std::vector<TColor> segment = GradientColors(
            length, stops[i], stops[i + 1], MaxGradientSteps(length, stops[i], stops[i + 1]));
        std::copy(segment.begin(), segment.end(), colors.begin() + at[i]);
    }
    return colors;
}

// The widest step between neighbouring cells that a segment of `cells` cells between `from`
// and `to` may take at its most steps: one channel text when it has more cells than the two
// colours are channel texts apart, else the distance shared out over the cells.
int AllowedStep(int cells, TColor from, TColor to) {
    const int steps = MaxGradientSteps(cells, from, to);
    if (steps < 2) {
        return 0;
    }
    return (GradientDistance(from, to) + steps - 2) / (steps - 1);
}

// Checks the neighbours of every segment at the most steps against AllowedStep, and that every
// stop shows at its cell. Gives the widest step of all.
int CheckSmoothest(const std::vector<TColor>& colors, const std::vector<TColor>& stops) {
    const int cells = static_cast<int>(colors.size());
    const std::vector<int> at = StopCells(cells, static_cast<int>(stops.size()));
    int widest = 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        EXPECT_EQ(colors[static_cast<std::size_t>(at[i])], SnapToGrid(stops[i])) << "stop " << i;
    }
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const int allowed = AllowedStep(at[i + 1] - at[i] + 1, stops[i], stops[i + 1]);
        for (int cell = at[i] + 1; cell <= at[i + 1]; ++cell) {
            const int step = PercentStep(colors[static_cast<std::size_t>(cell - 1)],
                                         colors[static_cast<std::size_t>(cell)]);
            EXPECT_LE(step, allowed) << "segment " << i << ", cell " << cell;
            widest = std::max(widest, step);
        }
    }
    return widest;
}

TEST(ColorStops, TwoStopsAreTheTwoColourGradient) {
    const TColor pairs[][2] = {{clRed, clMaroon},   {clBlack, clWhite},
                               {clBlue, clYellow},  {clRed, clRed},
                               {clBlack, 0x000001}, {clWindowText, clLime},
                               {clSilver, clNavy},  {RGB(10, 200, 90), RGB(250, 3, 91)}};
    for (const auto& pair : pairs) {
        for (const int cells : {0, 1, 2, 3, 17, 128, 300}) {
            const std::vector<TColor> stops{pair[0], pair[1]};
            EXPECT_EQ(MaxGradientSteps(cells, stops), MaxGradientSteps(cells, pair[0], pair[1]));
            for (const int steps : {-1, 0, 1, 2, 3, 8, 51, 101, 1000}) {
                EXPECT_EQ(GradientColors(cells, stops, steps),
                          GradientColors(cells, pair[0], pair[1], steps))
                    << std::hex << pair[0] << " " << pair[1] << std::dec << " " << cells << " "
                    << steps;
            }
        }
        for (const std::string& text : {std::string("\r\nab\ncd"), Repeat(kHangul + "a\r\n", 9),
                                        std::string("\n"), std::string()}) {
            EXPECT_EQ(GradientOfText(text, {pair[0], pair[1]}, 5),
                      GradientOfText(text, pair[0], pair[1], 5));
        }
    }
}

TEST(ColorStops, RainbowOverHangulAtTheMostSteps) {
    const std::string text = Repeat(kHangul, 128);
    // Stops at 0, 25, 51, 76, 102, 127: segments of 26 and 27 cells, each 100 channel texts
    // from one stop to the next, so every cell is a colour of its own.
    EXPECT_EQ(StopCells(128, 6), (std::vector<int>{0, 25, 51, 76, 102, 127}));
    const int most = MaxGradientSteps(128, kRainbow);
    EXPECT_EQ(most, 128);

    const std::vector<TColor> colors = GradientOfText(text, kRainbow, most);
    const MarkupFigures figures = FiguresOf(text, colors);
    EXPECT_EQ(figures.tags, 128);
    EXPECT_EQ(figures.bytes, 2784u);
    // 26 and 27 cells cannot show 101 channel texts each: neighbours are at most 4 apart.
    EXPECT_EQ(CheckSmoothest(colors, kRainbow), 4);

    // The figures are those of the markup the encoder writes.
    const std::string markup =
        EncodeChatMarkup(text, static_cast<int>(text.size()), [&colors](int position, int) {
            return colors[static_cast<std::size_t>(position - 1) / 2];
        });
    EXPECT_EQ(markup.size(), figures.bytes);
    EXPECT_EQ(markup.substr(0, 29), "[charname:" + kHangul + ";1 0 0][charname:");
}

TEST(ColorStops, RainbowWithCellsToSpareStepsOneChannelTextAtATime) {
    // Segments of 103 and 104 cells: each shows all 101 channel texts of its way.
    const std::vector<TColor> colors =
        GradientColors(512, kRainbow, MaxGradientSteps(512, kRainbow));
    EXPECT_EQ(MaxGradientSteps(512, kRainbow), 1 + 5 * 100);
    EXPECT_EQ(Runs(colors), 501);
    EXPECT_EQ(CheckSmoothest(colors, kRainbow), 1);
}

TEST(ColorStops, RainbowInSixStepsIsItsSixStopsInEqualBands) {
    const std::string text = Repeat(kHangul, 128);
    EXPECT_EQ(MinGradientSteps(128, kRainbow), 6);
    for (const int steps : {6, 5, 2, 0}) {
        const std::vector<TColor> colors = GradientOfText(text, kRainbow, steps);
        EXPECT_EQ(FiguresOf(text, colors).tags, 6) << steps;
        const Bands bands = BandsOf(colors);
        EXPECT_EQ(bands.colors, kRainbow);
        // Red and Fuchsia as wide as the rest: 128 cells in six shares of 21 or 22.
        EXPECT_EQ(bands.widths, (std::vector<int>{22, 21, 21, 22, 21, 21}));
    }
}

TEST(ColorStops, FewStepsGiveEveryColourAnEqualBand) {
    const TColor redLime = GridColor(50, 50, 0);
    const TColor limeBlue = GridColor(0, 50, 50);
    const struct {
        std::vector<TColor> stops;
        int cells;
        int steps;
        std::vector<TColor> colors;
        std::vector<int> widths;
    } cases[] = {
        {kRainbow, 128, 6, kRainbow, {22, 21, 21, 22, 21, 21}},
        {{clRed, clLime, clBlue},
         30,
         5,
         {clRed, redLime, clLime, limeBlue, clBlue},
         {6, 6, 6, 6, 6}},
        {{clRed, clLime, clBlue}, 30, 3, {clRed, clLime, clBlue}, {10, 10, 10}},
        {{clRed, clBlue}, 128, 8, {}, std::vector<int>(8, 16)},
        // The rainbow's two further steps go to its longest segments, Yellow to Lime and Aqua to
        // Blue; every stop still lies in its band.
        {kRainbow,
         128,
         8,
         {clRed, clYellow, GridColor(50, 100, 0), clLime, clAqua, GridColor(0, 50, 100), clBlue,
          clFuchsia},
         std::vector<int>(8, 16)},
        {{clBlack, clWhite, clBlack, clWhite, clBlack, clWhite, clBlack, clWhite},
         100,
         8,
         {clBlack, clWhite, clBlack, clWhite, clBlack, clWhite, clBlack, clWhite},
         {13, 12, 13, 12, 13, 12, 13, 12}},
    };
    for (const auto& c : cases) {
        const Bands bands = BandsOf(GradientColors(c.cells, c.stops, c.steps));
        if (!c.colors.empty()) {
            EXPECT_EQ(bands.colors, c.colors) << c.cells << " cells, " << c.steps << " steps";
        }
        EXPECT_EQ(bands.widths, c.widths) << c.cells << " cells, " << c.steps << " steps";
    }
}

TEST(ColorStops, BandsDifferByAtMostOneCellWhileNoSegmentIsFull) {
    // Neighbours at least 50 channel texts apart: no segment of a few steps is full.
    const TColor palette[] = {clRed, clBlue, clLime, clWhite, clBlack, clYellow, clFuchsia, clAqua};
    for (std::size_t count = 2; count <= 8; ++count) {
        const std::vector<TColor> stops(palette, palette + count);
        for (const int cells : {static_cast<int>(count) * 3, 40, 128, 257}) {
            const std::vector<int> at = StopCells(cells, static_cast<int>(count));
            for (int steps = MinGradientSteps(cells, stops);; ++steps) {
                const std::vector<int> shares = SegmentSteps(cells, stops, steps);
                bool full = false;
                for (std::size_t i = 0; i < shares.size(); ++i) {
                    full = full || shares[i] == MaxGradientSteps(at[i + 1] - at[i] + 1, stops[i],
                                                                 stops[i + 1]);
                }
                if (full) {
                    break;
                }
                const std::vector<int> widths = BandsOf(GradientColors(cells, stops, steps)).widths;
                ASSERT_EQ(static_cast<int>(widths.size()), steps);
                const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
                EXPECT_LE(*widest - *narrowest, 1)
                    << count << " stops, " << cells << " cells, " << steps << " steps";
            }
        }
    }
}

TEST(ColorStops, AtTheMostStepsEachSegmentKeepsItsOwnCells) {
    const TColor palette[] = {clRed,    clBlack,  clWhite,          clLime,
                              clNavy,   clSilver, RGB(10, 200, 90), clFuchsia,
                              clMaroon, clTeal,   RGB(250, 3, 91),  clYellow};
    for (std::size_t count = 2; count <= 8; ++count) {
        std::vector<TColor> stops;
        for (std::size_t i = 0; i < count; ++i) {
            stops.push_back(palette[(i * 7 + count) % std::size(palette)]);
        }
        for (const int cells : {static_cast<int>(count), 9, 40, 128, 700}) {
            EXPECT_EQ(GradientColors(cells, stops, MaxGradientSteps(cells, stops)),
                      SegmentsOnTheirOwnCells(cells, stops))
                << count << " stops, " << cells << " cells";
        }
    }
}

TEST(ColorStops, AFullSegmentKeepsItsOwnCells) {
    const struct {
        std::vector<TColor> stops;
        int cells;
        int steps;
        std::vector<TColor> colors;
        std::vector<int> widths;
    } cases[] = {
        // Red to Red shows Red over its cells 0 to 30; Blue has the 29 cells after them.
        {{clRed, clRed, clBlue}, 60, 2, {clRed, clBlue}, {31, 29}},
        // The Blue segment 42 to 85 between the Red and the Lime.
        {{clRed, clBlue, clBlue, clLime}, 128, 3, {clRed, clBlue, clLime}, {42, 44, 42}},
        // Two full segments beside a run of a segment of two steps: their colours share its cells.
        {{clRed, clRed, clBlue, clBlue}, 128, 2, {clRed, clBlue}, {64, 64}},
    };
    for (const auto& c : cases) {
        const Bands bands = BandsOf(GradientColors(c.cells, c.stops, c.steps));
        EXPECT_EQ(bands.colors, c.colors) << c.cells << " cells, " << c.steps << " steps";
        EXPECT_EQ(bands.widths, c.widths) << c.cells << " cells, " << c.steps << " steps";
    }

    // White to Silver is 25 channel texts: at 60 steps its 26 fill its cells 0 to 64 as the
    // two-colour gradient does, and the other 34 colours share the 63 cells after it.
    const std::vector<TColor> stops{clWhite, clSilver, clBlack};
    EXPECT_EQ(SegmentSteps(128, stops, 60), (std::vector<int>{26, 35}));
    const std::vector<TColor> colors = GradientColors(128, stops, 60);
    const std::vector<TColor> first = GradientColors(65, clWhite, clSilver, 26);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), colors.begin()));
    const std::vector<int> widths = BandsOf({colors.begin() + 65, colors.end()}).widths;
    EXPECT_EQ(widths.size(), 34u);
    const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
    EXPECT_EQ(*narrowest, 1);
    EXPECT_EQ(*widest, 2);
}

TEST(ColorStops, EveryStepCountFromTheFewestToTheMostIsShown) {
    const TColor palette[] = {clRed,    clBlack,  clWhite,          clLime,
                              clNavy,   clSilver, RGB(10, 200, 90), clFuchsia,
                              clMaroon, clTeal,   RGB(250, 3, 91),  clYellow};
    for (std::size_t count = 2; count <= 8; ++count) {
        std::vector<TColor> stops;
        for (std::size_t i = 0; i < count; ++i) {
            stops.push_back(palette[(i * 5 + count) % std::size(palette)]);
        }
        for (const int cells : {static_cast<int>(count), 9, 40, 128, 700}) {
            const int fewest = MinGradientSteps(cells, stops);
            const int most = MaxGradientSteps(cells, stops);
            ASSERT_LE(fewest, most);
            for (int steps = fewest - 2; steps <= most + 2; ++steps) {
                const std::vector<TColor> colors = GradientColors(cells, stops, steps);
                ASSERT_EQ(colors.size(), static_cast<std::size_t>(cells));
                EXPECT_EQ(Runs(colors), std::clamp(steps, fewest, most))
                    << count << " stops, " << cells << " cells, " << steps << " steps";
                const std::vector<int> shares = SegmentSteps(cells, stops, steps);
                int total = 1;
                for (const int share : shares) {
                    total += share - 1;
                }
                EXPECT_EQ(total, std::clamp(steps, fewest, most));
                for (const TColor color : colors) {
                    ASSERT_EQ(SnapToGrid(color), color) << "every colour lies on the grid";
                }
            }
            CheckSmoothest(GradientColors(cells, stops, most), stops);
        }
    }
}

TEST(ColorStops, StepsAreSharedInProportionToTheSegmentsCells) {
    // Red to Maroon is 50 channel texts, Maroon to White 100: with 65 and 64 cells the two
    // segments show 51 and 64 steps at most.
    const std::vector<TColor> stops{clRed, clMaroon, clWhite};
    EXPECT_EQ(StopCells(128, 3), (std::vector<int>{0, 64, 127}));
    EXPECT_EQ(SegmentSteps(128, stops, 1000), (std::vector<int>{51, 64}));
    EXPECT_EQ(SegmentSteps(128, stops, 3), (std::vector<int>{2, 2}));
    // The fourth step goes to the longer segment, 64 cells between its stops against 63.
    EXPECT_EQ(SegmentSteps(128, stops, 4), (std::vector<int>{3, 2}));
    EXPECT_EQ(SegmentSteps(128, stops, 11), (std::vector<int>{6, 6}));
    // Once Red to Maroon is full, the rest go to Maroon to White.
    EXPECT_EQ(SegmentSteps(128, stops, 110), (std::vector<int>{51, 60}));
    // Two segments of 65 cells: on a tie the earlier one goes first.
    EXPECT_EQ(SegmentSteps(129, {clRed, clBlack, clRed}, 4), (std::vector<int>{3, 2}));
    EXPECT_EQ(SegmentSteps(129, {clRed, clBlack, clRed}, 5), (std::vector<int>{3, 3}));
    // A segment between stops that look the same takes none.
    EXPECT_EQ(SegmentSteps(129, {clRed, clRed, clBlue}, 5), (std::vector<int>{1, 5}));
}

TEST(ColorStops, EqualNeighbouringStopsCountOnce) {
    const struct {
        std::vector<TColor> stops;
        int fewest;
    } cases[] = {
        {{clRed, clRed, clBlue}, 2},
        {{clRed, clBlue, clBlue}, 2},
        {{clRed, 0x000001FE, clRed}, 1},  // FE and FF both read as 1
        {{clLime, clLime, clLime, clLime}, 1},
        {{clRed, clBlue, clRed, clBlue}, 4},
        {{clRed, clRed, clBlue, clBlue, clRed, clRed}, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MinGradientSteps(60, c.stops), c.fewest);
        const std::vector<TColor> colors = GradientColors(60, c.stops, 0);
        EXPECT_EQ(Runs(colors), c.fewest);
        CheckSmoothest(GradientColors(60, c.stops, MaxGradientSteps(60, c.stops)), c.stops);
    }
    // A segment between equal stops keeps their colour over all its cells.
    const std::vector<TColor> colors = GradientColors(61, {clRed, clRed, clBlue}, 1000);
    EXPECT_TRUE(
        std::all_of(colors.begin(), colors.begin() + 31, [](TColor c) { return c == clRed; }));
    EXPECT_NE(colors[31], clRed);
    EXPECT_EQ(colors.back(), clBlue);
}

TEST(ColorStops, FewerCellsThanStopsTakeTheNearestStop) {
    const std::vector<TColor> four{clRed, clLime, clBlue, clWhite};
    const struct {
        int cells;
        std::vector<TColor> stops;
        std::vector<TColor> colors;
    } cases[] = {
        {0, four, {}},
        {1, four, {clRed}},
        {2, four, {clRed, clWhite}},
        {3, four, {clRed, clBlue, clWhite}},  // the middle cell sits halfway, rounded up
        {4, four, four},
        {3, kRainbow, {clRed, clAqua, clFuchsia}},
        {5, kRainbow, {clRed, clYellow, clAqua, clBlue, clFuchsia}},
        {2, {clRed, clLime, clRed}, {clRed, clRed}},
    };
    for (const auto& c : cases) {
        for (const int steps : {0, 1, 2, 100}) {
            EXPECT_EQ(GradientColors(c.cells, c.stops, steps), c.colors) << c.cells << " cells";
        }
        const int runs = std::max(1, Runs(c.colors));
        EXPECT_EQ(MinGradientSteps(c.cells, c.stops), runs);
        EXPECT_EQ(MaxGradientSteps(c.cells, c.stops), runs);
    }
    EXPECT_EQ(StopCells(3, 4), (std::vector<int>{0, 1, 1, 2}));
    EXPECT_TRUE(SegmentSteps(3, four, 5).empty());
}

TEST(ColorStops, LineBreaksTakeNoStepAndTheColourBefore) {
    // a CR LF b LF c: three cells of the gradient; each break in the colour of the cell before.
    const std::string text = "a\r\nb\nc";
    EXPECT_EQ(GradientOfText(text, {clRed, clLime, clBlue}, 3),
              (std::vector<TColor>{clRed, clRed, clRed, clLime, clLime, clBlue}));
    EXPECT_EQ(GradientOfText("\n" + kHangul + kHangul + "\r" + kHangul, {clRed, clLime, clBlue}, 3),
              (std::vector<TColor>{clRed, clRed, clLime, clLime, clBlue}));
    EXPECT_EQ(GradientOfText("\r\n", {clRed, clLime, clBlue}, 3),
              (std::vector<TColor>{clRed, clRed}));

    // The breaks change neither the steps nor the tags.
    const std::string hangul = Repeat(kHangul, 64);
    const std::string broken = Repeat(kHangul + "\r\n", 64);
    EXPECT_EQ(GradientCells(broken), 64);
    EXPECT_EQ(FiguresOf(broken, GradientOfText(broken, kRainbow, 1000)).tags,
              FiguresOf(hangul, GradientOfText(hangul, kRainbow, 1000)).tags);
}

TEST(ColorStops, TakeTwoToEightStops) {
    const std::vector<TColor> one{clRed};
    const std::vector<TColor> nine(9, clRed);
    EXPECT_THROW(GradientColors(10, one, 2), std::invalid_argument);
    EXPECT_THROW(GradientColors(10, nine, 2), std::invalid_argument);
    EXPECT_THROW(MaxGradientSteps(10, std::vector<TColor>{}), std::invalid_argument);
    EXPECT_THROW(GradientOfText("ab", nine, 2), std::invalid_argument);
    EXPECT_THROW(StopCells(10, 1), std::invalid_argument);
    EXPECT_NO_THROW(GradientColors(10, std::vector<TColor>(8, clRed), 2));
}

TEST(ColorStops, TheOfferedStepsAreTheGradientsAtLeastTwo) {
    struct Case {
        const char* what;
        int cells;
        std::vector<TColor> stops;
        int min;
        int max;
    };
    const std::vector<TColor> blackToWhite{clBlack, clWhite};
    const std::vector<Case> cases = {
        {"one colour", 10, {clRed, clRed}, 2, 2},
        {"one cell", 1, blackToWhite, 2, 2},
        {"no cells", 0, blackToWhite, 2, 2},
        {"two cells", 2, blackToWhite, 2, 2},
        {"five cells", 5, blackToWhite, 2, 5},
        {"cells to spare", 500, blackToWhite, 2, MaxGradientSteps(500, blackToWhite)},
        {"rainbow", 128, kRainbow, 6, MaxGradientSteps(128, kRainbow)},
        {"rainbow on three cells", 3, kRainbow, 3, 3},
        // Red to red shows one colour; red to blue its most over the last 64 cells.
        {"equal neighbours", 128, {clRed, clRed, clBlue}, 2, 64},
    };
    for (const Case& c : cases) {
        const StepLimits limits = OfferedSteps(c.cells, c.stops);
        EXPECT_EQ(limits.min, c.min) << c.what;
        EXPECT_EQ(limits.max, c.max) << c.what;
    }
    EXPECT_GT(MaxGradientSteps(500, blackToWhite), 5);
    // However few cells the stops share, the fewest never pass the most.
    for (int cells = 0; cells <= 20; ++cells) {
        for (std::size_t stops = 2; stops <= kRainbow.size(); ++stops) {
            const std::vector<TColor> some(kRainbow.begin(),
                                           kRainbow.begin() + static_cast<long>(stops));
            const StepLimits limits = OfferedSteps(cells, some);
            EXPECT_GE(limits.min, 2) << cells << " cells, " << stops << " stops";
            EXPECT_LE(limits.min, limits.max) << cells << " cells, " << stops << " stops";
        }
    }
    EXPECT_THROW(OfferedSteps(10, {clRed}), std::invalid_argument);
}

TEST(ColorStops, TheStepsShownStayWithinTheLimitsOrTakeTheMost) {
    const StepLimits limits{3, 10};
    EXPECT_EQ(StepsWithin(limits, 5, false), 5);
    EXPECT_EQ(StepsWithin(limits, 3, false), 3);
    EXPECT_EQ(StepsWithin(limits, 10, false), 10);
    EXPECT_EQ(StepsWithin(limits, 2, false), 3);
    EXPECT_EQ(StepsWithin(limits, 11, false), 10);
    EXPECT_EQ(StepsWithin(limits, 5, true), 10);
    EXPECT_EQ(StepsWithin(limits, 1, true), 10);
    EXPECT_EQ(StepsWithin({2, 2}, 7, false), 2);
}

}  // namespace
