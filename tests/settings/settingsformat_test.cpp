// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsformat.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "markup/chatmarkup.h"
#include "tests/support/cp949text.h"

namespace {

using settings::KeptLine;
using settings::ParsedSettings;
using settings::ParseSettings;
using settings::Preset;
using settings::SettingsContent;

// Markup of every awkward kind: a byte that is no character, a lone lead byte, a lead byte
// before a byte that cannot trail it, a backslash, line breaks, blanks at the ends.
const std::vector<std::string> kAwkwardMarkup = {
    "[charname:" + kHangul + ";1 0 0]",
    "[charname:a\\b;0.5 0.25 0]",
    "[charname:a\r\nb;1 1 1]",
    " [charname:x;0 0 0] ",
    "\t",
    "\x80\xFF",
    "[charname:\xB0;1 0 0]",  // a lone lead byte
    "\xB0"
    " ",  // a lead byte before a blank
    std::string("\0x\0", 3),
    "\\x41",
    "#;=[end]",
    "\xB0\xA1\xB0",  // a lead byte at the end after a character
};

// Content meant to survive a round trip. The presets cover steps of 0, 1 and the maximum and a
// name with "=" and brackets in it, which the reader must not take for a key or a section. Names
// are UTF-8, while the markup is raw CP949 bytes.
SettingsContent AwkwardContent() {
    SettingsContent content;
    content.presets = {{"무지개", {clRed, clYellow, clLime, clAqua, clBlue, clFuchsia}, 0},
                       {"둘", {RGB(1, 2, 3), RGB(0xAB, 0xCD, 0xEF)}, 1},
                       {"a=b [c]", std::vector<TColor>(8, clWhite), settings::kMaxPresetSteps}};
    for (std::size_t i = 0; i < kAwkwardMarkup.size(); ++i) {
        // The index makes each name different. Two lines under one name would be read back as one
        // line and a problem.
        content.keptLines.push_back({"줄 " + std::to_string(i), kAwkwardMarkup[i]});
    }
    return content;
}

TEST(SettingsFormat, WritesTheTextItDocuments) {
    SettingsContent content;
    content.presets = {{"노을", {RGB(0xF8, 0x36, 0x00), RGB(0xF9, 0xD4, 0x23)}, 0},
                       {"셋", {clRed, clLime, clBlue}, 12}};
    content.keptLines = {{"인사", "[charname:" + kHangul + "\\;1 0.5 0]"}};
    const std::string text = settings::FormatSettings(content);
    EXPECT_TRUE(text.starts_with("chatcolor-settings 1\n#"));
    // The text up to the first blank line is the header with its comment. Adding 1 to the position
    // skips one of the two line breaks and keeps the other, so the entries begin with
    // "\n[preset]". Steps of 0 are written as "most", 12 as "12", and the single backslash in the
    // markup is doubled.
    const std::string entries = text.substr(text.find("\n\n") + 1);
    EXPECT_EQ(entries,
              "\n[preset]\nname=노을\nstops=#F83600 #F9D423\nsteps=most\n"
              "\n[preset]\nname=셋\nstops=#FF0000 #00FF00 #0000FF\nsteps=12\n"
              "\n[line]\nname=인사\nmarkup=[charname:가\\\\;1 0.5 0]\n"
              "\n[end]\n");
}

TEST(SettingsFormat, ReadsBackWhatItWrites) {
    const SettingsContent content = AwkwardContent();
    const std::string text = settings::FormatSettings(content);
    const ParsedSettings parsed = ParseSettings(text);
    // The message is built just when the expectation fails, and then there is a problem to take
    // from the front; with an empty list front() must not be called.
    EXPECT_FALSE(parsed.Damaged())
        << parsed.problems.front().line << ": " << parsed.problems.front().what;
    EXPECT_EQ(parsed.content, content);
    // Writing what was read gives the same text again, so a file does not change by being loaded
    // and saved without a change to its entries.
    EXPECT_EQ(settings::FormatSettings(parsed.content), text);
    EXPECT_EQ(ParseSettings(settings::FormatSettings({})).content, SettingsContent{});
    EXPECT_FALSE(ParseSettings(settings::FormatSettings({})).Damaged());
}

TEST(SettingsFormat, MarkupIsItsCharactersWithEscapesForAnyOtherByte) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"[charname:" + kHangul + ";1 0 0]", "[charname:가;1 0 0]"},
        {"a\\b", "a\\\\b"},
        {"a\r\nb", "a\\x0D\\x0Ab"},
        {" x ", "\\x20x\\x20"},
        {" ", "\\x20"},
        {"\x7F", "\\x7F"},
        {"\x80"
         "a",
         "\\x80a"},
        {"\xB0", "\\xB0"},
        {"\xB0"
         " ",
         "\\xB0\\x20"},
        {kHangul + "\xB0", "가\\xB0"},
        {"\xFF" + kHangul, "\\xFF가"},
    };
    // Both directions are checked on the same row. A blank is escaped at the ends, where the
    // reader would trim it, and stays plain in the middle, as in "1 0 0". A lead byte is a
    // character just with a fitting trail byte: 0xB0 before a blank becomes "\xB0", and the blank,
    // now at the end, "\x20".
    for (const auto& c : cases) {
        EXPECT_EQ(settings::EscapedMarkup(c.bytes), c.text);
        EXPECT_EQ(settings::UnescapedMarkup(c.text), c.bytes) << c.text;
    }
    // Refused are a backslash with nothing after it, an unknown letter, one hex digit instead of
    // two, a digit that is not hex, a capital X, and a character that CP949 does not have.
    for (const char* bad : {"\\", "a\\q", "\\x4", "\\x4G", "\\X41", "😀"}) {
        EXPECT_EQ(settings::UnescapedMarkup(bad), std::nullopt) << bad;
    }
    // The reader takes more than the writer produces: escapes of bytes that need none, and hex
    // digits in lower case.
    EXPECT_EQ(settings::UnescapedMarkup("\\x41\\x4a"), "AJ");
}

