// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/hls.h"

#include <algorithm>

namespace hls {

namespace {

// Converts in integers between channels of 0 to 255 and a scale of 240. FromRgb works from the
// largest and smallest channel; ToRgb rebuilds those two as high and low and reads each channel
// off the hue circle a third of a turn apart.
constexpr int kChannelMax = 255;

// Integer arithmetic with rounding at every step keeps the numbers the user types stable:
// the same box values always give the same colour.
int HueToChannel(int low, int high, int hue) {
    // Callers pass hues from -80 to 319, so one turn either way is enough.
    if (hue < 0) {
        hue += kScale;
    }
    if (hue > kScale) {
        hue -= kScale;
    }
    // Rises from low to high over 40 steps: with low 0, high 240 and hue 20 this gives 120, which
    // ToChannel makes 128.
    if (hue < kScale / 6) {
        return low + ((high - low) * hue + kScale / 12) / (kScale / 6);
    }
    if (hue < kScale / 2) {
        return high;
    }
    if (hue < kScale * 2 / 3) {
        return low + ((high - low) * (kScale * 2 / 3 - hue) + kScale / 12) / (kScale / 6);
    }
    return low;
}

int ToChannel(int scaled) {
    return (scaled * kChannelMax + kScale / 2) / kScale;
}

}  // namespace

// For 255, 128, 0 luminance is 120, saturation 240 and hue 40 - 20 = 20.
Hls FromRgb(Rgb rgb) {
    const int high = std::max({rgb.red, rgb.green, rgb.blue});
    const int low = std::min({rgb.red, rgb.green, rgb.blue});
    Hls result;
    result.luminance = ((high + low) * kScale + kChannelMax) / (2 * kChannelMax);
    // Greys leave here with the default hue 160 and saturation 0. Past this point spread, sum and
    // rest are above zero, so the divisions hold.
    if (high == low) {
        return result;
    }
    const int spread = high - low;
    const int sum = high + low;
    if (result.luminance <= kScale / 2) {
        result.saturation = (spread * kScale + sum / 2) / sum;
    } else {
        const int rest = 2 * kChannelMax - sum;
        result.saturation = (spread * kScale + rest / 2) / rest;
    }
    const auto delta = [&](int channel) {
        return ((high - channel) * (kScale / 6) + spread / 2) / spread;
    };
    int hue = 0;
    if (rgb.red == high) {
        hue = delta(rgb.blue) - delta(rgb.green);
    } else if (rgb.green == high) {
        hue = kScale / 3 + delta(rgb.red) - delta(rgb.blue);
    } else {
        hue = kScale * 2 / 3 + delta(rgb.green) - delta(rgb.red);
    }
    // Reds leaning to blue come out negative: 255, 0, 128 gives 20 - 40 = -20, which becomes 220.
    result.hue = ((hue % kHueCount) + kHueCount) % kHueCount;
    return result;
}

Rgb ToRgb(Hls value) {
    const int hue = ((value.hue % kHueCount) + kHueCount) % kHueCount;
    const int luminance = std::clamp(value.luminance, 0, kScale);
    const int saturation = std::clamp(value.saturation, 0, kScale);
    if (saturation == 0) {
        // Cuts off rather than rounds: luminance 120 gives 127.
        const int grey = luminance * kChannelMax / kScale;
        return {grey, grey, grey};
    }
    const int high = luminance <= kScale / 2
                         ? (luminance * (kScale + saturation) + kScale / 2) / kScale
                         : luminance + saturation - (luminance * saturation + kScale / 2) / kScale;
    const int low = 2 * luminance - high;
    return {ToChannel(HueToChannel(low, high, hue + kScale / 3)),
            ToChannel(HueToChannel(low, high, hue)),
            ToChannel(HueToChannel(low, high, hue - kScale / 3))};
}

}  // namespace hls
