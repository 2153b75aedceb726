// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which runs a kept line's markup reads as, whatever the decimal symbol it was kept
// with; reading markup is markup/chatdecoder's, showing the runs and putting them back the
// user interface's.

#include <optional>
#include <vector>

#include "markup/chatdecoder.h"
#include "settings/entries.h"

namespace settings {

// The runs of a kept line's markup. It was written with the decimal symbol of its day, which may
// not be today's: read with `decimalSymbol`, a comma or a full stop, whichever gives back the
// kept bytes, else as today's symbol reads it. Nothing when it does not read.
std::optional<std::vector<ChatRun>> ReadKeptLine(const KeptLine& line, char decimalSymbol);

}  // namespace settings
