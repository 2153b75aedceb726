// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/gradient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "markup/channelgrid.h"
#include "markup/chatmarkup.h"
#include "tests/support/cp949text.h"

namespace {

// Checks that a gradient over text changes colour no more finely than the markup can write it.
// Channels are written as whole percents, so distances are measured with ChannelPercent and not in
// channel values from 0 to 255. GradientOfText spreads the colours over the cells of a text, and
// FiguresOf then tells the tags and bytes they cost; where the text plays no part, GradientColors
// is called directly. The helpers reduce two colours to their widest channel difference, and a
// gradient to its widest pair of neighbours.
int PercentStep(TColor a, TColor b) {
    return std::max({std::abs(ChannelPercent(RedOf(a)) - ChannelPercent(RedOf(b))),
                     std::abs(ChannelPercent(GreenOf(a)) - ChannelPercent(GreenOf(b))),
                     std::abs(ChannelPercent(BlueOf(a)) - ChannelPercent(BlueOf(b)))});
}

// Compares each colour with the one before it, so an empty list or a single colour gives 0.
int WidestNeighbourStep(const std::vector<TColor>& colors) {
    int widest = 0;
    for (std::size_t i = 1; i < colors.size(); ++i) {
        widest = std::max(widest, PercentStep(colors[i - 1], colors[i]));
    }
    return widest;
}

TEST(Gradient, HangulFromRedToMaroonCostsOneTagPerChannelText) {
    const std::string text = Repeat(kHangul, 128);
    ASSERT_EQ(GradientDistance(clRed, clMaroon), 50);
    // Red goes from 255 to 128, which is from 100 to 50 percent: a distance of 50, and 51
    // different channel texts for the 128 cells.
    const int smoothest = MaxGradientSteps(128, clRed, clMaroon);
    EXPECT_EQ(smoothest, 51);

    const std::vector<TColor> colors = GradientOfText(text, clRed, clMaroon, smoothest);
    ASSERT_EQ(colors.size(), 128u);
    const MarkupFigures figures = FiguresOf(text, colors);
    EXPECT_LE(figures.tags, 51);
    EXPECT_EQ(WidestNeighbourStep(colors), 1);
    EXPECT_EQ(colors.front(), clRed);
    EXPECT_EQ(colors.back(), clMaroon);

    // One tag for every cell, as a gradient of distinct colour values per cell would give.
    std::vector<TColor> perCell;
    // 255 and 254 are both written as 1 but count as two tags: a new tag starts where the colour
    // value changes, not where its text does.
    for (int i = 0; i < 128; ++i) {
        perCell.push_back(RGB(static_cast<std::uint8_t>(255 - i), 0, 0));
    }
    const MarkupFigures oneTagPerCell = FiguresOf(text, perCell);
    EXPECT_EQ(oneTagPerCell.tags, 128);
    EXPECT_LT(figures.bytes * 2, oneTagPerCell.bytes);

    const MarkupFigures eight = FiguresOf(text, GradientOfText(text, clRed, clMaroon, 8));
    EXPECT_EQ(eight.tags, 8);
}

TEST(Gradient, StepsCapTheDistinctColours) {
    // The least of steps, cells and available percents sets the number of colours, except that one
    // step still gives both ends when they differ. Black to 0x000001 gives one colour, as a red of
    // 1 rounds to 0 percent; blue 3 to 5 gives two, 1 and 2 percent.
    const struct {
        int cells;
        TColor start;
        TColor end;
        int steps;
        int distinct;
    } cases[] = {
        {128, clRed, clMaroon, 8, 8},    {128, clRed, clMaroon, 2, 2},
        {128, clRed, clMaroon, 1, 2},    {128, clRed, clMaroon, 999, 51},
        {10, clBlack, clWhite, 100, 10}, {10, clBlack, clWhite, 3, 3},
        {5, clRed, clRed, 5, 1},         {5, clBlack, 0x000001, 5, 1},
        {1, clBlack, clWhite, 5, 1},     {256, clBlack, clWhite, 256, 101},
        {3, clBlue, clYellow, 3, 3},     {7, RGB(0, 0, 3), RGB(0, 0, 5), 7, 2},
    };
    for (const auto& c : cases) {
        const std::vector<TColor> colors = GradientColors(c.cells, c.start, c.end, c.steps);
        ASSERT_EQ(colors.size(), static_cast<std::size_t>(c.cells));
        const std::set<TColor> distinct(colors.begin(), colors.end());
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(c.distinct))
            << c.cells << " cells, " << c.steps << " steps";
        EXPECT_EQ(colors.front(), SnapToGrid(c.start));
        // A single cell takes the start colour, so the end colour appears only from two cells on.
        if (c.cells > 1) {
            EXPECT_EQ(colors.back(), SnapToGrid(c.end));
        }
        for (const TColor color : colors) {
            EXPECT_EQ(SnapToGrid(color), color) << "every colour lies on the grid";
        }
    }
}

