// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/colorlist.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "markup/textforms.h"

namespace {

// Exercises a list of labelled colours that keeps two things apart: the colour last requested and
// the entry now selected. Before filling, the selection simply echoes the request; filling loads
// the standard colours and looks the request up among them. Later requests search the entries by
// whole value, and picking by index moves the selection alone. Most tests start from the filled
// list made here, in which black is selected because nothing else was requested.
ColorList FilledList() {
    ColorList list;
    list.FillStandardColors();
    return list;
}

TEST(ColorList, BeforeFillingSelectedGivesTheRequestedColour) {
    ColorList list;
    EXPECT_FALSE(list.Filled());
    EXPECT_EQ(list.Selected(), clBlack);
    list.SetSelected(0x000080FF);
    EXPECT_EQ(list.Selected(), 0x000080FF);
    EXPECT_EQ(list.SelectedIndex(), std::nullopt);
}

TEST(ColorList, FillingLoadsTheSixteenStandardColoursAndSelectsBlack) {
    ColorList list = FilledList();
    ASSERT_EQ(list.Count(), 16);
    const char* labels[] = {"Black", "Maroon",  "Green",  "Olive", "Navy", "Purple",
                            "Teal",  "Gray",    "Silver", "Red",   "Lime", "Yellow",
                            "Blue",  "Fuchsia", "Aqua",   "White"};
    const TColor colors[] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                             clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                             clBlue,  clFuchsia, clAqua,   clWhite};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(list.Entries()[i].label, labels[i]);
        EXPECT_EQ(list.Entries()[i].color, colors[i]);
    }
    EXPECT_EQ(list.SelectedIndex(), 0);
    EXPECT_EQ(list.Selected(), clBlack);
}

// The request outlives the filling: red is the tenth standard colour, hence index 9.
TEST(ColorList, FillingSelectsByTheColourRequestedBefore) {
    ColorList list;
    list.SetSelected(clRed);
    list.FillStandardColors();
    EXPECT_EQ(list.SelectedIndex(), 9);
}

TEST(ColorList, SelectingAColourNoEntryHoldsSelectsNone) {
    for (TColor absent : {TColor{0x000080FF}, clNoEntrySelected, clWindowText}) {
        ColorList list = FilledList();
        // A real selection is made first, so that the failed search has to clear it.
        list.SelectIndex(5);
        list.SetSelected(absent);
        EXPECT_EQ(list.SelectedIndex(), std::nullopt);
        EXPECT_EQ(list.Selected(), clNoEntrySelected);
        EXPECT_EQ(list.RequestedColor(), absent);
    }
}

TEST(ColorList, IndexOfColorComparesWholeValues) {
    ColorList list = FilledList();
    EXPECT_EQ(list.IndexOfColor(0x00C0C0C0), 8);
    EXPECT_EQ(list.IndexOfColor(0x000000FF), 9);  // the low byte is red
    // Differs from red in the top byte alone, which is enough to match no entry.
    EXPECT_EQ(list.IndexOfColor(static_cast<TColor>(0x010000FF)), std::nullopt);
    EXPECT_EQ(list.IndexOfColor(clNoEntrySelected), std::nullopt);
}

TEST(ColorList, AddColorAppendsWithoutChangingTheSelection) {
    ColorList list = FilledList();
    list.SelectIndex(3);
    list.AddColor(ColorCaption(0x000080FF), 0x000080FF);
    ASSERT_EQ(list.Count(), 17);
    // The low byte is red: FF, 80 and 00 read as 255, 128 and 0.
    EXPECT_EQ(list.Entries()[16].label, "255,128,0");
    EXPECT_EQ(list.SelectedIndex(), 3);
    // Added entries are found by colour like the standard ones; the new one follows indexes 0 to
    // 15.
    list.SetSelected(0x000080FF);
    EXPECT_EQ(list.SelectedIndex(), 16);
}

TEST(ColorList, SelectIndexKeepsTheRequestedColour) {
    ColorList list = FilledList();
    list.SetSelected(clLime);
    list.SelectIndex(12);
    EXPECT_EQ(list.Selected(), clBlue);
    EXPECT_EQ(list.RequestedColor(), clLime);
}

TEST(ColorList, AFullListRefusesAnotherEntryAndKeepsItsEntries) {
    ColorList list = FilledList();
    // Leaves room for exactly one entry beyond the sixteen standard ones.
    list.SetCapacity(17);
    list.AddColor("1,2,3", RGB(1, 2, 3));
    try {
        list.AddColor("4,5,6", RGB(4, 5, 6));
        // FAIL leaves the test at once, so the count below is reached only after the expected
        // exception.
        FAIL() << "the full list took another entry";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unable to insert a line");
    }
    EXPECT_EQ(list.Count(), 17);
}

TEST(ColorList, FindLabelPrefix) {
    ColorList list = FilledList();
    list.AddColor("255,128,0", 0x000080FF);
    list.AddColor("10,20,30", RGB(10, 20, 30));
    const struct {
        const char* prefix;
        // The first match in list order wins, whatever the case: "g" finds Green at 2 before Gray
        // at 7, and only "gra" reaches Gray. "1" gives 17 because entry 16 starts with "2". A
        // prefix longer than the label it begins with matches nothing.
        std::optional<int> index;
    } cases[] = {
        {"b", 0},
        {"bl", 0},
        {"blu", 12},
        {"BLU", 12},
        {"g", 2},
        {"gr", 2},
        {"gra", 7},
        {"x", std::nullopt},
        {"1", 17},
        {"2", 16},
        {"255,1", 16},
        {"blackx", std::nullopt},
        {"\xBE\xC8", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.FindLabelPrefix(c.prefix), c.index) << c.prefix;
    }
}

TEST(LabelOfColor, StandardColoursByNameOthersByTheirCaption) {
    const struct {
        TColor color;
        // A name needs an exact match: RGB(1, 0, 0) has the same channel texts as black but is
        // labelled by its numbers. The caption leaves out the top byte, so clWindowText reads
        // "8,0,0".
        const char* label;
    } cases[] = {
        {clRed, "Red"},
        {clBlack, "Black"},
        {clWhite, "White"},
        {clFuchsia, "Fuchsia"},
        {RGB(255, 128, 128), "255,128,128"},
        {RGB(1, 0, 0), "1,0,0"},
        {clWindowText, "8,0,0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LabelOfColor(c.color), c.label) << std::hex << c.color;
    }
}

}  // namespace
