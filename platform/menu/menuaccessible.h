// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what a context menu's item is to screen readers: a menu item named by its caption, its
// shortcut as its key binding, or a separator; what choosing it does is the item's.

namespace menu {

// Lets Qt's accessibility ask here for the interface of TMenuItem, which Qt's menu asks for each
// of its items; the first item made calls it.
void InstallAccessibility();

}  // namespace menu
