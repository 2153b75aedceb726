// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/chatdecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "markup/channelgrid.h"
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
        // A copy of our own markup gives the same bytes when pasted and copied again.
        ASSERT_TRUE(runs) << c.markup;
        EXPECT_EQ(ChatTagsOf(*runs, kFullStop), c.markup);
    }
    const std::string comma = "[charname:a;0,5 0 0][charname:b;0 0,75 0,01]";
    const auto runs = DecodeChatMarkup(comma, ',');
    EXPECT_EQ(Describe(runs), Describe(Runs{{"a", clMaroon}, {"b", RGB(0, 191, 3)}}));
    ASSERT_TRUE(runs);
    EXPECT_EQ(ChatTagsOf(*runs, ','), comma);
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
        {"0.50", 50},
        {"0.502", 50},
        {"0.5019607843", 50},
        {"0.505", 51},
        {"0.995", 100},
        {"0.9949", 99},
        {"0.0", 0},
        {"0.00", 0},
        {"1.0", 100},
        {"1.00", 100},
        {"0.004", 0},
        {"0.005", 1},
        {"1.01", -1},
        {"2", -1},
        {"0.", -1},
        {".5", -1},
        {"-0.5", -1},
        {"0.5e1", -1},
        {"00.5", -1},
        {"+1", -1},
        {"0.50000000000000", -1},  // longer than any writer's
        {"", -1},
        {"1.", -1},
        {"1.000", 100},
        // "0." and eleven decimals is the longest channel text read.
        {"0.50196078431", 50},
        {"0.501960784311", -1},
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

