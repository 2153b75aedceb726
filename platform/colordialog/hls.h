// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the conversion between red, green, blue and hue, luminance, saturation; the controls that
// show them are left to the dialog's window.

// Hue, luminance and saturation on the scale users know from the classic colour dialog: hue
// 0 to 239 (red 0, green 80, blue 160), saturation and luminance 0 to 240. Greys have no hue
// of their own and report 160, as that dialog does.
namespace hls {

inline constexpr int kScale = 240;
inline constexpr int kHueCount = kScale;  // hues 0 to 239; 240 is red again
inline constexpr int kGreyHue = kScale * 2 / 3;

struct Hls {
    int hue = kGreyHue;
    int luminance = 0;
    int saturation = 0;

    friend bool operator==(const Hls&, const Hls&) = default;
};

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Channels 0 to 255 in, rounded to the nearest step of the scale.
Hls FromRgb(Rgb rgb);

// Hue 0 to 239 (others wrap), luminance and saturation 0 to 240 (others are clamped).
Rgb ToRgb(Hls value);

}  // namespace hls
