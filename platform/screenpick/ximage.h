// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what colours the bytes of an X server's image (ZPixmap, as GetImage sends it) hold;
// asking the server for them is left to x11picker.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace screenpick {

// How the server lays out the pixels of a true-colour image: its bits per pixel and scan-line
// pad (the pixmap format of the image's depth), its byte order, and the visual's channel masks.
struct ImageFormat {
    int bitsPerPixel = 32;
    int scanlinePad = 32;
    bool mostSignificantByteFirst = false;
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0x00FF00;
    std::uint32_t blueMask = 0x0000FF;
};

// The bytes of one scan line of an image `width` pixels wide.
int BytesPerLine(const ImageFormat& format, int width);

// The pixels of an image `width` by `height`, row by row, as 0xRRGGBB with eight bits a channel
// (a channel of fewer bits spread over 0..255). Nothing when the format is not one of whole bytes
// of 8, 16, 24 or 32 bits a pixel, a mask is empty, or the data are shorter than the image.
std::optional<std::vector<std::uint32_t>> DecodeImage(std::span<const std::uint8_t> data, int width,
                                                      int height, const ImageFormat& format);

}  // namespace screenpick
