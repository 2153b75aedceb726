// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/entries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "markup/chatmarkup.h"
#include "markup/colorlist.h"
#include "markup/colorstops.h"
#include "settings/builtinpresets.h"

namespace {

using settings::EntryFault;

// Checks which names, gradient presets and kept lines of markup the settings accept, and that the
// built-in presets keep the same rules. Input is first normalized, which trims names and makes
// colours plain, and is then judged by a fault function that answers with one EntryFault, None
// meaning acceptable. The tables pair inputs with the expected fault, often on both sides of a
// limit, such as names of 64 and 65 characters. Later tests tie the markup limit to what the
// encoder writes, and the rainbow preset to the standard colour list.
TEST(Names, AreTrimmedOfBlanksAndHoldPrintableTextOnly) {
    const struct {
        std::string name;
        std::string trimmed;
        EntryFault fault;  // of the trimmed name
    } cases[] = {
        {"무지개", "무지개", EntryFault::None},
        {"  노을\t", "노을", EntryFault::None},
        {"\xE3\x80\x80바다\xC2\xA0", "바다", EntryFault::None},  // ideographic, no-break space
        {"두 단어", "두 단어", EntryFault::None},
        {"a=b [c] #d ;e", "a=b [c] #d ;e", EntryFault::None},
        {"", "", EntryFault::EmptyName},
        {" \t\xE3\x80\x80 ", "", EntryFault::EmptyName},
        {"줄\n바꿈", "줄\n바꿈", EntryFault::NameNotText},
        {"탭\t안", "탭\t안", EntryFault::NameNotText},
        {"\x7F", "\x7F", EntryFault::NameNotText},
        {"\xC2\x85x", "x", EntryFault::None},                       // NEL is a blank
        {"x\xC2\x80y", "x\xC2\x80y", EntryFault::NameNotText},      // a C1 control inside
        {"\xB0\xA1", "\xB0\xA1", EntryFault::NameNotText},          // code page bytes, not UTF-8
        {"\xED\xA0\x80", "\xED\xA0\x80", EntryFault::NameNotText},  // a surrogate
        {std::string(64, 'x'), std::string(64, 'x'), EntryFault::None},
        {std::string(65, 'x'), std::string(65, 'x'), EntryFault::LongName},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings::TrimmedName(c.name), c.trimmed) << c.name;
        EXPECT_EQ(settings::NameFault(c.trimmed), c.fault) << c.name;
    }
    // 64 Hangul syllables are 192 bytes and one name of 64 characters.
    std::string hangul;
    for (int i = 0; i < 64; ++i) {
        hangul += "가";
    }
    EXPECT_EQ(settings::NameFault(hangul), EntryFault::None);
    EXPECT_EQ(settings::NameFault(hangul + "가"), EntryFault::LongName);
}

TEST(Presets, HoldTwoToEightPlainStopsAndStepsOfMostOrACount) {
    const struct {
        settings::Preset preset;
        EntryFault fault;
    } cases[] = {
        {{"a", {clRed, clBlue}, settings::kMostSteps}, EntryFault::None},
        {{"a", std::vector<TColor>(8, clRed), 1}, EntryFault::None},
        {{"a", {clRed, clBlue}, settings::kMaxPresetSteps}, EntryFault::None},
        {{"a", {clRed}, 2}, EntryFault::StopCount},
        {{"a", std::vector<TColor>(9, clRed), 2}, EntryFault::StopCount},
        {{"a", {clRed, clBlue}, -1}, EntryFault::Steps},
        {{"a", {clRed, clBlue}, settings::kMaxPresetSteps + 1}, EntryFault::Steps},
        {{" ", {clRed, clBlue}, 2}, EntryFault::EmptyName},
    };
    for (const auto& c : cases) {
        // The preset is normalized before it is judged, which is why the one named with a single
        // blank comes out as EmptyName.
        EXPECT_EQ(settings::PresetFault(settings::NormalizedPreset(c.preset)), c.fault)
            << c.preset.name << " " << c.preset.stops.size() << " " << c.preset.steps;
    }
    // The name loses its blanks and the stops become plain colours: clWindowText turns into
    // 0x000008, and 0x7F00FF00 loses its top byte, leaving 0x00FF00, which is clLime.
    const settings::Preset normal =
        settings::NormalizedPreset({" 이름 ", {clWindowText, static_cast<TColor>(0x7F00FF00)}, 3});
    EXPECT_EQ(normal, (settings::Preset{"이름", {0x000008, clLime}, 3}));
}

