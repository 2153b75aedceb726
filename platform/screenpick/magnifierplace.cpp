// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpick/magnifierplace.h"

#include <algorithm>
#include <cmath>

namespace screenpick {

QRect NativeArea(const ScreenScale& screen) {
    // Only the size is scaled: 1920 x 1080 at ratio 1.5 becomes 2880 x 1620 with the same corner.
    const QSize size(static_cast<int>(std::lround(screen.logical.width() * screen.ratio)),
                     static_cast<int>(std::lround(screen.logical.height() * screen.ratio)));
    return {screen.logical.topLeft(), size};
}

std::optional<LogicalPoint> LogicalOfNative(QPoint native, std::span<const ScreenScale> screens) {
    for (const ScreenScale& screen : screens) {
        // The ratio is tested first, as it divides below.
        if (screen.ratio <= 0 || !NativeArea(screen).contains(native)) {
            continue;
        }
        const QPoint origin = screen.logical.topLeft();
        const QPoint offset = native - origin;
        // Rounding down keeps the result on the screen: at ratio 2 and width 100, offset 199 gives
        // 99, where rounding to nearest would give 100, one past the edge.
        const QPoint logical(origin.x() + static_cast<int>(std::floor(offset.x() / screen.ratio)),
                             origin.y() + static_cast<int>(std::floor(offset.y() / screen.ratio)));
        return LogicalPoint{logical, screen.logical};
    }
    return std::nullopt;
}

QPoint MagnifierTopLeft(QPoint pointer, QSize size, const QRect& screen, int gap) {
    int x = pointer.x() + gap;
    int y = pointer.y() + gap;
    // With gap 24, width 150 and right edge 1919, a pointer at 1900 would need pixels up to 2073,
    // so x flips to 1726.
    if (x + size.width() - 1 > screen.right()) {
        x = pointer.x() - gap - size.width();
    }
    if (y + size.height() - 1 > screen.bottom()) {
        y = pointer.y() - gap - size.height();
    }
    // The left and top limits are applied last, so a magnifier larger than the screen keeps its
    // top-left corner visible.
    x = std::max(std::min(x, screen.right() - size.width() + 1), screen.left());
    y = std::max(std::min(y, screen.bottom() - size.height() + 1), screen.top());
    return {x, y};
}

}  // namespace screenpick
