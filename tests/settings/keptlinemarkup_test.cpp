// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/keptlinemarkup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "markup/channelgrid.h"
#include "markup/chatdecoder.h"
#include "tests/support/cp949text.h"

namespace {

using settings::ReadKeptLine;

// The runs as text and colour, for comparing.
std::vector<std::pair<std::string, TColor>> Parts(const std::vector<ChatRun>& runs) {
    std::vector<std::pair<std::string, TColor>> parts;
    for (const ChatRun& run : runs) {
        parts.emplace_back(run.text, run.color);
    }
    return parts;
}

TEST(KeptLineMarkup, ALineReadsAsItWasKeptWhateverTodaysDecimalSymbol) {
    const std::vector<ChatRun> kept{
        {"ab", GridColor(50, 0, 0)}, {kHangul, GridColor(0, 25, 100)}, {"c", clLime}};
    for (const char keptWith : {'.', ','}) {
        const std::string markup = ChatTagsOf(kept, keptWith);
        for (const char today : {'.', ','}) {
            const auto runs = ReadKeptLine({"line", markup}, today);
            ASSERT_TRUE(runs) << markup << " today " << today;
            EXPECT_EQ(Parts(*runs), Parts(kept)) << markup << " today " << today;
        }
    }
}

TEST(KeptLineMarkup, OfTheReadingsThatGiveBackTheBytesTheOneWithTheMostTagsWins) {
    // Under a full stop the comma's first colour part reads as text of one tag, and that reading
    // gives back the bytes too.
    const std::string markup = "[charname:ab;0,5 0 0][charname:c;0 1 0]";
    const auto underFullStop = DecodeChatMarkup(markup, '.');
    ASSERT_TRUE(underFullStop);
    ASSERT_EQ(underFullStop->size(), 1u);
    ASSERT_EQ(ChatTagsOf(*underFullStop, '.'), markup);

    const auto runs = ReadKeptLine({"comma", markup}, '.');
    ASSERT_TRUE(runs);
    EXPECT_EQ(Parts(*runs), Parts({{"ab", GridColor(50, 0, 0)}, {"c", clLime}}));
}

TEST(KeptLineMarkup, MarkupOurCopyDidNotWriteReadsAsTodaysSymbolReadsIt) {
    // Three decimals: no symbol's copy writes it, each reading differs from the bytes.
    const std::string markup = "[charname:a;1.000 0 0][charname:b;0 0,500 1]";
    const auto runs = ReadKeptLine({"hand", markup}, ',');
    ASSERT_TRUE(runs);
    EXPECT_EQ(Parts(*runs), Parts(*DecodeChatMarkup(markup, ',')));
    EXPECT_EQ(Parts(*runs), Parts({{"a", clRed}, {"b", GridColor(0, 50, 100)}}));
    // Under a full stop the comma is no separator and the second tag does not read: the comma's
    // reading stands.
    ASSERT_EQ(DecodeChatMarkup(markup, '.'), std::nullopt);
    const auto underFullStop = ReadKeptLine({"hand", markup}, '.');
    ASSERT_TRUE(underFullStop);
    EXPECT_EQ(Parts(*underFullStop), Parts(*runs));
}

TEST(KeptLineMarkup, MarkupThatDoesNotReadIsNothing) {
    for (const std::string markup : {"[charname:x;9 9 9]", "plain text", "[charname:x;1 0 0] "}) {
        EXPECT_EQ(ReadKeptLine({"bad", markup}, '.'), std::nullopt) << markup;
        EXPECT_EQ(ReadKeptLine({"bad", markup}, ','), std::nullopt) << markup;
    }
}

}  // namespace
