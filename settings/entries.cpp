// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/entries.h"

#include <array>
#include <optional>

#include "markup/colorstops.h"
#include "settings/utf8.h"

namespace settings {
namespace {

// The characters of Unicode's White_Space, as UTF-8.
constexpr std::array<std::string_view, 25> kBlanks = {
    " ",
    "\t",
    "\n",
    "\v",
    "\f",
    "\r",
    "\xC2\x85",
    "\xC2\xA0",
    "\xE1\x9A\x80",
    "\xE2\x80\x80",
    "\xE2\x80\x81",
    "\xE2\x80\x82",
    "\xE2\x80\x83",
    "\xE2\x80\x84",
    "\xE2\x80\x85",
    "\xE2\x80\x86",
    "\xE2\x80\x87",
    "\xE2\x80\x88",
    "\xE2\x80\x89",
    "\xE2\x80\x8A",
    "\xE2\x80\xA8",
    "\xE2\x80\xA9",
    "\xE2\x80\xAF",
    "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

// Every blank starts with one of these bytes.
bool MayStartABlank(char byte) {
    // The cast comes first because plain char may be signed, and 0xC2 would then compare as a
    // negative number.
    const auto lead = static_cast<unsigned char>(byte);
    return lead == ' ' || (lead >= '\t' && lead <= '\r') || lead == 0xC2 || lead == 0xE1 ||
           lead == 0xE2 || lead == 0xE3;
}

// Takes one blank off the front and says whether it did, so the caller repeats it until it returns
// false.
bool DropBlankAtStart(std::string_view& text) {
    if (text.empty() || !MayStartABlank(text.front())) {
        return false;
    }
    // The blanks are whole UTF-8 characters and none begins another, so the order of the table
    // does not affect which one matches.
    for (const std::string_view blank : kBlanks) {
        if (text.starts_with(blank)) {
            text.remove_prefix(blank.size());
            return true;
        }
    }
    return false;
}

bool DropBlankAtEnd(std::string_view& text) {
    // An ASCII byte other than a blank ends no blank.
    if (text.empty() ||
        (static_cast<unsigned char>(text.back()) < 0x80 && !MayStartABlank(text.back()))) {
        return false;
    }
    // A last byte of 0x80 or more may end a longer blank, so the table decides: "é" ends in 0xA9
    // like U+2029, but its two bytes match no blank and it stays.
    for (const std::string_view blank : kBlanks) {
        if (text.ends_with(blank)) {
            text.remove_suffix(blank.size());
            return true;
        }
    }
    return false;
}

bool IsControl(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

}  // namespace

std::string_view TrimmedNameView(std::string_view name) {
    while (DropBlankAtStart(name)) {
    }
    while (DropBlankAtEnd(name)) {
    }
    return name;
}

std::string TrimmedName(std::string_view name) {
    return std::string(TrimmedNameView(name));
}

// Checks the whole name as text before it looks at blanks or length, so a lone tab is NameNotText
// and not EmptyName. An empty name skips the loop and is EmptyName.
EntryFault NameFault(std::string_view name) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++characters) {
        // Printable ASCII is one byte per character and needs no decoding.
        if (const auto byte = static_cast<unsigned char>(name[at]); byte >= 0x20 && byte < 0x7F) {
            ++at;
            continue;
        }
        const std::optional<char32_t> character = NextCharacter(name, at);
        if (!character || IsControl(*character)) {
            return EntryFault::NameNotText;
        }
    }
    if (TrimmedName(name).empty()) {
        return EntryFault::EmptyName;
    }
    // The limit counts characters, not bytes: 64 Hangul syllables take 192 bytes and still pass.
    if (characters > static_cast<std::size_t>(kMaxNameLength)) {
        return EntryFault::LongName;
    }
    return EntryFault::None;
}

Preset NormalizedPreset(Preset preset) {
    preset.name = TrimmedName(preset.name);
    for (TColor& stop : preset.stops) {
        // Keeps the three colour channels: $80000005 becomes $00000005.
        stop &= 0xFFFFFF;
    }
    return preset;
}

KeptLine NormalizedKeptLine(KeptLine line) {
    line.name = TrimmedName(line.name);
    return line;
}

// Expects a preset that went through NormalizedPreset, as blanks around the name would count
// towards its length.
EntryFault PresetFault(const Preset& preset) {
    if (const EntryFault fault = NameFault(preset.name); fault != EntryFault::None) {
        return fault;
    }
    const auto stops = static_cast<int>(preset.stops.size());
    if (stops < kMinGradientStops || stops > kMaxGradientStops) {
        return EntryFault::StopCount;
    }
    // kMostSteps is 0, so this one range takes both it and the counts from 1 up; a negative value
    // is a fault.
    if (preset.steps < kMostSteps || preset.steps > kMaxPresetSteps) {
        return EntryFault::Steps;
    }
    return EntryFault::None;
}

EntryFault KeptLineFault(const KeptLine& line) {
    if (const EntryFault fault = NameFault(line.name); fault != EntryFault::None) {
        return fault;
    }
    if (line.markup.empty()) {
        return EntryFault::EmptyMarkup;
    }
    // The limit works out as 256 * 27 = 6912 bytes; 6912 pass and 6913 are too long.
    return line.markup.size() > kMaxKeptLineMarkupBytes ? EntryFault::LongMarkup : EntryFault::None;
}

// A preset's own count is returned as it is, not cut down to what `cells` allows.
int StepsOver(const Preset& preset, int cells) {
    return preset.steps == kMostSteps ? MaxGradientSteps(cells, preset.stops) : preset.steps;
}

}  // namespace settings
