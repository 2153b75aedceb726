// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpick/pickkeys.h"

namespace screenpick {

namespace {

// The keysyms of X11/keysymdef.h that the picker knows.
constexpr std::uint32_t kEscape = 0xFF1B;
constexpr std::uint32_t kReturn = 0xFF0D;
constexpr std::uint32_t kSpace = 0x0020;
constexpr std::uint32_t kKeypadEnter = 0xFF8D;
constexpr std::uint32_t kKeypadSpace = 0xFF80;
constexpr std::uint32_t kLeft = 0xFF51;
constexpr std::uint32_t kUp = 0xFF52;
constexpr std::uint32_t kRight = 0xFF53;
constexpr std::uint32_t kDown = 0xFF54;
// The keypad's arrows have keysyms of their own, sent while it acts as cursor keys; with Num Lock
// it sends digit keysyms, which KeyOfKeysym leaves without effect.
constexpr std::uint32_t kKeypadLeft = 0xFF96;
constexpr std::uint32_t kKeypadUp = 0xFF97;
constexpr std::uint32_t kKeypadRight = 0xFF98;
constexpr std::uint32_t kKeypadDown = 0xFF99;

// Screen coordinates grow to the right and downwards, so Up is (0, -1) and Down is (0, 1).
PickKey Move(int dx, int dy) {
    return {PickAction::Move, QPoint(dx, dy)};
}

}  // namespace

// Depends on the keysym alone and keeps no state, so a repeated key gives the same single step
// each time; the caller carries out the action.
PickKey KeyOfKeysym(std::uint32_t keysym) {
    switch (keysym) {
        case kEscape:
            return {PickAction::GiveUp, {}};
        case kReturn:
        case kKeypadEnter:
        case kSpace:
        case kKeypadSpace:
            return {PickAction::TakePixel, {}};
        case kLeft:
        case kKeypadLeft:
            return Move(-1, 0);
        case kRight:
        case kKeypadRight:
            return Move(1, 0);
        case kUp:
        case kKeypadUp:
            return Move(0, -1);
        case kDown:
        case kKeypadDown:
            return Move(0, 1);
        default:
            // The default PickKey has action None and a zero step, so an unknown key, a modifier
            // included, neither moves the pointer nor ends the pick.
            return {};
    }
}

}  // namespace screenpick