TEST(DecodeChatMarkup, ATagEndsAtTheFirstColourPartAfterItsText) {
    // As the chat reads markup: each tag from its opening to the first ";" after at least one
    // byte of text that three channel texts and "]" follow, whatever their decimals.
    const struct {
        std::string markup;
        Runs runs;
    } cases[] = {
        // One tag per character, three decimals, as gradient tools write.
        {"[charname:\xB0\xA1;1 0 0][charname:\xB3\xAA;0.875 0 0][charname:\xB4\xD9;0.75 0 0]"
         "[charname:\xB6\xF3;0.625 0 0][charname:\xB8\xB6;0.5 0 0]",
         {{"\xB0\xA1", clRed},
          {"\xB3\xAA", GridColor(88, 0, 0)},
          {"\xB4\xD9", GridColor(75, 0, 0)},
          {"\xB6\xF3", GridColor(63, 0, 0)},
          {"\xB8\xB6", clMaroon}}},
        {"[charname:a;0.501 0 0][charname:b;0.502 0 0][charname:c;0.5 0 0][charname:d;1 0 0]",
         {{"a", clMaroon}, {"b", clMaroon}, {"c", clMaroon}, {"d", clRed}}},
        {"[charname:a;0.50 0 0][charname:b;0 0 0]", {{"a", clMaroon}, {"b", clBlack}}},
        {"[charname:a;0.50 0 0][charname:b;1.0 0 0]", {{"a", clMaroon}, {"b", clRed}}},
        {"[charname:a;1.0 0.125 0][charname:b;0 0 0.5019607843]",
         {{"a", GridColor(100, 13, 0)}, {"b", clNavy}}},
        // ";", "]" and "[charname:" in a text that no colour part follows stay text.
        {"[charname:a;b] [charname:c;0.125 0 0][charname:d;1 0 0]",
         {{"a;b] [charname:c", GridColor(13, 0, 0)}, {"d", clRed}}},
        {"[charname:x];y;0.333 0.333 0.333]", {{"x];y", GridColor(33, 33, 33)}}},
        {"[charname:a;1 0 0 ;0.25 0 0][charname:b;1 1 1]",
         {{"a;1 0 0 ", GridColor(25, 0, 0)}, {"b", clWhite}}},
        // An opening inside a text is text: the tag began at the one before it.
        {"[charname:[charname:a;0.25 0 0][charname:b;1 0 0]",
         {{"[charname:a", GridColor(25, 0, 0)}, {"b", clRed}}},
        // A colour part in a form no writer uses leaves the tag open.
        {"[charname:a;1.5 0 0][charname:b;0.875 0 0]",
         {{"a;1.5 0 0][charname:b", GridColor(88, 0, 0)}}},
        {"[charname:a;0.501960784311 0 0][charname:b;0.875 0 0]",
         {{"a;0.501960784311 0 0][charname:b", GridColor(88, 0, 0)}}},
        // A text holds at least one byte, so a colour part right after the opening is text.
        {"[charname:;1 0 0];0.875 0 0]", {{";1 0 0]", GridColor(88, 0, 0)}}},
        // A tag's text ends with a whole character: here the lead byte B0 and the ";" after it
        // are one character, so no tag ends at that ";".
        {"[charname:\xB0;1 0 0][charname:y;0.875 0 0]",
         {{"\xB0;1 0 0][charname:y", GridColor(88, 0, 0)}}},
        {"[charname:\xB0\xB0;1 0 0][charname:y;0.875 0 0]",
         {{"\xB0\xB0", clRed}, {"y", GridColor(88, 0, 0)}}},
        {"[charname:\xB0\xA1\xB0;1 0 0][charname:y;0.875 0 0]",
         {{"\xB0\xA1\xB0;1 0 0][charname:y", GridColor(88, 0, 0)}}},
        // Only the last tag may end with a lone lead byte, as the encoder writes one at the end
        // of its text.
        {"[charname:a\xB0;0.875 0 0]", {{"a\xB0", GridColor(88, 0, 0)}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(DecodeChatMarkup(c.markup, '.')), Describe(c.runs)) << c.markup;
    }
}

TEST(DecodeChatMarkup, ATagEndsAtTheFirstColourPartUnderADecimalComma) {
    const struct {
        std::string markup;
        Runs runs;
    } cases[] = {
        {"[charname:a;0,875 0 0][charname:b;0,5 0 0]",
         {{"a", GridColor(88, 0, 0)}, {"b", clMaroon}}},
        {"[charname:a;0.5 0 0][charname:b;0,5 0 0]", {{"a", clMaroon}, {"b", clMaroon}}},
        {"[charname:a;0,50 1 0][charname:b,c;0.125 0 1,0]",
         {{"a", GridColor(50, 100, 0)}, {"b,c", GridColor(13, 0, 100)}}},
        // A comma in a text is text.
        {"[charname:0,5;0,5 0 0]", {{"0,5", clMaroon}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(DecodeChatMarkup(c.markup, ',')), Describe(c.runs)) << c.markup;
    }
    // Under a decimal full stop a comma is no decimal symbol.
    EXPECT_EQ(Describe(DecodeChatMarkup("[charname:a;0,875 0 0][charname:b;0.5 0 0]", '.')),
              Describe(Runs{{"a;0,875 0 0][charname:b", clMaroon}}));
}

TEST(DecodeChatMarkup, TextTheChatLeavesOutsideTagsIsNotMarkup) {
    // Each of these would read as one tag whose text holds a colour part, but the chat ends the
    // first tag at that colour part and shows what follows as it stands.
    const char* const cases[] = {
        "[charname:a;1 0 0]x];0 0 0]",         "[charname:a;1 0 0]x[charname:b;0 0 0]",
        "[charname:a;1 0 0][charname:;0 0 0]", "[charname:[charname:a;1 0 0];0 0 0]",
        "[charname:a;0.875 0 0] ;0 0 0]",
    };
    for (const char* markup : cases) {
        EXPECT_EQ(Describe(DecodeChatMarkup(markup, '.')), "not markup") << markup;
    }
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

TEST(WithoutFinalLineBreak, DropsOneLineBreakAtTheEndOnly) {
    const struct {
        std::string_view text;
        std::string_view without;
    } cases[] = {
        {"[charname:a;1 0 0]\n", "[charname:a;1 0 0]"},
        {"[charname:a;1 0 0]", "[charname:a;1 0 0]"},
        {"[charname:a;1 0 0]\n\n", "[charname:a;1 0 0]\n"},
        {"[charname:a\n;1 0 0]", "[charname:a\n;1 0 0]"},
        {"\n", ""},
        {"", ""},
        // Field text holds every line break as "\n".
        {"[charname:a;1 0 0]\r", "[charname:a;1 0 0]\r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutFinalLineBreak(c.text), c.without) << c.text;
    }
    const std::string copied = "[charname:a;1 0 0]\n";
    EXPECT_TRUE(DecodeChatMarkup(WithoutFinalLineBreak(copied), '.'));
}

}  // namespace
