// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how a colour is written as text: its decimal caption and its channel fractions with a
// given decimal symbol. Which symbol the desktop's locale uses is left to the application.

// The two text forms of a colour: its decimal label and the channel fractions of the chat markup.

#include <cstdint>
#include <string>
#include <string_view>

#include "markup/color.h"

// "red,green,blue" in decimal, taken from the three low bytes; for example 255,128,0.
std::string ColorCaption(TColor color);

// The separator of the channel texts where the caller names none.
inline constexpr char kFullStop = '.';

// The channel as a fraction of 255 rounded to hundredths: 0, 1, or 0 + `separator` + up to two
// digits (0.5, 0.75, 0.01). The separator is the user's decimal symbol, which only the caller
// knows.
std::string ChannelText(std::uint8_t channel, char separator);
std::string ChannelText(std::uint8_t channel);

// The separator the user's decimal symbol gives: the symbol when it is one byte, else a full stop.
char DecimalSeparatorFromSymbol(std::string_view symbol);