// What an editor or a person may add without damage: a byte order mark, comments and blank lines
// before the header, blanks and tabs around keys and values, CRLF and LF mixed, hex digits in
// either case, keys in another order, and a comment after the end mark. Steps of 0 read the same
// as "most".
TEST(SettingsFormat, ReadsHandWrittenFiles) {
    const std::string text =
        "\xEF\xBB\xBF"
        "; written by hand\r\n"
        "\r\n"
        "  chatcolor-settings 1  \r\n"
        "[preset]\r\n"
        "  name =  손  \r\n"
        "\tstops\t=\t#ff0000   #00Ff00\t\r\n"
        "# a comment inside an entry\r\n"
        "steps = 0\r\n"
        "[line]\n"
        "markup=[charname:x;1 0 0]\n"
        "name=나중\n"
        "[end]\n"
        "\n"
        "# after the end\n";
    const ParsedSettings parsed = ParseSettings(text);
    EXPECT_FALSE(parsed.Damaged())
        << parsed.problems.front().line << ": " << parsed.problems.front().what;
    EXPECT_EQ(parsed.content.presets, (std::vector<Preset>{{"손", {clRed, clLime}, 0}}));
    EXPECT_EQ(parsed.content.keptLines, (std::vector<KeptLine>{{"나중", "[charname:x;1 0 0]"}}));
}

// Presets come first and kept lines after them, whatever their order in the file. The prefix "line
// " keeps a kept line apart from a preset of the same name.
std::vector<std::string> PresetNames(const ParsedSettings& parsed) {
    std::vector<std::string> names;
    for (const Preset& preset : parsed.content.presets) {
        names.push_back(preset.name);
    }
    for (const KeptLine& line : parsed.content.keptLines) {
        names.push_back("line " + line.name);
    }
    return names;
}

