// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/chatmarkup.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "markup/textforms.h"

namespace {

using namespace std::string_literals;

// A colour for each byte position, asked for by (position, length) and recorded in call order.
struct ColoredText {
    std::string text;
    std::vector<TColor> colors;  // one per byte
    std::vector<std::pair<int, int>> calls;

    TColor operator()(int position, int length) {
        calls.emplace_back(position, length);
        return colors.at(static_cast<std::size_t>(position - 1));
    }
    std::string Encode(int bound) { return EncodeChatMarkup(text, bound, *this); }
    std::string Encode() { return Encode(static_cast<int>(text.size())); }
    std::string EncodeWith(char separator) {
        return EncodeChatMarkup(text, static_cast<int>(text.size()), *this, separator);
    }
};

ColoredText Paint(std::string text, std::vector<std::pair<std::size_t, TColor>> runs) {
    ColoredText colored{std::move(text), {}, {}};
    for (const auto& [length, color] : runs) {
        colored.colors.insert(colored.colors.end(), length, color);
    }
    colored.colors.resize(colored.text.size(), clBlack);
    return colored;
}

TEST(MakeChatTag, ColourPartsOfTheStandardColours) {
    const struct {
        TColor color;
        const char* part;
    } cases[] = {
        {clBlack, "0 0 0"},     {clMaroon, "0.5 0 0"},      {clGreen, "0 0.5 0"},
        {clOlive, "0.5 0.5 0"}, {clNavy, "0 0 0.5"},        {clPurple, "0.5 0 0.5"},
        {clTeal, "0 0.5 0.5"},  {clGray, "0.5 0.5 0.5"},    {clSilver, "0.75 0.75 0.75"},
        {clRed, "1 0 0"},       {clLime, "0 1 0"},          {clYellow, "1 1 0"},
        {clBlue, "0 0 1"},      {clFuchsia, "1 0 1"},       {clAqua, "0 1 1"},
        {clWhite, "1 1 1"},     {clWindowText, "0.03 0 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeChatTag("x", c.color), "[charname:x;"s + c.part + "]") << std::hex << c.color;
    }
}

TEST(MakeChatTag, UsesTheDecimalSeparator) {
    EXPECT_EQ(MakeChatTag("a", clSilver, ','), "[charname:a;0,75 0,75 0,75]");
}

TEST(EncodeChatMarkup, WorkedExamples) {
    const struct {
        ColoredText colored;
        std::string markup;
    } cases[] = {
        {Paint("abcd", {{2, clBlack}, {2, clRed}}), "[charname:ab;0 0 0][charname:cd;1 0 0]"},
        {Paint("hello", {{5, clWhite}}), "[charname:hello;1 1 1]"},
        {Paint("abcd", {{2, clRed}, {1, clLime}, {1, clRed}}),
         "[charname:ab;1 0 0][charname:c;0 1 0][charname:d;1 0 0]"},
        {Paint("a b", {{1, clRed}, {1, clBlack}, {1, clRed}}),
         "[charname:a;1 0 0][charname: ;0 0 0][charname:b;1 0 0]"},
        {Paint("a;b]", {{4, clTeal}}), "[charname:a;b];0 0.5 0.5]"},
        {Paint("\xBE\xC8\xB3\xE7!", {{4, clNavy}, {1, clSilver}}),
         "[charname:\xBE\xC8\xB3\xE7;0 0 0.5][charname:!;0.75 0.75 0.75]"},
        // Whole 32-bit equality: same channel texts, still two tags.
        {Paint("ab", {{1, clWindowText}, {1, 0x000008}}),
         "[charname:a;0.03 0 0][charname:b;0.03 0 0]"},
        {Paint("ab", {{1, 0x000000}, {1, 0x000001}}), "[charname:a;0 0 0][charname:b;0 0 0]"},
        {Paint("x", {{1, clLime}}), "[charname:x;0 1 0]"},
    };
    for (auto c : cases) {
        EXPECT_EQ(c.colored.Encode(), c.markup) << c.colored.text;
    }
}

TEST(EncodeChatMarkup, EveryTagCarriesTheDecimalSeparatorItIsGiven) {
    // Tags that end inside the walk, after a block of plain ASCII, and at its end.
    const std::string line = "ab" + std::string(40, 'x') + "\xBE\xC8";
    const std::string xs(40, 'x');
    const struct {
        char separator;
        std::string markup;
    } cases[] = {
        {',',
         "[charname:ab;0,75 0,75 0,75][charname:" + xs + ";0 0,03 0,5][charname:\xBE\xC8;0,5 0 1]"},
        {'.',
         "[charname:ab;0.75 0.75 0.75][charname:" + xs + ";0 0.03 0.5][charname:\xBE\xC8;0.5 0 1]"},
        {'\'',
         "[charname:ab;0'75 0'75 0'75][charname:" + xs + ";0 0'03 0'5][charname:\xBE\xC8;0'5 0 1]"},
    };
    for (const auto& c : cases) {
        ColoredText colored =
            Paint(line, {{2, clSilver}, {40, RGB(0, 8, 128)}, {2, RGB(128, 0, 255)}});
        EXPECT_EQ(colored.EncodeWith(c.separator), c.markup) << c.separator;
    }
}

TEST(EncodeChatMarkup, AsksOnceMoreThanThereAreCellsAlwaysInTextOrder) {
    ColoredText colored = Paint(
        "\xBE\xC8"
        "a\xB3\xE7",
        {{5, clBlack}});
    colored.Encode();
    const std::vector<std::pair<int, int>> expected{{1, 2}, {1, 2}, {3, 1}, {4, 2}};
    EXPECT_EQ(colored.calls, expected);
}

TEST(EncodeChatMarkup, TheBoundEndsTheWalk) {
    // A field's one line comes with its CR LF, which lies beyond the bound.
    ColoredText line = Paint("ab\r\n", {{4, clRed}});
    EXPECT_EQ(line.Encode(2), "[charname:ab;1 0 0]");

    // Line breaks inside the bound are cells like any other.
    ColoredText twoLines = Paint("ab\r\ncd\r\n", {{8, clRed}});
    EXPECT_EQ(twoLines.Encode(6), "[charname:ab\r\ncd;1 0 0]");

    // Only the seed query is made when the bound is below 1.
    for (int bound : {0, -1, -1000}) {
        ColoredText colored = Paint(
            "\xBE\xC8"
            "a",
            {{3, clRed}});
        EXPECT_EQ(colored.Encode(bound), "");
        EXPECT_EQ(colored.calls, (std::vector<std::pair<int, int>>{{1, 2}}));
    }

    // A bound past the end of the text stops at the text's end.
    ColoredText shortText = Paint("ab", {{2, clRed}});
    EXPECT_EQ(shortText.Encode(100), "[charname:ab;1 0 0]");
    EXPECT_EQ(shortText.calls.size(), 3u);
}

TEST(EncodeChatMarkup, LeadByteAtTheBoundTakesTheByteAfterIt) {
    ColoredText colored = Paint("a\xBE\xC8\r\n", {{5, clRed}});
    EXPECT_EQ(colored.Encode(2), "[charname:a\xBE\xC8;1 0 0]");
    EXPECT_EQ(colored.calls.back(), std::make_pair(2, 2));
}

TEST(EncodeChatMarkup, LoneLeadByteAtTheEndOfTheTextIsOneCell) {
    ColoredText colored = Paint("a\xBE", {{2, clRed}});
    EXPECT_EQ(colored.Encode(2), "[charname:a\xBE;1 0 0]");
    EXPECT_EQ(colored.calls.back(), std::make_pair(2, 1));

    ColoredText alone = Paint("\xBE", {{1, clRed}});
    EXPECT_EQ(alone.Encode(5), "[charname:\xBE;1 0 0]");
    EXPECT_EQ(alone.calls, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}}));
}

