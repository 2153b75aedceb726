// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpick/pixelgrid.h"

#include <algorithm>
#include <cstddef>

namespace screenpick {

// Works out which screen rectangle to read around a pointer position and arranges the pixels read
// from it as a square of magnifier cells. RegionAround gives the rectangle, and its pixels go into
// a PixelRegion. GridAround then looks up one position after another through that region's At, so
// positions beyond the screen edge become empty cells.
std::optional<std::uint32_t> PixelRegion::At(QPoint point) const {
    if (!rect.contains(point)) {
        return std::nullopt;
    }
    const std::size_t index =
        static_cast<std::size_t>(point.y() - rect.top()) * static_cast<std::size_t>(rect.width()) +
        static_cast<std::size_t>(point.x() - rect.left());
    if (index >= pixels.size()) {
        return std::nullopt;
    }
    return pixels[index];
}

QRect RegionAround(QPoint centre, int radius, const QRect& bounds) {
    if (!bounds.contains(centre)) {
        return {};
    }
    // With centre (1, 1) and radius 3 the square starts at (-2, -2) with side 7; a screen starting
    // at (0, 0) cuts it to 5 by 5.
    const QRect square(centre - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1));
    return square & bounds;
}

std::optional<std::uint32_t> MagnifiedGrid::At(int dx, int dy) const {
    // Without this test a dx of radius + 1 would land on the first cell of the next row.
    if (dx < -radius || dx > radius || dy < -radius || dy > radius) {
        return std::nullopt;
    }
    const std::size_t index = static_cast<std::size_t>((dy + radius) * Side() + dx + radius);
    return index < cells.size() ? cells[index] : std::nullopt;
}

MagnifiedGrid GridAround(const PixelRegion& region, QPoint centre, int radius) {
    MagnifiedGrid grid;
    grid.radius = std::max(radius, 0);
    grid.cells.reserve(static_cast<std::size_t>(grid.Side() * grid.Side()));
    for (int dy = -grid.radius; dy <= grid.radius; ++dy) {
        for (int dx = -grid.radius; dx <= grid.radius; ++dx) {
            grid.cells.push_back(region.At(centre + QPoint(dx, dy)));
        }
    }
    return grid;
}

QPoint MovedWithin(QPoint point, QPoint step, const QRect& bounds) {
    // std::clamp needs a low bound no greater than the high one, which an empty rectangle does not
    // give.
    if (bounds.isEmpty()) {
        return point;
    }
    const QPoint moved = point + step;
    return {std::clamp(moved.x(), bounds.left(), bounds.right()),
            std::clamp(moved.y(), bounds.top(), bounds.bottom())};
}

}  // namespace screenpick