std::vector<int> ProblemLines(const ParsedSettings& parsed) {
    std::vector<int> lines;
    for (const settings::FileProblem& problem : parsed.problems) {
        lines.push_back(problem.line);
    }
    return lines;
}

// An entry is taken whole or not at all. A value that cannot be read is noted at its own line; a
// missing key, an empty name, a wrong number of stops or a name already used is noted at the
// section's line. An unknown key is noted, yet its entry stays. Names are told apart within a
// kind, so a preset and a line may share one.
TEST(SettingsFormat, TakesTheEntriesThatReadAndNotesTheRest) {
    const std::string head = "chatcolor-settings 1\n";
    const std::string good = "[preset]\nname=좋음\nstops=#FF0000 #0000FF\nsteps=most\n";
    const std::string end = "[end]\n";
    // Two rows need care. "[end]" without a line break counts as cut short, so it gives 6 for that
    // line and 0 for the missing end. A kept line cut inside its markup gives 8 for the cut line,
    // 6 for the entry that is not complete, and 0 for the end.
    const struct {
        std::string text;
        std::vector<std::string> read;
        std::vector<int> problems;
    } cases[] = {
        {"", {}, {}},
        {"\xEF\xBB\xBF", {}, {}},
        {"chatcolor-settings 0\n" + good + end, {}, {1}},
        {"chatcolor-settings 2\n" + good + end, {"좋음"}, {}},
        {"# only a comment\n", {}, {0}},
        {good + end, {}, {1}},
        {head + good, {"좋음"}, {0}},
        {head + good + "[end]", {"좋음"}, {6, 0}},
        {head + good + "[line]\nname=잘림\nmarkup=[charname:", {"좋음"}, {8, 6, 0}},
        {head + "[preset]\nname=a\nstops=#FF0000 #0000FF\n" + good + end, {"좋음"}, {2}},
        {head + "[preset]\nname=a\nstops=#FF0000 #0000F\nsteps=1\n" + good + end, {"좋음"}, {4}},
        {head + "[preset]\nname=a\nstops=#FF0000\nsteps=1\n" + good + end, {"좋음"}, {2}},
        {head + "[preset]\nname=a\nstops=#FF0000 #FF0000\nsteps=-1\n" + good + end, {"좋음"}, {5}},
        {head + "[preset]\nname= \nstops=#FF0000 #FF0000\nsteps=1\n" + good + end, {"좋음"}, {2}},
        {head + good + good + end, {"좋음"}, {6}},
        {head + "[preset]\nname=a\nname=b\nstops=#FF0000 #0000FF\nsteps=1\n" + good + end,
         {"좋음"},
         {4}},
        {head + "[preset]\nname=a\ncolour=red\nstops=#FF0000 #0000FF\nsteps=1\n" + end, {"a"}, {4}},
        {head + "name=a\n" + good + end, {"좋음"}, {2}},
        {head + "[font]\nname=a\n" + good + end, {"좋음"}, {2}},
        {head + "just words\n" + good + end, {"좋음"}, {2}},
        {head + "# \xB0\xA1\n" + good + end, {"좋음"}, {2}},
        {head + good + end + "[line]\n", {"좋음"}, {7}},
        {head + "[line]\nname=x\nmarkup=\\q\n" + good + end, {"좋음"}, {4}},
        {head + "[line]\nname=x\nmarkup=\n" + good + end, {"좋음"}, {2}},
        {head + "[line]\nname=x\nmarkup=a\n[line]\nname=x\nmarkup=b\n" + end, {"line x"}, {5}},
        {head + "[line]\nname=x\nmarkup=a\n" + good + "[line]\nname=좋음\nmarkup=b\n" + end,
         {"좋음", "line x", "line 좋음"},
         {}},
    };
    for (const auto& c : cases) {
        const ParsedSettings parsed = ParseSettings(c.text);
        EXPECT_EQ(PresetNames(parsed), c.read) << c.text;
        EXPECT_EQ(ProblemLines(parsed), c.problems) << c.text;
    }
}

