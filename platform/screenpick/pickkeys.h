// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what each key does while the pointer picks a pixel; moving the pointer and reading
// the pixel are left to the road that grabbed the keyboard.

#include <QPoint>

#include <cstdint>

namespace screenpick {

enum class PickAction {
    None,       // the key does nothing
    Move,       // the pointer moves by `step`, one device pixel
    TakePixel,  // the pixel under the pointer becomes the colour
    GiveUp,     // the pick ends and nothing changes
};

struct PickKey {
    PickAction action = PickAction::None;
    QPoint step;
};

// What the key of X keysym `keysym` does: the arrow keys (of the keypad too) move, Enter (of the
// keypad too) and Space take the pixel, Escape gives up.
PickKey KeyOfKeysym(std::uint32_t keysym);

}  // namespace screenpick
