// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpick/ximage.h"

#include <bit>
#include <cstddef>

namespace screenpick {

namespace {

// The channel under `mask`, scaled to 0..255 the way 5 or 6 bits are usually widened: the
// largest value of the mask becomes 255.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    // The shift drops the zero bits below the mask. An empty mask would give a shift of 32 and a
    // division by zero further down, so DecodeImage turns such formats away before coming here.
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    const std::uint32_t value = (pixel & mask) >> shift;
    // Adding half the maximum rounds to the nearest step. With the five-bit mask 0xF800 the
    // maximum is 31, and a value of 16 gives (4080 + 15) / 31 = 132.
    return (value * 255 + maximum / 2) / maximum;
}

std::uint32_t PixelAt(const std::uint8_t* bytes, int byteCount, bool mostSignificantFirst) {
    std::uint32_t pixel = 0;
    for (int i = 0; i < byteCount; ++i) {
        const std::uint32_t byte = bytes[i];
        // The bytes 0x12 0x34 read as 0x1234 with the most significant first, otherwise as 0x3412.
        pixel |= mostSignificantFirst ? byte << (8 * (byteCount - 1 - i)) : byte << (8 * i);
    }
    return pixel;
}

}  // namespace

int BytesPerLine(const ImageFormat& format, int width) {
    const int pad = format.scanlinePad > 0 ? format.scanlinePad : 8;
    // The bits are rounded up to a whole number of pads: 3 pixels of 24 bits with a pad of 32 make
    // 72 bits, rounded up to 96, so 12 bytes.
    const long bits = static_cast<long>(width) * format.bitsPerPixel;
    return static_cast<int>((bits + pad - 1) / pad * pad / 8);
}

std::optional<std::vector<std::uint32_t>> DecodeImage(std::span<const std::uint8_t> data, int width,
                                                      int height, const ImageFormat& format) {
    const int bpp = format.bitsPerPixel;
    if (width < 0 || height < 0 || (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) ||
        format.redMask == 0 || format.greenMask == 0 || format.blueMask == 0) {
        return std::nullopt;
    }
    const int stride = BytesPerLine(format, width);
    const int byteCount = bpp / 8;
    // Longer data are accepted and the rest is ignored; a width or height of zero gives an empty
    // list, not a failure.
    if (data.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Lines start a whole stride apart, which skips the padding behind the last pixel of each.
        const std::uint8_t* line = data.data() + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel =
                PixelAt(line + x * byteCount, byteCount, format.mostSignificantByteFirst);
            pixels.push_back(Channel(pixel, format.redMask) << 16 |
                             Channel(pixel, format.greenMask) << 8 |
                             Channel(pixel, format.blueMask));
        }
    }
    return pixels;
}

}  // namespace screenpick