TEST(SettingsFormat, ReadsWhatItKnowsOfANewerFormatAndNoMore) {
    const std::string entries =
        "[preset]\nname=a\nstops=#FF0000 #0000FF\nsteps=most\nblend=smooth\n"
        "[gradient]\nname=g\nshape=ring\n"
        "[preset]\nname=b\nstops=#FF0000\nsteps=most\n"
        "[line]\nname=c\nmarkup=[charname:x;1 0 0]\nfont=big\n"
        "[end]\n";
    // The number with thirty digits does not fit 64 bits. It has to count as newer all the same,
    // not wrap round or be refused as malformed.
    for (const char* format : {"chatcolor-settings 2", "chatcolor-settings 10",
                               "chatcolor-settings 123456789012345678901234567890"}) {
        const ParsedSettings parsed = ParseSettings(std::string(format) + "\n" + entries);
        EXPECT_TRUE(parsed.newerFormat) << format;
        EXPECT_EQ(PresetNames(parsed), (std::vector<std::string>{"a", "line c"})) << format;
        // Unknown sections and keys are what a later version adds; a preset this version
        // cannot hold is noted as in a file of its own format.
        EXPECT_EQ(ProblemLines(parsed), std::vector<int>{10}) << format;
    }
    // A version counts as newer just when it is a plain whole number above the reader's own.
    // Signs, fractions, trailing letters, a second number or a missing blank do not make one, even
    // where a 2 is in sight.
    for (const char* format :
         {"chatcolor-settings 1", "chatcolor-settings 0", "chatcolor-settings 01",
          "chatcolor-settings 1.5", "chatcolor-settings -2", "chatcolor-settings 2x",
          "chatcolor-settings", "chatcolor-settings2", "chatcolor-settings 1 2"}) {
        const ParsedSettings parsed = ParseSettings(std::string(format) + "\n" + entries);
        EXPECT_FALSE(parsed.newerFormat) << format;
    }
    EXPECT_FALSE(ParseSettings(settings::FormatSettings({})).newerFormat);
}

TEST(SettingsFormat, AKeptLineLongerThanAFullFieldsCopyIsDamage) {
    const std::string longest(settings::kMaxKeptLineMarkupBytes, 'a');
    // Every byte escaped, the longest text the longest markup can take.
    const std::string escaped(settings::kMaxKeptLineMarkupBytes, '\x01');
    const std::string tooLong = longest + "a";
    const std::string text =
        "chatcolor-settings 1\n"
        "[line]\nname=a\nmarkup=" +
        longest + "\n[line]\nname=b\nmarkup=" + settings::EscapedMarkup(escaped) +
        "\n[line]\nname=c\nmarkup=" + tooLong +
        "\n[line]\nname=d\nmarkup=" + std::string(10 << 20, 'a') +
        "\n[line]\nname=e\nmarkup=x\n[end]\n";
    const ParsedSettings parsed = ParseSettings(text);
    EXPECT_EQ(PresetNames(parsed), (std::vector<std::string>{"line a", "line b", "line e"}));
    EXPECT_EQ(ProblemLines(parsed), (std::vector<int>{8, 11}));
    EXPECT_EQ(parsed.content.keptLines[1].markup, escaped);
}

TEST(SettingsFormat, NotesTheFirstProblemsAndCountsTheRest) {
    std::string text = "chatcolor-settings 1\n";
    for (int i = 0; i < 1000; ++i) {
        text += "junk\n";
    }
    text += "[line]\nname=a\nmarkup=x\n[end]\n";
    const ParsedSettings parsed = ParseSettings(text);
    EXPECT_TRUE(parsed.Damaged());
    EXPECT_EQ(parsed.problemCount, 1000u);
    ASSERT_EQ(parsed.problems.size(), settings::kMaxNotedProblems);
    EXPECT_EQ(parsed.problems.front().line, 2);
    EXPECT_EQ(parsed.problems.back().line, 1 + static_cast<int>(settings::kMaxNotedProblems));
    EXPECT_EQ(PresetNames(parsed), std::vector<std::string>{"line a"});
    EXPECT_EQ(ParseSettings(settings::FormatSettings({})).problemCount, 0u);
}