TEST(EncodeChatMarkup, TrailBytesAreNeverTestedAsLeadBytes) {
    // The trail byte of 각 (B0 A2) is not a lead byte, but C7 as a trail of 낯 (B3 C7) is.
    ColoredText colored = Paint(
        "\xB3\xC7"
        "a",
        {{2, clRed}, {1, clBlue}});
    EXPECT_EQ(colored.Encode(), "[charname:\xB3\xC7;1 0 0][charname:a;0 0 1]");
}

TEST(EncodeChatMarkup, LongLinesChangeColourAnywhere) {
    // Long plain-ASCII stretches, with colour changes inside them, at their edges and next to
    // two-byte characters.
    const std::string line = std::string(40, 'a') + "\xBE\xC8" + std::string(33, 'b');
    const struct {
        std::size_t changeAt;  // first byte of the red run
        std::size_t redLength;
    } cases[] = {{0, 1},  {31, 1}, {32, 1}, {5, 30}, {31, 2},
                 {39, 3}, {40, 2}, {42, 1}, {74, 1}, {1, 73}};
    for (const auto& c : cases) {
        ColoredText colored = Paint(line, {{c.changeAt, clBlack}, {c.redLength, clRed}});
        std::string expected;
        if (c.changeAt > 0) {
            expected += MakeChatTag(line.substr(0, c.changeAt), clBlack);
        }
        expected += MakeChatTag(line.substr(c.changeAt, c.redLength), clRed);
        if (c.changeAt + c.redLength < line.size()) {
            expected += MakeChatTag(line.substr(c.changeAt + c.redLength), clBlack);
        }
        EXPECT_EQ(colored.Encode(), expected) << c.changeAt << "+" << c.redLength;
        std::vector<std::pair<int, int>> expectedCalls{{1, 1}};
        for (int p = 1; p <= 40; ++p) {
            expectedCalls.emplace_back(p, 1);
        }
        expectedCalls.emplace_back(41, 2);
        for (int p = 43; p <= 75; ++p) {
            expectedCalls.emplace_back(p, 1);
        }
        EXPECT_EQ(colored.calls, expectedCalls) << c.changeAt << "+" << c.redLength;
    }
}

TEST(EncodeChatMarkup, LongLinesCompareWholeColours) {
    // Colours that differ in their top byte alone, inside stretches long enough to be taken a
    // block at a time: same channel texts, still a tag of their own.
    const std::string line(70, 'a');
    const struct {
        TColor run;
        TColor cell;
    } pairs[] = {{clWindowText, 0x000008}, {0x000008, clWindowText}, {clBlack, 0x01000000}};
    for (const auto& [run, cell] : pairs) {
        for (const std::size_t at : {std::size_t{5}, std::size_t{40}}) {
            ColoredText colored = Paint(line, {{at, run}, {1, cell}, {line.size(), run}});
            const std::string expected = MakeChatTag(line.substr(0, at), run) +
                                         MakeChatTag(line.substr(at, 1), cell) +
                                         MakeChatTag(line.substr(at + 1), run);
            EXPECT_EQ(colored.Encode(), expected) << std::hex << run << " " << cell << " " << at;
        }
    }
}

TEST(EncodeChatMarkup, AnExceptionFromTheQueryEndsTheWalk) {
    int calls = 0;
    auto failing = [&calls](int, int) -> TColor {
        if (++calls == 3) {
            throw std::runtime_error("Cannot focus a disabled or invisible window");
        }
        return clBlack;
    };
    EXPECT_THROW(EncodeChatMarkup("abc", 3, failing), std::runtime_error);
    EXPECT_EQ(calls, 3);
}

}  // namespace
