// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the presets every copy of the program has; they are never stored. Showing them is left
// to the user interface; how a stored preset of the same name takes a built-in one's place to
// settingsstore.

#include <vector>

#include "settings/entries.h"

namespace settings {

// "무지개" (the six colours of the colour list's rainbow), then three two-colour gradients that
// read well on the chat's dark grey: "노을", "바다", "벚꽃". All at the most steps.
const std::vector<Preset>& BuiltInPresets();

}  // namespace settings