// The second round repeats the names of the first with other values, markup "1" and steps 2, so a
// replaced entry would show. Presets are named downwards, from 19999 to 0, so the order checked is
// that of the file and not of the names. The repeats are 20000 lines and 20000 presets, 40000
// problems in all. A duplicate check that walked the list would need hundreds of millions of
// comparisons here.
TEST(SettingsFormat, OfManyEntriesUnderOneNameTheFirstIsKept) {
    constexpr int kNames = 20000;
    std::string text = "chatcolor-settings 1\n";
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kNames; ++i) {
            text += "[line]\nname=" + std::to_string(i) + "\nmarkup=" + std::to_string(round) +
                    "\n[preset]\nname=" + std::to_string(kNames - 1 - i) +
                    "\nstops=#FF0000 #0000FF\nsteps=" + std::to_string(round + 1) + "\n";
        }
    }
    text += "[end]\n";
    const ParsedSettings parsed = ParseSettings(text);
    ASSERT_EQ(parsed.content.keptLines.size(), static_cast<std::size_t>(kNames));
    ASSERT_EQ(parsed.content.presets.size(), static_cast<std::size_t>(kNames));
    for (int i = 0; i < kNames; ++i) {
        const auto index = static_cast<std::size_t>(i);
        EXPECT_EQ(parsed.content.keptLines[index], (KeptLine{std::to_string(i), "0"}));
        EXPECT_EQ(parsed.content.presets[index].name, std::to_string(kNames - 1 - i));
        EXPECT_EQ(parsed.content.presets[index].steps, 1);
    }
    EXPECT_EQ(parsed.problemCount, static_cast<std::size_t>(2 * kNames));
}

TEST(SettingsFormat, AFileCutShortNeverGivesAnEntryItDidNotHold) {
    const SettingsContent content = AwkwardContent();
    const std::string text = settings::FormatSettings(content);
    // Starts at 1 because an empty text reads without damage. The longest piece lacks nothing but
    // the line break after "[end]", and that is damage too.
    for (std::size_t length = 1; length < text.size(); ++length) {
        const ParsedSettings parsed = ParseSettings(text.substr(0, length));
        ASSERT_TRUE(parsed.Damaged()) << length;
        // What reads is the file's first entries, each whole.
        const auto& presets = parsed.content.presets;
        const auto& lines = parsed.content.keptLines;
        // These must be asserted before the comparisons below: std::equal with three iterators
        // reads as many elements from the second list as the first has, and would run past its end
        // if more had been read than written.
        ASSERT_LE(presets.size(), content.presets.size());
        ASSERT_LE(lines.size(), content.keptLines.size());
        EXPECT_TRUE(std::equal(presets.begin(), presets.end(), content.presets.begin())) << length;
        EXPECT_TRUE(std::equal(lines.begin(), lines.end(), content.keptLines.begin())) << length;
        // The presets are written before the kept lines, so a kept line can be there just when the
        // cut came after the last preset.
        EXPECT_TRUE(lines.empty() || presets.size() == content.presets.size()) << length;
    }
}

TEST(SettingsFormat, RandomBytesReadAsNothing) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Sizes run
    // from 1 to 400, leaving out the empty text, which is not damage.
    std::mt19937 random(22);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<std::size_t>(random() % 400 + 1), '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        const ParsedSettings parsed = ParseSettings(bytes);
        EXPECT_TRUE(parsed.Damaged());
        // Without a header that reads, no entry is taken, whatever the rest of the bytes may look
        // like.
        EXPECT_EQ(parsed.content, SettingsContent{});
    }
}

}  // namespace
