// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides where the items of a tool bar go, row by row, as plain arithmetic; moving the widgets is
// left to the bar.

#include <vector>

namespace toolbar {

// One item of a tool bar as the placement sees it: its width, and whether it is a separator.
struct BarItem {
    int width = 0;
    bool separator = false;
};

// Where an item goes: its left edge and its row. A separator that falls on a row break is not
// shown, because the break itself parts the items around it.
struct ItemPlace {
    int left = 0;
    int row = 0;
    bool shown = true;
};

struct BarPlacement {
    std::vector<ItemPlace> places;  // one per item, in the items' order
    int rows = 1;                   // rows in use; an empty bar still has one
};

// Places the items left to right in their order. On a wrapable bar an item that does not fit
// into the rest of a row that already holds an item starts the next row; an item wider than the
// bar stands alone in its row. A bar that does not wrap keeps everything in one row.
BarPlacement PlaceItems(const std::vector<BarItem>& items, int barWidth, bool wrapable);

}  // namespace toolbar
