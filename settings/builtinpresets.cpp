// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/builtinpresets.h"

namespace settings {

const std::vector<Preset>& BuiltInPresets() {
    static const std::vector<Preset> presets{
        {"무지개", {clRed, clYellow, clLime, clAqua, clBlue, clFuchsia}, kMostSteps},
        // Deep orange to sun yellow.
        {"노을", {RGB(0xF8, 0x36, 0x00), RGB(0xF9, 0xD4, 0x23)}, kMostSteps},
        // Emerald to sea blue.
        {"바다", {RGB(0x00, 0xF2, 0x60), RGB(0x05, 0x75, 0xE6)}, kMostSteps},
        // Blossom pink to hot pink.
        {"벚꽃", {RGB(0xFF, 0xB7, 0xC5), RGB(0xFF, 0x69, 0xB4)}, kMostSteps},
    };
    return presets;
}

}  // namespace settings