TEST(Gradient, BandsAreContiguousAndEvenWithinOneCell) {
    for (const int steps : {2, 3, 7, 8, 51}) {
        const std::vector<TColor> colors = GradientColors(128, clRed, clMaroon, steps);
        // The first cell has already opened a band, hence the 1 here and the loop from the second
        // cell.
        std::vector<int> widths{1};
        for (std::size_t i = 1; i < colors.size(); ++i) {
            if (colors[i] == colors[i - 1]) {
                ++widths.back();
            } else {
                widths.push_back(1);
            }
        }
        EXPECT_EQ(widths.size(), static_cast<std::size_t>(steps));
        const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
        // With 51 steps, 128 cells make 26 bands of 3 cells and 25 of 2.
        EXPECT_LE(*widest - *narrowest, 1) << steps;
    }
}

TEST(Gradient, NeighbourStepsAreAsNarrowAsTheCellsAllow) {
    const TColor pairs[][2] = {{clRed, clMaroon},   {clBlack, clWhite},
                               {clBlue, clYellow},  {clSilver, clNavy},
                               {clLime, clFuchsia}, {RGB(10, 200, 90), RGB(250, 3, 91)}};
    for (const auto& pair : pairs) {
        for (const int cells : {2, 17, 64, 128, 256}) {
            const int steps = MaxGradientSteps(cells, pair[0], pair[1]);
            const int distance = GradientDistance(pair[0], pair[1]);
            // One channel text per step when the cells suffice, else the distance shared out.
            const int allowed = (distance + steps - 2) / (steps - 1);
            EXPECT_EQ(allowed == 1, cells > distance);
            EXPECT_LE(WidestNeighbourStep(GradientColors(cells, pair[0], pair[1], steps)), allowed)
                << std::hex << pair[0] << " " << pair[1] << std::dec << " " << cells;
        }
    }
}

TEST(Gradient, LineBreaksTakeTheColourOfTheCellBefore) {
    // a CR LF b: two cells of the gradient, and the break between them in a's colour.
    const std::string text = "a\r\nb";
    const std::vector<TColor> colors = GradientOfText(text, clBlack, clWhite, 2);
    // CR and LF do not count as gradient cells, but each has its own entry in the list of colours:
    // 2 cells, 4 colours.
    EXPECT_EQ(GradientCells(text), 2);
    EXPECT_EQ(colors, (std::vector<TColor>{clBlack, clBlack, clBlack, clWhite}));
    EXPECT_EQ(FiguresOf(text, colors).tags, 2);

    // A break at the start takes the start colour.
    EXPECT_EQ(GradientOfText("\r\nab", clRed, clLime, 2),
              (std::vector<TColor>{clRed, clRed, clRed, clLime}));
}

TEST(Gradient, TwoByteCellsAreOneCellEach) {
    const std::string text = kHangul + "x" + kHangul;
    EXPECT_EQ(CellsOf(text).size(), 3u);
    EXPECT_EQ(GradientCells(text), 3);
    EXPECT_EQ(GradientOfText(text, clBlack, clWhite, 3),
              (std::vector<TColor>{clBlack, RGB(128, 128, 128), clWhite}));
}

TEST(FiguresOf, AreThoseOfTheEncodersMarkup) {
    const std::string text = "ab" + kHangul + "c";
    // One colour per cell, so both bytes of the Hangul share clLime. The last cell is red again
    // and needs a third tag, since only neighbours share one.
    const std::vector<TColor> colors{clRed, clRed, clLime, clRed};
    const MarkupFigures figures = FiguresOf(text, colors);
    const std::string markup =
        "[charname:ab;1 0 0][charname:" + kHangul + ";0 1 0][charname:c;1 0 0]";
    EXPECT_EQ(figures.tags, 3);
    EXPECT_EQ(figures.bytes, markup.size());
    EXPECT_EQ(FiguresOf("", {}).tags, 0);
    // Two cells but one colour: the lengths must match.
    EXPECT_THROW(FiguresOf("ab", {clRed}), std::invalid_argument);
}

}  // namespace