TEST(KeptLines, HoldANameAndSomeMarkup) {
    EXPECT_EQ(settings::KeptLineFault({"인사", "[charname:a;1 0 0]"}), EntryFault::None);
    EXPECT_EQ(settings::KeptLineFault({"인사", ""}), EntryFault::EmptyMarkup);
    EXPECT_EQ(settings::KeptLineFault({"", "x"}), EntryFault::EmptyName);
    // Only the name is trimmed. Blanks around the markup are part of the line and stay.
    EXPECT_EQ(settings::NormalizedKeptLine({" 인사 ", " x "}), (settings::KeptLine{"인사", " x "}));
}

// The copy of a full field, every byte a cell of another colour than the one before it, each in
// channel texts of two decimals, under either decimal symbol.
std::string LongestMarkupOfAFullField(char separator) {
    const std::string text(settings::kMaxLineBytes, 'a');
    return EncodeChatMarkup(
        text, settings::kMaxLineBytes,
        [](int position, int) {
            // Red and blue trade places between even and odd positions, so neighbouring bytes
            // never have the same colour.
            return position % 2 == 0 ? RGB(0x20, 0x21, 0x22) : RGB(0x22, 0x21, 0x20);
        },
        separator);
}

TEST(KeptLines, HoldAsMuchMarkupAsTheCopyOfAFullFieldWritesAndNoMore) {
    for (const char separator : {'.', ','}) {
        const std::string longest = LongestMarkupOfAFullField(separator);
        // The limit equals the longest copy exactly, so the single byte added below is already too
        // much. If the encoder's tags grow or shrink, the limit has to move with them.
        EXPECT_EQ(longest.size(), settings::kMaxKeptLineMarkupBytes) << separator;
        EXPECT_EQ(settings::KeptLineFault({"긴 줄", longest}), EntryFault::None);
        EXPECT_EQ(settings::KeptLineFault({"긴 줄", longest + "a"}), EntryFault::LongMarkup);
    }
    // A mebibyte of text, far past the limit, gets the same fault as one byte too many.
    EXPECT_EQ(settings::KeptLineFault({"긴 줄", std::string(1 << 20, 'a')}),
              EntryFault::LongMarkup);
}

TEST(Presets, StepsOverASelectionAreTheirOwnOrTheMost) {
    const settings::Preset most{"a", {clRed, clMaroon}, settings::kMostSteps};
    // With kMostSteps the count depends on the colours and on the selection. Red falls from 100 to
    // 50 hundredths between clRed and clMaroon, 51 values counting both ends. Ten positions have
    // room for only 10 of them, while a preset with its own count of 7 keeps it over 128.
    EXPECT_EQ(settings::StepsOver(most, 128), 51);
    EXPECT_EQ(settings::StepsOver(most, 10), 10);
    EXPECT_EQ(settings::StepsOver({"a", {clRed, clMaroon}, 7}, 128), 7);
}

TEST(BuiltInPresets, AreTheRainbowOfTheColourListAndThreeTwoColourOnes) {
    const std::vector<settings::Preset>& presets = settings::BuiltInPresets();
    // Checked first because presets[0] is read below. Together with the set of four names further
    // down, it also shows that no name occurs twice.
    ASSERT_EQ(presets.size(), 4u);
    ColorList list;
    list.FillStandardColors();
    std::vector<TColor> rainbow;
    // The expected stops are looked up by label in the standard colour list, in rainbow order, so
    // a change of a colour on one side alone fails here.
    for (const char* label : {"Red", "Yellow", "Lime", "Aqua", "Blue", "Fuchsia"}) {
        const auto index = list.FindLabelPrefix(label);
        ASSERT_TRUE(index.has_value()) << label;
        rainbow.push_back(list.Entries()[static_cast<std::size_t>(*index)].color);
    }
    EXPECT_EQ(presets[0], (settings::Preset{"무지개", rainbow, settings::kMostSteps}));
    std::set<std::string> names;
    for (const settings::Preset& preset : presets) {
        EXPECT_EQ(settings::PresetFault(preset), EntryFault::None) << preset.name;
        // Built-in presets must already be in normalized form, since normalizing them may change
        // nothing.
        EXPECT_EQ(settings::NormalizedPreset(preset), preset) << preset.name;
        names.insert(preset.name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"무지개", "노을", "바다", "벚꽃"}));
    // Starts at 1 because the rainbow at index 0 has six stops.
    for (std::size_t i = 1; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].stops.size(), 2u);
        // Distinct enough to show a gradient over a short line.
        EXPECT_GE(MaxGradientSteps(128, presets[i].stops), 20) << presets[i].name;
    }
}

}  // namespace
