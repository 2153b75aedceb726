// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides which pixels the picker reads around the pointer and which of them the magnifier shows
// in each cell; reading them from the screen is left to the roads, drawing them to magnifier.

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace screenpick {

// Pixels read from the screen: the rectangle they cover, in the screen's device pixels, and
// their colours (0xRRGGBB) row by row.
struct PixelRegion {
    QRect rect;
    std::vector<std::uint32_t> pixels;

    // The colour of the pixel at `point`, when the region holds it.
    std::optional<std::uint32_t> At(QPoint point) const;
};

// The square of pixels `radius` around `centre`, cut to `bounds` (the screen): what to read for
// the magnifier. Empty when the centre lies off the screen.
QRect RegionAround(QPoint centre, int radius, const QRect& bounds);

// The magnifier's cells: (2 * radius + 1) squared, row by row, the pointer's pixel in the
// middle; a cell off the screen is empty.
struct MagnifiedGrid {
    int radius = 0;
    std::vector<std::optional<std::uint32_t>> cells;

    int Side() const { return 2 * radius + 1; }
    // The cell `dx` to the right of and `dy` below the middle one.
    std::optional<std::uint32_t> At(int dx, int dy) const;
    std::optional<std::uint32_t> Centre() const { return At(0, 0); }
};

MagnifiedGrid GridAround(const PixelRegion& region, QPoint centre, int radius);

// The point moved by `step`, kept within `bounds`.
QPoint MovedWithin(QPoint point, QPoint step, const QRect& bounds);

}  // namespace screenpick
