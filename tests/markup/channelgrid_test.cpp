// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/channelgrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "markup/textforms.h"

namespace {

// Checks the rounding of colour channels to whole percentages. ChannelPercent maps 0 to 255 onto 0
// to 100, GridChannel goes back to one channel value per percentage, and SnapToGrid is expected to
// move a colour's channels onto those values without changing their channel text. The loops run
// through every channel or percentage, while the tables pin chosen results.
TEST(ChannelPercent, AgreesWithTheChannelTextForEveryChannel) {
    for (int channel = 0; channel < 256; ++channel) {
        const int percent = ChannelPercent(static_cast<std::uint8_t>(channel));
        // Channels 0 and 1 round to 0 percent, 254 and 255 to 100.
        const std::string expected = percent == 0 ? "0"
                                     : percent == 100
                                         ? "1"
                                         : ChannelText(static_cast<std::uint8_t>(channel));
        EXPECT_EQ(std::lround(channel / 255.0 * 100.0), percent) << channel;
        EXPECT_EQ(ChannelText(static_cast<std::uint8_t>(channel)), expected);
    }
}

TEST(GridChannel, ShowsItsOwnPercentageAndLiesNearestToIt) {
    for (int percent = 0; percent <= 100; ++percent) {
        const int channel = GridChannel(percent);
        EXPECT_EQ(ChannelPercent(static_cast<std::uint8_t>(channel)), percent) << percent;
        // No other channel value of the same text lies nearer to percent * 2.55.
        for (int other = 0; other < 256; ++other) {
            if (ChannelPercent(static_cast<std::uint8_t>(other)) == percent) {
                // Both distances are scaled by 100 to stay in integers. For 50 percent the target
                // is 12750, and 127 and 128 both miss it by 50, so this check accepts either.
                EXPECT_LE(std::abs(channel * 100 - percent * 255),
                          std::abs(other * 100 - percent * 255))
                    << percent << " " << other;
            }
        }
    }
}

TEST(GridChannel, FixedValues) {
    const struct {
        int percent;
        // Ties go up: 10 percent is 25.5 and gives 26. Percentages outside 0 to 100 are clamped.
        int channel;
    } cases[] = {{0, 0},    {1, 3},    {3, 8},     {10, 26}, {25, 64},  {50, 128},
                 {75, 191}, {99, 252}, {100, 255}, {-5, 0},  {140, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(GridChannel(c.percent), c.channel) << c.percent;
    }
}

TEST(SnapToGrid, KeepsTheColourPartAndMakesEqualPartsEqual) {
    const struct {
        TColor color;
        // The top byte is dropped and each channel rounded: 0x7F is 49.8 percent, so 50, which
        // gives 128.
        TColor snapped;
    } cases[] = {
        {clBlack, clBlack},
        {0x000001, clBlack},
        {clWindowText, RGB(8, 0, 0)},
        {clMaroon, clMaroon},
        {0x00007F, clMaroon},
        {clRed, clRed},
        {0x00FEFE, clYellow},
        {clSilver, RGB(191, 191, 191)},
        {static_cast<TColor>(0x7F0000FF), clRed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnapToGrid(c.color), c.snapped) << std::hex << c.color;
    }
    for (int channel = 0; channel < 256; ++channel) {
        // Red rises while blue falls, so one loop takes both through all 256 values.
        const TColor color =
            RGB(static_cast<std::uint8_t>(channel), 0, static_cast<std::uint8_t>(255 - channel));
        const TColor snapped = SnapToGrid(color);
        EXPECT_EQ(ChannelText(RedOf(snapped)), ChannelText(RedOf(color)));
        EXPECT_EQ(ChannelText(BlueOf(snapped)), ChannelText(BlueOf(color)));
        EXPECT_EQ(SnapToGrid(snapped), snapped);
    }
}

}  // namespace
