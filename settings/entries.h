// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what a preset and a kept line are and which of them may be stored: the rules of their
// names, stops, steps and markup. How they are written is left to settingsformat, which of them
// the program holds to settingsstore, and asking the user for them to the user interface.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color.h"

namespace settings {

// The steps value of a preset that shows the most steps the selection allows.
inline constexpr int kMostSteps = 0;
// The largest steps value a preset holds; a selection's own limit applies when it is used.
inline constexpr int kMaxPresetSteps = 1'000'000;
// The longest name, in characters.
inline constexpr int kMaxNameLength = 64;
// The most bytes of code page 949 the main window's field holds (its MaxLength).
inline constexpr int kMaxLineBytes = 256;
// The longest tag of one cell: "[charname:" (10), a byte, ";", three channel texts of up to four
// bytes ("0.75") with a blank between them, "]".
inline constexpr std::size_t kLongestOneByteTag = 10 + 1 + 1 + 3 * 4 + 2 + 1;
// The longest markup of a kept line, in bytes: the copy of a full field whose every byte is a
// cell of its own colour (a two-byte cell makes one tag of two bytes, which is shorter). A longer
// markup is no line the field gave.
inline constexpr std::size_t kMaxKeptLineMarkupBytes = kMaxLineBytes * kLongestOneByteTag;

// A gradient to choose again: its stop colours, plain colours ($00BBGGRR), and its steps, a
// count of colours over the whole selection or kMostSteps.
struct Preset {
    std::string name;  // UTF-8
    std::vector<TColor> stops;
    int steps = kMostSteps;

    bool operator==(const Preset&) const = default;
};

// A line kept to put back later: its markup as the copy command writes it, bytes of code page
// 949.
struct KeptLine {
    std::string name;  // UTF-8
    std::string markup;

    bool operator==(const KeptLine&) const = default;
};

// Why an entry cannot be stored; the user interface words it.
enum class EntryFault {
    None,
    EmptyName,    // nothing but blanks
    LongName,     // more than kMaxNameLength characters
    NameNotText,  // not UTF-8, or holds a control character such as a line break
    StopCount,    // fewer than 2 or more than 8 stops
    Steps,        // neither kMostSteps nor 1 .. kMaxPresetSteps
    EmptyMarkup,  // a kept line without markup
    LongMarkup,   // a kept line of more than kMaxKeptLineMarkupBytes
};

// The name without the blanks at either end: spaces, tabs, no-break and ideographic spaces.
std::string TrimmedName(std::string_view name);
// The same, as the part of `name` it is.
std::string_view TrimmedNameView(std::string_view name);

// The fault of a name as it stands (untrimmed blanks at its ends count as text).
EntryFault NameFault(std::string_view name);

// Names are compared as they stand after trimming: exactly, byte for byte. Two entries of one
// list never share a name; a new entry under a taken name replaces the old one.

// The entry as it is stored: its name trimmed; a preset's stops plain colours, a system colour's
// top byte dropped as its markup drops it.
Preset NormalizedPreset(Preset preset);
KeptLine NormalizedKeptLine(KeptLine line);

// The first fault of a normalised entry, or EntryFault::None.
EntryFault PresetFault(const Preset& preset);
EntryFault KeptLineFault(const KeptLine& line);

// The steps to ask the gradient for when the preset is used on a selection of `cells` gradient
// cells: its own, or the most the cells allow.
int StepsOver(const Preset& preset, int cells);

}  // namespace settings
