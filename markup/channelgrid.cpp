// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/channelgrid.h"

#include <algorithm>
#include <array>

namespace {

// At 50 percent the sum gives 12800 / 100 = 128; channels 127 and 128 both show 50, and the tie at
// 127.5 goes to the higher.
constexpr std::array<std::uint8_t, kChannelTexts> MakeGrid() {
    std::array<std::uint8_t, kChannelTexts> grid{};
    for (int percent = 0; percent < kChannelTexts; ++percent) {
        // percent * 2.55 rounded half up.
        int channel = (percent * 255 + 50) / 100;
        // The rounded value can fall just outside the percentage's channel values; step back in.
        while (ChannelPercent(static_cast<std::uint8_t>(channel)) > percent) {
            --channel;
        }
        while (ChannelPercent(static_cast<std::uint8_t>(channel)) < percent) {
            ++channel;
        }
        grid[static_cast<std::size_t>(percent)] = static_cast<std::uint8_t>(channel);
    }
    return grid;
}

// Built at compile time, so static initialisers elsewhere can already use the grid.
constexpr std::array<std::uint8_t, kChannelTexts> kGrid = MakeGrid();

}  // namespace

std::uint8_t GridChannel(int percent) {
    // Clamping comes before the cast, since a negative percentage would turn into a huge index; -5
    // reads entry 0.
    return kGrid[static_cast<std::size_t>(std::clamp(percent, 0, kChannelTexts - 1))];
}

TColor GridColor(int redPercent, int greenPercent, int bluePercent) {
    return RGB(GridChannel(redPercent), GridChannel(greenPercent), GridChannel(bluePercent));
}

// Snapping twice changes nothing more, because a grid channel shows the percentage it was made
// from: 127 becomes 128, which stays 128.
TColor SnapToGrid(TColor color) {
    return GridColor(ChannelPercent(RedOf(color)), ChannelPercent(GreenOf(color)),
                     ChannelPercent(BlueOf(color)));
}
