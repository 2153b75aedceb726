// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/chatdecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/channelgrid.h"
#include "markup/chatmarkup.h"
#include "markup/textforms.h"

namespace {

using Runs = std::vector<ChatRun>;

std::string Describe(const std::optional<Runs>& runs) {
    if (!runs) {
        return "not markup";
    }
    std::string text;
    for (const ChatRun& run : *runs) {
        text += "{" + run.text + " " + ColorCaption(run.color) + "}";
    }
    return text;
}

std::string TagsOf(const Runs& runs, char separator = kFullStop) {
    std::string markup;
    for (const ChatRun& run : runs) {
        markup += MakeChatTag(run.text, run.color, separator);
    }
    return markup;
}

TEST(DecodeChatMarkup, ReadsTheEncodersMarkup) {
    const struct {
        std::string markup;
        Runs runs;
    } cases[] = {
        {"[charname:ab;0 0 0][charname:cd;1 0 0]", {{"ab", clBlack}, {"cd", clRed}}},
        {"[charname:hello;1 1 1]", {{"hello", clWhite}}},
        {"[charname:a;1 0 0][charname: ;0 0 0][charname:b;1 0 0]",
         {{"a", clRed}, {" ", clBlack}, {"b", clRed}}},
        {"[charname:\xBE\xC8\xB3\xE7;0 0 0.5][charname:!;0.75 0.75 0.75]",
         {{"\xBE\xC8\xB3\xE7", clNavy}, {"!", RGB(191, 191, 191)}}},
        {"[charname:x;0.03 0 0]", {{"x", RGB(8, 0, 0)}}},
        {"[charname:x;0.01 0.1 0.99]", {{"x", RGB(3, 26, 252)}}},
        // Neighbouring tags of the same colour part stay two runs of one colour.
        {"[charname:a;0 0 0][charname:b;0 0 0]", {{"a", clBlack}, {"b", clBlack}}},
        // Line breaks and brackets in a text stand as they are.
        {"[charname:ab\r\ncd;1 0 0]", {{"ab\r\ncd", clRed}}},
        {"[charname:a;b];0 0.5 0.5]", {{"a;b]", clTeal}}},
        {"[charname:[charname:;1 1 1]", {{"[charname:", clWhite}}},
        {"[charname:];1 0 0]", {{"]", clRed}}},
        {"[charname:;;0 0 0]", {{";", clBlack}}},
        {"[charname:a;1 0 0 ;0 0 0]", {{"a;1 0 0 ", clBlack}}},
    };
    for (const auto& c : cases) {
        const auto runs = DecodeChatMarkup(c.markup, '.');
        EXPECT_EQ(Describe(runs), Describe(c.runs)) << c.markup;
    }
}

TEST(DecodeChatMarkup, ChannelTextsWithTheDecimalSymbolOrAFullStop) {
    const struct {
        std::string markup;
        char symbol;
        TColor color;  // nothing read: -1
    } cases[] = {
        {"[charname:a;0,5 0 0,75]", ',', RGB(128, 0, 191)},
        {"[charname:a;0.5 0 0.75]", ',', RGB(128, 0, 191)},
        {"[charname:a;0,5 0.5 0]", ',', RGB(128, 128, 0)},
        {"[charname:a;0,5 0 0]", '.', -1},
        {"[charname:a;0,5 0 0]", ',', clMaroon},
        // A symbol that would read as part of the tag is taken as a full stop.
        {"[charname:a;0.5 0 0]", ' ', clMaroon},
        {"[charname:a;0.5 0 0]", ';', clMaroon},
        {"[charname:a;0.5 0 0]", '5', clMaroon},
    };
    for (const auto& c : cases) {
        const auto runs = DecodeChatMarkup(c.markup, c.symbol);
        if (c.color == -1) {
            EXPECT_FALSE(runs) << c.markup;
        } else {
            ASSERT_TRUE(runs) << c.markup;
            EXPECT_EQ(Describe(runs), Describe(Runs{{"a", c.color}}))
                << c.markup << " " << c.symbol;
        }
    }
}

TEST(DecodeChatMarkup, OtherWritersFractionsAreRoundedToHundredths) {
    const struct {
        const char* part;
        int percent;  // of the red channel; -1: not markup
    } cases[] = {
        {"0.50", 50},  {"0.502", 50},  {"0.5019607843", 50},
        {"0.505", 51}, {"0.995", 100}, {"0.9949", 99},
        {"0.0", 0},    {"0.00", 0},    {"1.0", 100},
        {"1.00", 100}, {"0.004", 0},   {"0.005", 1},
        {"1.01", -1},  {"2", -1},      {"0.", -1},
        {".5", -1},    {"-0.5", -1},   {"0.5e1", -1},
        {"00.5", -1},  {"+1", -1},     {"0.50000000000000", -1},  // longer than any writer's
        {"", -1},
    };
    for (const auto& c : cases) {
        const std::string markup = std::string("[charname:a;") + c.part + " 0 0]";
        const auto runs = DecodeChatMarkup(markup, '.');
        if (c.percent < 0) {
            EXPECT_FALSE(runs) << markup;
        } else {
            ASSERT_TRUE(runs) << markup;
            EXPECT_EQ((*runs)[0].color, GridColor(c.percent, 0, 0)) << markup;
        }
    }
}

TEST(DecodeChatMarkup, NotMarkup) {
    const char* const cases[] = {
        "",
        "hello",
        "[charname:;1 0 0]",                    // no text
        " [charname:a;1 0 0]",                  // something before
        "[charname:a;1 0 0] ",                  // something after
        "[charname:a;1 0 0]\n",                 // a line break after
        "[charname:a;1 0 0][charname:b;0 0 0",  // an open tag
        "[charname:a;1 0]",                     // two channels
        "[charname:a;1 0 0 0]",                 // four channels
        "[charname:a;1  0 0]",                  // two blanks
        "[charname:a 1 0 0]",                   // no ;
        "[Charname:a;1 0 0]",                   // the opening is exact
        "[charname a;1 0 0]",
        "charname:a;1 0 0]",
        "[charname:a;1 0 0]]",
        "[charname:a;1 0 0;]",
    };
    for (const char* markup : cases) {
        EXPECT_EQ(Describe(DecodeChatMarkup(markup, '.')), "not markup") << markup;
    }
}

TEST(DecodeChatMarkup, AmbiguousMarkupReadsAsTagsThatGiveItBack) {
    // Each of these can be read in more than one way; any reading whose tags give the markup
    // back is right, and the earliest closing that lets the rest read is the one taken.
    const struct {
        std::string markup;
        Runs runs;
    } cases[] = {
        {"[charname:x;1 0 0][charname:y;0 0 0]", {{"x", clRed}, {"y", clBlack}}},
        // The first closing would leave "x]" after it, which does not read.
        {"[charname:a;1 0 0]x];0 0 0]", {{"a;1 0 0]x]", clBlack}}},
        // Bytes between two tags are the text of one tag around them.
        {"[charname:a;1 0 0]x[charname:b;0 0 0]", {{"a;1 0 0]x[charname:b", clBlack}}},
        {"[charname:a;1 0 0][charname:;0 0 0]", {{"a;1 0 0][charname:", clBlack}}},
        {"[charname:[charname:a;1 0 0];0 0 0]", {{"[charname:a;1 0 0]", clBlack}}},
        // A tag before another ends with a whole character: here the lead byte B0 and the ";"
        // after it are one character, so no tag ends at that ";".
        {"[charname:\xB0;1 0 0][charname:y;0 0 0]", {{"\xB0;1 0 0][charname:y", clBlack}}},
        {"[charname:\xB0\xB0;1 0 0][charname:y;0 0 0]", {{"\xB0\xB0", clRed}, {"y", clBlack}}},
        {"[charname:\xB0\xA1\xB0;1 0 0][charname:y;0 0 0]",
         {{"\xB0\xA1\xB0;1 0 0][charname:y", clBlack}}},
        // The last tag may end with a lone lead byte, as the encoder writes one at the end of
        // its text.
        {"[charname:a\xB0;1 0 0]", {{"a\xB0", clRed}}},
        // A reading with the channel texts as the encoder writes them comes first; under a
        // decimal comma a full stop is not written.
        {"[charname:a;0.50 0 0][charname:b;0 0 0]", {{"a;0.50 0 0][charname:b", clBlack}}},
    };
    for (const auto& c : cases) {
        const auto runs = DecodeChatMarkup(c.markup, '.');
        ASSERT_TRUE(runs) << c.markup;
        EXPECT_EQ(Describe(runs), Describe(c.runs)) << c.markup;
        EXPECT_EQ(TagsOf(*runs), c.markup);
    }
    const std::string comma = "[charname:a;0.5 0 0][charname:b;0,5 0 0]";
    const auto runs = DecodeChatMarkup(comma, ',');
    EXPECT_EQ(Describe(runs), Describe(Runs{{"a;0.5 0 0][charname:b", clMaroon}}));
    EXPECT_EQ(TagsOf(*runs, ','), comma);
}

TEST(DecodeChatMarkup, AFractionOnlyOtherWritersUseStillReads) {
    const auto runs = DecodeChatMarkup("[charname:a;0.50 0 0][charname:b;1.0 0 0]", '.');
    EXPECT_EQ(Describe(runs), Describe(Runs{{"a", clMaroon}, {"b", clRed}}));
}

TEST(DecodeChatMarkup, ManyTagsReadInLinearTime) {
    // One tag per character, as other writers do, for a long clipboard text.
    std::string markup;
    for (int i = 0; i < 100000; ++i) {
        markup += "[charname:a;1 0 0]";
    }
    const auto runs = DecodeChatMarkup(markup, '.');
    ASSERT_TRUE(runs);
    EXPECT_EQ(runs->size(), 100000u);
}

}  // namespace
