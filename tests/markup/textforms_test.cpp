// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/textforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Pins the two ways a colour is written: a caption of three whole channel values, and a channel
// text that is a fraction of 1 with at most two decimals. The channel text is checked against a
// table, then over the whole range from 0 to 255 against a second calculation in floating point,
// then with a comma as separator. A separator symbol is used only if it is a single byte.
TEST(ColorCaption, WritesRedGreenBlueInDecimal) {
    const struct {
        TColor color;
        const char* label;
    } cases[] = {
        {clBlack, "0,0,0"},
        {clMaroon, "128,0,0"},
        {clNavy, "0,0,128"},
        {clTeal, "0,128,128"},
        {clSilver, "192,192,192"},
        {clBlue, "0,0,255"},
        {clWhite, "255,255,255"},
        {0x000080FF, "255,128,0"},
        // The top byte is never looked at.
        {clWindowText, "8,0,0"},
        {static_cast<TColor>(0x7F0A0B0C), "12,11,10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorCaption(c.color), c.label) << std::hex << c.color;
    }
}

// The value is rounded to a whole percent and loses its trailing zeros: 25 is 9.8 percent and
// gives 0.1, 254 is 99.6 percent and gives 1.
TEST(ChannelText, TableOfChannelValues) {
    const struct {
        int channel;
        const char* text;
    } cases[] = {
        {0, "0"},      {1, "0"},     {2, "0.01"},  {8, "0.03"},   {25, "0.1"},
        {64, "0.25"},  {127, "0.5"}, {128, "0.5"}, {191, "0.75"}, {192, "0.75"},
        {253, "0.99"}, {254, "1"},   {255, "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChannelText(static_cast<std::uint8_t>(c.channel)), c.text) << c.channel;
    }
}

// The channel text is the general 15-digit form of round(x / 255 * 100) / 100.
std::string ReferenceChannelText(int channel) {
    // How ties round does not matter, as there are none: a tie needs 200 * channel to equal 255
    // times an odd number, and an even number never does.
    const double percent = std::nearbyint(channel / 255.0L * 100.0L);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", percent / 100.0);
    return buffer;
}

TEST(ChannelText, AllChannelValuesFollowTheRoundingAndTheNumberForm) {
    int reached[101] = {};
    for (int channel = 0; channel <= 255; ++channel) {
        EXPECT_EQ(ChannelText(static_cast<std::uint8_t>(channel)), ReferenceChannelText(channel))
            << channel;
        // The same rounding in integers: channel 128 gives 25855 / 510 = 50.
        ++reached[(200 * channel + 255) / 510];
    }
    for (int percent = 0; percent <= 100; ++percent) {
        // No percent is out of reach: 2 and 3 give 1 percent, while 4, 5 and 6 give 2.
        EXPECT_GE(reached[percent], 2) << percent;
        EXPECT_LE(reached[percent], 3) << percent;
    }
}

TEST(ChannelText, UsesTheDecimalSeparator) {
    EXPECT_EQ(ChannelText(128, ','), "0,5");
    EXPECT_EQ(ChannelText(192, ','), "0,75");
    EXPECT_EQ(ChannelText(0, ','), "0");
    EXPECT_EQ(ChannelText(255, ','), "1");
}

TEST(DecimalSeparatorFromSymbol, OneByteOrElseAFullStop) {
    EXPECT_EQ(DecimalSeparatorFromSymbol(","), ',');
    EXPECT_EQ(DecimalSeparatorFromSymbol("."), '.');
    EXPECT_EQ(DecimalSeparatorFromSymbol(""), '.');
    EXPECT_EQ(DecimalSeparatorFromSymbol("\xD9\xAB"), '.');  // Arabic decimal separator, UTF-8
    EXPECT_EQ(DecimalSeparatorFromSymbol(",,"), '.');
}

}  // namespace
