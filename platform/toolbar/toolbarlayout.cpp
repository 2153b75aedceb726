// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolbar/toolbarlayout.h"

namespace toolbar {

BarPlacement PlaceItems(const std::vector<BarItem>& items, int barWidth, bool wrapable) {
    BarPlacement result;
    result.places.reserve(items.size());
    int row = 0;
    int left = 0;
    int lastShownRow = 0;
    for (const BarItem& item : items) {
        const bool rowHoldsItems = left > 0;
        // With widths 23, 23, 8 (a separator) and 23 on a bar of 50, the separator would end at
        // 54, so it opens row 1 hidden, and the last button takes that row's left edge.
        if (wrapable && rowHoldsItems && left + item.width > barWidth) {
            ++row;
            left = 0;
            if (item.separator) {
                result.places.push_back({0, row, false});
                continue;
            }
        }
        result.places.push_back({left, row, true});
        left += item.width;
        lastShownRow = row;
    }
    // A hidden separator at the end adds no row.
    result.rows = lastShownRow + 1;
    return result;
}

}  // namespace toolbar
