// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what a colour value is and names the standard and system colours; how the screen shows
// a system colour is left to platform/application/qcolorconversion.

#include <cstdint>

// A colour value: plain colours are $00BBGGRR; a top byte of $FF marks a system colour whose
// low byte indexes the desktop's colour scheme. Values are compared as whole 32-bit numbers.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// The desktop's window-text colour: what the text field reports for its automatic colour.
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
// The colour by which the colour list says that none of its entries is selected.
inline constexpr TColor clNoEntrySelected = static_cast<TColor>(0xFF000000);
// The form's face colour; it only ever reaches drawing.
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);

constexpr std::uint8_t RedOf(TColor c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(TColor c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(TColor c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}
constexpr bool IsSystemColor(TColor c) {
    return c < 0;
}

constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<TColor>(red | (green << 8) | (blue << 16));
}
