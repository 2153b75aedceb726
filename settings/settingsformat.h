// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the settings file's text: how presets and kept lines are written, and what reading a
// file gives, damaged or not. Where the file lives and how it is written to disk is left to
// settingsfile, merging it with the program's own changes to settingsstore.

// The file is UTF-8 text, one "key=value" a line, easy to read and to mend by hand:
//
//     chatcolor-settings 1
//     # comments
//
//     [preset]
//     name=노을
//     stops=#F83600 #F9D423
//     steps=most
//
//     [line]
//     name=인사
//     markup=[charname:안녕하세요;1 0.5 0]
//
//     [end]
//
// - The first line that is neither blank nor a comment ("#" or ";" first) names the format; a
//   file that names another gives nothing. An empty file is no damage.
// - A later version of the program may write "chatcolor-settings N", N a number above 1. Such a
//   file gives what this version knows of it: the entries that read as this format reads them,
//   its unknown sections and keys passed over without a note. It is not this version's to write
//   over (settingsstore).
// - "[preset]" and "[line]" each start an entry, which holds each of its keys once: a preset
//   "name", "stops" (2 to 8 colours #RRGGBB, blanks between) and "steps" ("most" or a count,
//   "0" reads as "most"); a kept line "name" and "markup". Blanks around keys and values are
//   not part of them.
// - A kept line's markup is bytes of code page 949, written as the characters they stand for,
//   with "\\" for a backslash and "\xHH" for any byte that is not a printable character on its
//   own (control bytes, bytes that are no character, a blank at either end). It holds at most
//   kMaxKeptLineMarkupBytes (entries.h).
// - "[end]" closes the file, so that a file cut short shows it: a line without its line break
//   is never read, and a missing "[end]" is damage.
//
// Reading takes every entry that is whole and valid, and the first of two of a list under one
// name; anything else (an entry incomplete or invalid, a line that belongs to no entry, an
// unknown key or section, bytes that are not UTF-8) is left out and noted as damage, so that
// the caller can keep the file aside before it writes over it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/entries.h"

namespace settings {

// What the file holds: the user's presets and kept lines, each list in its order.
struct SettingsContent {
    std::vector<Preset> presets;
    std::vector<KeptLine> keptLines;

    bool operator==(const SettingsContent&) const = default;
};

// One fault of a file: the line it is on (from 1; 0 for the file as a whole) and what it is.
struct FileProblem {
    int line = 0;
    std::string_view what;  // a text of the reader's own, never of the file
};

// A file of junk would otherwise hold a note for each of its lines.
inline constexpr std::size_t kMaxNotedProblems = 100;

struct ParsedSettings {
    SettingsContent content;
    // The first kMaxNotedProblems faults, in the order they were met; problemCount counts all.
    std::vector<FileProblem> problems;
    std::size_t problemCount = 0;
    // The format line names a later version of this format (see below).
    bool newerFormat = false;

    bool Damaged() const { return problemCount > 0; }
};

inline constexpr std::string_view kFormatName = "chatcolor-settings";
inline constexpr std::string_view kFormatLine = "chatcolor-settings 1";

ParsedSettings ParseSettings(std::string_view bytes);

// The file's text for entries that are normalised and valid, with names unique in each list,
// as the store holds them; reading it back gives the same content and no problems.
std::string FormatSettings(const SettingsContent& content);

// The text forms of the values, for the tests and the fuzzer.
std::string ColorText(TColor color);
std::optional<TColor> ColorFromText(std::string_view text);
std::string EscapedMarkup(std::string_view markup);
std::optional<std::string> UnescapedMarkup(std::string_view text);

}  // namespace settings
