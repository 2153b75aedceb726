// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which coloured runs a piece of markup reads as, and what is not markup at all; putting
// the runs into the field is left to the main form's paste markup command (ui/Unit1).

// Reads chat markup back: the runs of text and their colours that the tags name.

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
// red " " green " " blue "]" with nothing before, between or after them, each text at least one
// byte, and each text but the last ending with a whole character of the code page. A channel text
// is 0 or 1, optionally followed by a decimal separator and digits, at most 1 in value; the
// separator is a full stop or `decimalSymbol` (a symbol that would read as part of the tag, a
// digit, a blank, ";" or "]", counts as a full stop). Fractions are rounded to the nearest
// hundredth, half up. Nothing when it is not markup.
//
// A text may itself hold ";" colour part "]" and "[charname:", so some markup has more than one
// reading. A reading whose channel texts are all written as the encoder writes them is chosen
// when there is one, so that making a tag of each run gives the markup back byte for byte; among
// those, the one that ends each tag at the first place where the rest still reads as markup.
std::optional<std::vector<ChatRun>> DecodeChatMarkup(std::string_view markup, char decimalSymbol);
