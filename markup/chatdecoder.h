// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which coloured runs a piece of markup reads as, and what is not markup at all; putting
// the runs into the field is left to the main form's paste markup command (ui/Unit1).

// Reads chat markup back as the game's chat reads it: the runs of text and their colours that
// the tags name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/color.h"

struct ChatRun {
    std::string text;  // bytes of the code page, as they stand in the tag
    TColor color;      // on the channel grid (channelgrid.h)
};

// The runs of `markup` when it is chat markup: one or more whole tags "[charname:" text ";"
// red " " green " " blue "]" with nothing before, between or after them. Nothing when it is not
// markup.
//
// A channel text is 0 or 1, optionally followed by a decimal separator and digits, at most 1 in
// value and at most 13 bytes long; the separator is a full stop or `decimalSymbol` (a symbol that
// would read as part of the tag, a digit, a blank, ";" or "]", counts as a full stop). Fractions
// are rounded to the nearest hundredth, half up.
//
// Each tag ends where the chat ends it: at the first ";" after at least one byte of text that
// three channel texts and "]" follow, whatever their number of decimals. That ";" starts a
// character: a ";" after a lone lead byte is that byte's second half, except in the last tag,
// whose text may end with a lone lead byte as the encoder writes one at the end of its text. So
// a text holds ";", "]" and "[charname:" as long as no colour part follows them; when one does,
// the tag ends there, and what follows must be the next tag or the end.
std::optional<std::vector<ChatRun>> DecodeChatMarkup(std::string_view markup, char decimalSymbol);

// The markup of the runs as they stand, one tag for each, written as the encoder writes a tag with
// `separator` as the decimal symbol.
std::string ChatTagsOf(const std::vector<ChatRun>& runs, char separator);

// Editors and terminals end a copied line with a line break; the markup never holds one there.
// The text without that one line break, "\n" (field text holds every line break as one).
std::string_view WithoutFinalLineBreak(std::string_view text);
