// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/coloredline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/channelgrid.h"
#include "markup/gradient.h"
#include "tests/support/cp949text.h"

namespace {

TEST(ColoredLine, SelectedTextIsTheSelectedBytes) {
    // The colours count cells and the two numbers count bytes: six bytes of text hold five cells,
    // so five colours, and start 2 with length 3 takes the two-byte character and "c".
    const ColoredLine line{"ab" + kHangul + "cd", {clRed, clRed, clRed, clRed, clRed}, 2, 3};
    EXPECT_EQ(SelectedText(line), kHangul + "c");
    // A start at the very end of the text with length 0 is a valid empty selection.
    EXPECT_EQ(SelectedText({"abc", {clRed, clRed, clRed}, 3, 0}), "");
}

struct EndsCase {
    const char* what;
    ColoredLine line;
    // The colours expected of the selection's first and last cell that is no line break, or
    // clBlack for both where it has no such cell.
    TColor start;
    TColor end;
};

TEST(ColoredLine, TheGradientStartsFromTheSelectionsFirstAndLastCellThatIsNoLineBreak) {
    // CR and LF are cells with colours of their own, so in "\r\nab" the skipped breaks use up
    // clRed and clLime and the start is clBlue. With two-byte cells, byte 1 and length 4 reach the
    // second and third colours.
    const std::vector<EndsCase> cases = {
        {"whole line", {"abcd", {clRed, clLime, clBlue, clAqua}, 0, 4}, clRed, clAqua},
        {"middle", {"abcd", {clRed, clLime, clBlue, clAqua}, 1, 2}, clLime, clBlue},
        {"one cell", {"abcd", {clRed, clLime, clBlue, clAqua}, 2, 1}, clBlue, clBlue},
        {"line break last", {"ab\n", {clRed, clLime, clBlue}, 0, 3}, clRed, clLime},
        {"line breaks first", {"\r\nab", {clRed, clLime, clBlue, clAqua}, 0, 4}, clBlue, clAqua},
        {"line breaks alone", {"a\r\nb", {clRed, clLime, clBlue, clAqua}, 1, 2}, clBlack, clBlack},
        {"nothing selected", {"ab", {clRed, clLime}, 1, 0}, clBlack, clBlack},
        {"two-byte cells",
         {"a" + kHangul + kHangul, {clRed, clLime, clBlue}, 1, 4},
         clLime,
         clBlue},
        {"plain colours off the grid stay", {"ab", {0x123456, 0x010203}, 0, 2}, 0x123456, 0x010203},
        {"automatic colour", {"ab", {clWindowText, clRed}, 0, 2}, SnapToGrid(clWindowText), clRed},
        {"automatic colour alone",
         {"a", {clWindowText}, 0, 1},
         SnapToGrid(clWindowText),
         SnapToGrid(clWindowText)},
    };
    for (const EndsCase& c : cases) {
        const GradientEnds ends = SelectionEnds(c.line);
        EXPECT_EQ(ends.start, c.start) << c.what;
        EXPECT_EQ(ends.end, c.end) << c.what;
        // The expected values come from SnapToGrid themselves, so this checks separately that no
        // system colour gets through as an end.
        EXPECT_FALSE(IsSystemColor(ends.start)) << c.what;
        EXPECT_FALSE(IsSystemColor(ends.end)) << c.what;
    }
}

TEST(ColoredLine, FiguresAreTheLinesWithTheGradientInTheSelection) {
    const std::string text = kHangul + "ab" + kHangul;
    // Four colours for six bytes, one per cell; the selection below starts at byte 2, which is
    // cell 1.
    const std::vector<TColor> red(4, clRed);
    // The selection "ab" is the second and third cell.
    const ColoredLine line{text, red, 2, 2};
    const std::vector<TColor> expected{clRed, clBlue, clLime, clRed};
    // The gradient brings one colour per selected cell, here two. Red, blue, lime and red then
    // differ from neighbour to neighbour, which makes four tags.
    const MarkupFigures figures = FiguresWith(line, {clBlue, clLime});
    EXPECT_EQ(figures.tags, 4);
    EXPECT_EQ(figures.bytes, FiguresOf(text, expected).bytes);
    // A gradient of the colour around it joins the line into one tag.
    EXPECT_EQ(FiguresWith(line, {clRed, clRed}).tags, 1);
    EXPECT_EQ(FiguresWith(line, {clRed, clRed}).bytes, FiguresOf(text, red).bytes);
    // The selection at the line's end.
    EXPECT_EQ(FiguresWith({text, red, 4, 2}, {clBlue}).tags, 2);
    // At its start, its first cell a two-byte one.
    EXPECT_EQ(FiguresWith({text, red, 0, 3}, {clBlue, clBlue}).tags, 2);
}

TEST(ColoredLine, RangesAreTheCellsStretchesOfOneColourEach) {
    // Seven bytes in five cells of widths 1, 2, 1, 1 and 2.
    const std::string text = "a" + kHangul + "bc" + kHangul;
    const struct {
        const char* what;
        int start;
        std::vector<TColor> colors;
        // Each range is start, length in bytes and colour. From position 10, "a" and the two-byte
        // character give {10, 3}, "bc" gives {13, 2}, and the last cell starts at 15; its red
        // stays apart from the first because blue lies between.
        std::vector<ColoredRange> ranges;
    } cases[] = {
        {"one colour", 0, {clRed, clRed, clRed, clRed, clRed}, {{0, 7, clRed}}},
        {"each its own",
         0,
         {clRed, clLime, clBlue, clAqua, clWhite},
         {{0, 1, clRed}, {1, 2, clLime}, {3, 1, clBlue}, {4, 1, clAqua}, {5, 2, clWhite}}},
        {"from a later position",
         10,
         {clRed, clRed, clBlue, clBlue, clRed},
         {{10, 3, clRed}, {13, 2, clBlue}, {15, 2, clRed}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RangesOf(text, c.start, c.colors), c.ranges) << c.what;
    }
    // Without cells there is no range, whatever the start.
    EXPECT_TRUE(RangesOf("", 3, {}).empty());
}

}  // namespace
