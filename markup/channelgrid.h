// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which colours the markup can tell apart; the tag text is left to chatmarkup and the
// channel texts to textforms.

// The colours the chat markup can tell apart. A channel reaches the markup as its percentage,
// one of the 101 channel texts 0, 0.01, ..., 1; each percentage has one fixed channel value here,
// so that colours chosen or read on this grid compare equal exactly when their tags print the
// same colour part.

#include <cstdint>

#include "markup/color.h"

inline constexpr int kChannelTexts = 101;

// The percentage that the channel text of `channel` shows: the whole number nearest to
// channel * 100 / 255.
constexpr int ChannelPercent(std::uint8_t channel) {
    return (200 * channel + 255) / 510;
}

// The fixed channel value of a percentage from 0 to 100: of the two or three channel values that
// show it, the one nearest to percent * 255 / 100 (the higher one on a tie). Out-of-range
// percentages are clamped.
std::uint8_t GridChannel(int percent);

// The plain colour on the grid whose channels show these percentages.
TColor GridColor(int redPercent, int greenPercent, int bluePercent);

// The colour on the grid that prints the same colour part as `color`; its top byte is dropped.
TColor SnapToGrid(TColor color);
